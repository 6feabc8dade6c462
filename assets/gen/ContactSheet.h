// Contact sheets: every frame of every atlas in a pack, rebuilt from the atlas (trim and
// rotation undone) and laid out on a grid with its name, one PNG per atlas.
#pragma once

#include <string>
#include <vector>

namespace lantag::assetgen {

// Writes <outDir>/<atlas name>.png for each atlas of the pack; false with a message on failure.
bool writeContactSheets(const std::string& packDir, const std::string& outDir, std::string& error);

// One picture of pictures of the screens: for each folder in turn, a titled band of its PNGs in
// name order, each scaled to `height` pixels high and named under it; in the pack's fonts.
bool writeScreenSheet(const std::string& packDir, const std::vector<std::string>& folders, const std::string& out,
                      int height, std::string& error);

}  // namespace lantag::assetgen
