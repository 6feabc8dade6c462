#pragma once
// Reading picture files into the engine's pixels. One implementation per platform: SDL_image
// on the desktop and the JNI library (resources/sdl/), the browser's own decoder on the web
// (resources/web/).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Decoded pixels: width x height values 0xAARRGGBB (straight alpha), row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

/// Decodes the picture file at `fullPath`; false when it is missing or not a picture.
bool decodePictureFile(const std::string& fullPath, Picture& out);

}  // namespace platform
