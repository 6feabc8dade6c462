// Packs named sprite images into one atlas texture and writes the texture and its property list.
#pragma once

#include "assets/gen/Canvas.h"

#include <string>
#include <vector>

namespace lantag::assetgen {

struct NamedImage {
    std::string name;
    Image image;
};

struct PackResult {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;
    int trimmed = 0, rotated = 0;  // how many frames were trimmed or stored turned
};

// Trims each image's transparent border, turns tall frames up to 128 texels high on their side, packs them on shelves
// with a gap between neighbours and writes <dir>/<texture> and <dir>/<plist>.
PackResult packAtlas(std::vector<NamedImage>& images, const std::string& dir,
                     const std::string& plist, const std::string& texture);

}  // namespace lantag::assetgen
