#include "platform/resources/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/resources/FileUtils.h"

namespace platform {
namespace {

/// The file's bytes, read through the file lookup's source, or false when it is missing or a
/// PNG whose header claims more pixels than may be taken (then `why` says so): a few bytes can
/// claim gigabytes. A PNG whose chunks run past its end is refused as not a picture.
bool readUnlessTooLarge(const std::string& fullPath, std::string& bytes, std::string* why) {
    if (!FileUtils::readFile(fullPath, bytes)) return false;
    int width = 0, height = 0;
    const auto* head = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!pngHeaderSize(head, bytes.size(), width, height)) return true;
    return pictureSizeAllowed(width, height, why) && pngChunksLieInside(head, bytes.size());
}

}  // namespace

bool decodePictureFile(const std::string& fullPath, Picture& out, std::string* why) {
    if (fullPath.empty()) return false;
    std::string bytes;
    if (!readUnlessTooLarge(fullPath, bytes, why)) return false;
    // The pack's pictures are PNG files: nothing else is handed to SDL_image's other readers
    // (a 46-byte file that its XCF reader took for a picture asked it for exabytes).
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = source ? IMG_LoadPNG_RW(source) : nullptr;
    if (source) SDL_RWclose(source);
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
