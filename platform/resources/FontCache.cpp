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
        auto key = std::make_pair(path, pointSize);
        auto found = fonts_.find(key);
        if (found != fonts_.end()) return found->second;
        if (!initialised_) {
            if (TTF_Init() != 0) {
                log::warnOnce("SDL_ttf", std::string("fonts cannot be used: ") + TTF_GetError());
                return nullptr;
            }
            initialised_ = true;
        }
        TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
        if (!font) log::warnOnce(file, "font file cannot be read: " + file);
        fonts_[key] = font;  // a failure is remembered too, so it is reported once
        return font;
    }

private:
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    bool initialised_ = false;
};

}  // namespace

_TTF_Font* open(const std::string& file, int pointSize) {
    static OpenFonts fonts;
    return fonts.open(file, pointSize < 1 ? 1 : pointSize);
}

}  // namespace platform::fonts
