#include "platform/resources/FontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/folder/FolderSource.h"

namespace platform::fonts {
namespace {

/// The code points of UTF-8 text, in order; a byte that starts no valid sequence is skipped.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            ++i;
            continue;
        }
        uint32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next >> 6) == 0x2;
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid) {
            ++i;
            continue;
        }
        points.push_back(point);
        i += 1 + extra;
    }
    return points;
}

/// Characters drawn with no ink in any sound font: spaces, controls, invisible marks.
bool isInkless(uint32_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

class TtfFace : public Face {
public:
    /// The font reads from `bytes` for as long as it is open.
    TtfFace(TTF_Font* font, std::shared_ptr<const std::string> bytes) : font_(font), bytes_(std::move(bytes)) {}
    ~TtfFace() override { TTF_CloseFont(font_); }

    bool canLayOut(const std::string& text) override {
        int w = 0, h = 0;
        return TTF_SizeUTF8(font_, text.c_str(), &w, &h) == 0 && everyGlyphHasInk(text);
    }

    int lineWidth(const std::string& line) override {
        int w = 0, h = 0;
        if (line.empty() || TTF_SizeUTF8(font_, line.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    int lineSkip() override { return TTF_FontLineSkip(font_); }

    void drawLine(const std::string& line, int x, int top, std::vector<uint32_t>& canvas, int width,
                  int height) override {
        if (line.empty()) return;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return;
        SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? rendered
                                : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            for (int y = 0; y < argb->h; ++y) {
                const int cy = top + y;
                if (cy < 0 || cy >= height) continue;
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                for (int i = 0; i < argb->w; ++i) {
                    const int cx = x + i;
                    if (cx < 0 || cx >= width) continue;
                    uint32_t& dst = canvas[static_cast<std::size_t>(cy) * width + cx];
                    dst = layOverWhite(dst, row[i] >> 24);
                }
            }
        }
        if (argb && argb != rendered) SDL_FreeSurface(argb);
        SDL_FreeSurface(rendered);
    }

private:
    /// A file cut short keeps its tables of widths but loses outlines: its characters lay out
    /// and then draw nothing. So every character the font claims, other than a space, must
    /// have a shape.
    bool everyGlyphHasInk(const std::string& text) {
        for (uint32_t c : codePoints(text)) {
            if (isInkless(c) || !TTF_GlyphIsProvided32(font_, c)) continue;
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            if (TTF_GlyphMetrics32(font_, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
            if (minX == maxX && minY == maxY) return false;
        }
        return true;
    }

    TTF_Font* font_;
    std::shared_ptr<const std::string> bytes_;
};

class OpenFaces {
public:
    ~OpenFaces() {
        faces_.clear();
        if (initialised_) TTF_Quit();
    }

    Face* open(const std::string& file, int pointSize) {
        const std::string path = FileUtils::get().fullPathForFont(file);
        if (path.empty()) {
            log::warnOnce(file, "font file not found: " + file);
            return nullptr;
        }
        if (Face* found = face(path, pointSize, FileUtils::get().source())) return found;
        // A damaged file: every label still reads, in the fallback face.
        Face* standIn = fallback(pointSize);
        log::warnOnce(file, "font file cannot be read: " + file + (standIn ? ", its texts are drawn in a fallback face" : ""));
        return standIn;
    }

    Face* fallback(int pointSize) {
#ifdef LANTAG_FALLBACK_FONT
        static const FolderSource disk;  // the build's own font, never one of the package
        return face(LANTAG_FALLBACK_FONT, pointSize, disk);
#else
        (void)pointSize;
        return nullptr;
#endif
    }

    /// A face reading from `bytes`, or null when they are no font SDL_ttf can open.
    std::unique_ptr<Face> faceOf(std::shared_ptr<const std::string> bytes, int pointSize) {
        if (!initialised_) {
            if (TTF_Init() != 0) {
                log::warnOnce("SDL_ttf", std::string("fonts cannot be used: ") + TTF_GetError());
                return nullptr;
            }
            initialised_ = true;
        }
        TTF_Font* font =
            TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pointSize);
        if (!font) return nullptr;
        return std::make_unique<TtfFace>(font, std::move(bytes));
    }

private:
    /// The face of a file at a size, read from `source` and opened once (a failure is
    /// remembered too).
    Face* face(const std::string& path, int pointSize, const FileSource& source) {
        auto key = std::make_pair(path, pointSize);
        auto found = faces_.find(key);
        if (found != faces_.end()) return found->second.get();
        auto bytes = std::make_shared<std::string>();
        auto& entry = faces_[key];
        if (source.read(path, *bytes)) entry = faceOf(std::move(bytes), pointSize);
        return entry.get();
    }

    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;
    bool initialised_ = false;
};

OpenFaces& openFaces() {
    static OpenFaces& faces = *new OpenFaces;  // kept to the very end of the process, as FileUtils
    return faces;
}

int sane(int pointSize) { return pointSize < 1 ? 1 : pointSize; }

}  // namespace

Face* open(const std::string& file, int pointSize) { return openFaces().open(file, sane(pointSize)); }

Face* fallback(int pointSize) { return openFaces().fallback(sane(pointSize)); }

std::unique_ptr<Face> faceFromBytes(std::string bytes, int pointSize) {
    return openFaces().faceOf(std::make_shared<const std::string>(std::move(bytes)), sane(pointSize));
}

}  // namespace platform::fonts
