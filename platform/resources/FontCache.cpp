/*
 * Opens fonts through SDL_ttf and keeps them in one table by path and size; callers borrow the
 * pointers and must not close them. The free functions raise sizes below 1 to 1 and pass the
 * request to OpenFonts, which resolves the path and turns to the build's fallback face when the
 * file cannot be opened. SDL_ttf itself starts with the first face needed.
 */
#include "platform/resources/FontCache.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/resources/FileUtils.h"

namespace platform::fonts {
namespace {

class OpenFonts {
public:
    ~OpenFonts() {
        // Fonts are closed while SDL_ttf still runs, so TTF_Quit comes after; null entries are
        // remembered failures.
        for (auto& [key, font] : fonts_) {
            if (font) TTF_CloseFont(font);
        }
        if (initialised_) TTF_Quit();
    }

    TTF_Font* open(const std::string& file, int pointSize) {
        const std::string path = FileUtils::get().fullPathForFont(file);
        if (path.empty()) {
            log::warnOnce(file, "font file not found: " + file);
            return nullptr;
        }
        TTF_Font* font = face(path, pointSize);
        if (font) return font;
        // A damaged file: every label still reads, in the fallback face.
        TTF_Font* stand_in = fallback(pointSize);
        log::warnOnce(file, "font file cannot be read: " + file +
                                (stand_in ? ", its texts are drawn in a fallback face" : ""));
        return stand_in;
    }

    TTF_Font* fallback(int pointSize) {
#ifdef LANTAG_FALLBACK_FONT
        return face(LANTAG_FALLBACK_FONT, pointSize);
#else
        (void)pointSize;
        return nullptr;
#endif
    }

private:
    /// The face of a file at a size, opened once (a failure is remembered too).
    TTF_Font* face(const std::string& path, int pointSize) {
        auto key = std::make_pair(path, pointSize);
        auto found = fonts_.find(key);
        if (found != fonts_.end()) return found->second;
        if (!initialised_) {
            if (TTF_Init() != 0) {
                log::warnOnce("SDL_ttf", std::string("fonts cannot be used: ") + TTF_GetError());
                // Nothing is stored here, so a failed start is tried again at the next request,
                // unlike a failed file.
                return nullptr;
            }
            initialised_ = true;
        }
        TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
        fonts_[key] = font;
        return font;
    }

    // One file at two sizes makes two entries.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    bool initialised_ = false;
};

OpenFonts& openFonts() {
    static OpenFonts fonts;
    return fonts;
}

int sane(int pointSize) { return pointSize < 1 ? 1 : pointSize; }

}  // namespace

_TTF_Font* open(const std::string& file, int pointSize) { return openFonts().open(file, sane(pointSize)); }

_TTF_Font* fallback(int pointSize) { return openFonts().fallback(sane(pointSize)); }

}  // namespace platform::fonts
