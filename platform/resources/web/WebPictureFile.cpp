// Pictures in the web build: the page decodes every picture of the asset pack with the
// browser's own decoder while the pack loads (the preload plugins), and this hands the
// decoded pixels to the engine.
#include "platform/resources/PictureFile.h"

#include <emscripten.h>

#include <cstdlib>

namespace platform {

bool decodePictureFile(const std::string& fullPath, Picture& out, std::string* why) {
    if (fullPath.empty()) return false;
    int width = 0, height = 0;
    char* rgba = emscripten_get_preloaded_image_data(fullPath.c_str(), &width, &height);
    if (!rgba) return false;
    // The browser has decoded it already; what the renderer cannot hold is still not taken.
    if (width <= 0 || height <= 0 || !pictureSizeAllowed(width, height, why)) {
        std::free(rgba);
        return false;
    }
    out.width = width;
    out.height = height;
    out.argb.resize(static_cast<std::size_t>(width) * height);
    const auto* bytes = reinterpret_cast<const uint8_t*>(rgba);
    for (std::size_t i = 0; i < out.argb.size(); ++i) {
        const uint8_t* p = bytes + i * 4;
        out.argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    std::free(rgba);
    return true;
}

}  // namespace platform
