#include "platform/resources/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {
namespace {

/// The file opened at its start, or null when it is missing, or a PNG whose header claims more
/// pixels than may be taken (then `why` says so): a few bytes can claim gigabytes.
SDL_RWops* openUnlessTooLarge(const std::string& fullPath, std::string* why) {
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!file) return nullptr;
    uint8_t head[24];
    const std::size_t got = SDL_RWread(file, head, 1, sizeof head);
    int width = 0, height = 0;
    if (pngHeaderSize(head, got, width, height) && !pictureSizeAllowed(width, height, why)) {
        SDL_RWclose(file);
        return nullptr;
    }
    if (SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace

bool decodePictureFile(const std::string& fullPath, Picture& out, std::string* why) {
    if (fullPath.empty()) return false;
    SDL_RWops* file = openUnlessTooLarge(fullPath, why);
    if (!file) return false;
    SDL_Surface* loaded = IMG_Load_RW(file, 1);
    if (!loaded) return false;
    if (!pictureSizeAllowed(loaded->w, loaded->h, why)) {
        SDL_FreeSurface(loaded);
        return false;
    }
    // Straight into the pixels kept, with no surface in between, where nothing but the
    // layout changes (no palette, no colour key to turn into alpha).
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded)) {
        out.width = loaded->w;
        out.height = loaded->h;
        out.argb.resize(static_cast<std::size_t>(loaded->w) * loaded->h);
        const bool converted = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                                                 loaded->pitch, SDL_PIXELFORMAT_ARGB8888, out.argb.data(),
                                                 loaded->w * static_cast<int>(sizeof(uint32_t))) == 0;
        if (converted) {
            SDL_FreeSurface(loaded);
            return true;
        }
    }
    SDL_Surface* argb = loaded->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? loaded
                            : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != loaded) SDL_FreeSurface(loaded);
    if (!argb) return false;
    out.width = argb->w;
    out.height = argb->h;
    out.argb.resize(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(out.argb.data() + static_cast<std::size_t>(y) * argb->w,
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch, argb->w * sizeof(uint32_t));
    }
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace platform
