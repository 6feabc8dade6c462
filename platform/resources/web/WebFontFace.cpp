/*
 * Hands font files to the browser as page fonts, and measures and rasterises lines of text through
 * one canvas that all faces share. Registering a path yields an id that names its page family;
 * `open` wraps that id and a pixel size in a face cached per resolved path and size. Because the
 * canvas font is shared state, a face selects its own font before it measures or draws. Loading is
 * asynchronous, so `open` can return a face whose font the browser still replaces with a default
 * one.
 */
#include "platform/resources/web/WebFontFace.h"

#include <emscripten.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/FontFace.h"

namespace platform::fonts {
namespace {

// The page's fonts by file: each file becomes a page font family "lantag-font-N". Text is
// measured and drawn on one hidden 2D canvas.
EM_JS(int, lantag_font_register, (const char* path), {
    var fonts = Module.lantagFonts || (Module.lantagFonts = { families: {}, loading: 0, count: 0 });
    var file = UTF8ToString(path);
    if (fonts.families[file] !== undefined) return fonts.families[file];
    var bytes;
    try {
        bytes = FS.readFile(file);
    } catch (e) {
        // Nothing is stored and no id is spent on a failed read, so a later call with the same
        // path tries again.
        return -1;
    }
    var id = fonts.count++;
    fonts.families[file] = id;
    var face = new FontFace('lantag-font-' + id, bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
    fonts.loading++;
    face.load().then(function(loaded) {
        // Added before the count drops, so a count of zero means the loaded fonts can already be
        // drawn.
        document.fonts.add(loaded);
        fonts.loading--;
    }, function() {
        // A failed font must lower the count too, or `webFontsReady` would stay false for good.
        // Its id stays registered.
        fonts.loading--;
        console.warn('[warning] font file cannot be read: ' + file);
    });
    return id;
});

EM_JS(int, lantag_fonts_loading, (), { return Module.lantagFonts ? Module.lantagFonts.loading : 0; });

// Sets the font of the canvas that measures and draws text (the browser's own sans-serif for
// a family below 0).
EM_JS(void, lantag_text_use, (int family, int pixels), {
    var text = Module.lantagText;
    if (!text) {
        // Created on first use. The measuring and drawing functions read `Module.lantagText`
        // unchecked, so this function has to run before them.
        var canvas = document.createElement('canvas');
        text = Module.lantagText = { canvas: canvas, context: canvas.getContext('2d', { willReadFrequently: true }) };
    }
    text.font = family < 0 ? pixels + 'px sans-serif' : pixels + 'px "lantag-font-' + family + '"';
    text.context.font = text.font;
});

// The font is set again because growing the canvas in `lantag_text_draw` resets its context.
// Widths round up: 10.2 gives 11.
EM_JS(int, lantag_text_width, (const char* line), {
    var text = Module.lantagText;
    text.context.font = text.font;
    return Math.ceil(text.context.measureText(UTF8ToString(line)).width);
});

// field 0: the distance from a line's top to its baseline; 1: from the baseline to its bottom.
EM_JS(int, lantag_text_metric, (int field), {
    var text = Module.lantagText;
    text.context.font = text.font;
    var m = text.context.measureText('Hg');
    return Math.ceil(field === 0 ? m.fontBoundingBoxAscent : m.fontBoundingBoxDescent);
});

// Draws a line white on transparent into a width x height picture and copies its coverage
// (alpha, one byte a pixel) to `out`.
EM_JS(void, lantag_text_draw, (const char* line, int width, int height, int baseline, unsigned char* out), {
    var text = Module.lantagText;
    var canvas = text.canvas;
    if (canvas.width < width) canvas.width = width;
    if (canvas.height < height) canvas.height = height;
    var context = text.context;
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.font = text.font;
    context.fillStyle = '#ffffff';
    context.textBaseline = 'alphabetic';
    context.fillText(UTF8ToString(line), 0, baseline);
    var pixels = context.getImageData(0, 0, width, height).data;
    for (var i = 0, n = width * height; i < n; ++i) HEAPU8[out + i] = pixels[i * 4 + 3];
});

class CanvasFace : public Face {
public:
    CanvasFace(int family, int pixels) : family_(family), pixels_(pixels) {}

    bool canLayOut(const std::string&) override { return true; }

    int lineWidth(const std::string& line) override {
        use();
        return line.empty() ? 0 : lantag_text_width(line.c_str());
    }

    int lineSkip() override {
        use();
        // Each part is rounded up on its own, as in `drawLine`: 14.2 and 3.1 give 15 + 4 = 19, not
        // 18.
        return lantag_text_metric(0) + lantag_text_metric(1);
    }

    void drawLine(const std::string& line, int x, int top, std::vector<uint32_t>& canvas, int width,
                  int height) override {
        if (line.empty()) return;
        use();
        // The spare column leaves room for ink reaching slightly past the measured width.
        const int lineWidthPixels = lantag_text_width(line.c_str()) + 1;
        const int ascent = lantag_text_metric(0);
        const int lineHeight = ascent + lantag_text_metric(1);
        if (lineWidthPixels <= 0 || lineHeight <= 0) return;
        std::vector<unsigned char> coverage(static_cast<std::size_t>(lineWidthPixels) * lineHeight);
        lantag_text_draw(line.c_str(), lineWidthPixels, lineHeight, ascent, coverage.data());
        for (int y = 0; y < lineHeight; ++y) {
            const int cy = top + y;
            // Clips rows outside the canvas: with `top` at -3, rows 0 to 2 are skipped and row 3
            // lands on canvas row 0.
            if (cy < 0 || cy >= height) continue;
            for (int i = 0; i < lineWidthPixels; ++i) {
                const int cx = x + i;
                if (cx < 0 || cx >= width) continue;
                uint32_t& dst = canvas[static_cast<std::size_t>(cy) * width + cx];
                dst = layOverWhite(dst, coverage[static_cast<std::size_t>(y) * lineWidthPixels + i]);
            }
        }
    }

private:
    void use() const { lantag_text_use(family_, pixels_); }

    int family_;
    int pixels_;
};

// Entries are never erased, and each face is held by pointer, so a returned `Face*` stays valid as
// the map grows.
std::map<std::pair<std::string, int>, std::unique_ptr<CanvasFace>>& openFaces() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<CanvasFace>> faces;
    return faces;
}

}  // namespace

void preloadWebFonts(const std::vector<std::string>& fullPaths) {
    for (const std::string& path : fullPaths) {
        if (lantag_font_register(path.c_str()) < 0) log::warnOnce(path, "font file cannot be read: " + path);
    }
}

// Also true before anything is registered, so it only tells something after `preloadWebFonts`.
bool webFontsReady() { return lantag_fonts_loading() == 0; }

Face* open(const std::string& file, int pointSize) {
    const std::string path = FileUtils::get().fullPathForFont(file);
    if (path.empty()) {
        // A file that is not found gives null, while one that is found but unreadable gives the
        // fallback face.
        log::warnOnce(file, "font file not found: " + file);
        return nullptr;
    }
    // Sizes below 1 become 1, and a point counts as one pixel.
    const int pixels = pointSize < 1 ? 1 : pointSize;
    auto key = std::make_pair(path, pixels);
    // This adds an empty entry, which stays empty if registration fails, so the next `open` tries
    // again.
    auto& face = openFaces()[key];
    if (!face) {
        const int family = lantag_font_register(path.c_str());
        if (family < 0) {
            log::warnOnce(file, "font file cannot be read: " + file + ", its texts are drawn in a fallback face");
            return fallback(pointSize);
        }
        face = std::make_unique<CanvasFace>(family, pixels);
    }
    return face.get();
}

Face* fallback(int pointSize) {
    constexpr int kBrowserSansSerif = -1;
    const int pixels = pointSize < 1 ? 1 : pointSize;
    // The empty path cannot clash with a font file's key, since `open` returns early on an empty
    // path.
    auto& face = openFaces()[std::make_pair(std::string(), pixels)];
    if (!face) face = std::make_unique<CanvasFace>(kBrowserSansSerif, pixels);
    return face.get();
}

}  // namespace platform::fonts
