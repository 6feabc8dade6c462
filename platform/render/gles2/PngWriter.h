#pragma once
// Pictures read back from a GL framebuffer, written as PNG files (SDL_image does the encoding;
// a build without it supplies its own writer).

#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform::gles2 {

/// Writes `pixels` (rows from the top, width x height colours) to `path`; false when it cannot.
bool writePng(const std::string& path, const std::vector<Color4B>& pixels, int width, int height);

}  // namespace platform::gles2
