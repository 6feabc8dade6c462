/*
 * Lays an SDL surface over the caller's pixels without copying them and has SDL_image encode it to
 * a PNG file.
 */
#include "platform/render/gles2/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform::gles2 {

bool writePng(const std::string& path, const std::vector<Color4B>& pixels, int width, int height) {
    // SDL takes the extent of the pixels from width and height alone, so a vector of another
    // length is refused first: 4 x 3 needs exactly 12 colours.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    // Color4B is r, g, b, a in memory: SDL's ABGR8888 on a little-endian machine.
    const Uint32 format = SDL_BYTEORDER == SDL_BIG_ENDIAN ? SDL_PIXELFORMAT_RGBA8888 : SDL_PIXELFORMAT_ABGR8888;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color4B*>(pixels.data()), width, height, 32,
                                                              width * 4, format);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace platform::gles2
