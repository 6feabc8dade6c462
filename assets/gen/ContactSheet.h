// Contact sheets: every frame of every atlas in a pack, rebuilt from the atlas (trim and
// rotation undone) and laid out on a grid with its name, one PNG per atlas.
#pragma once

#include <string>

namespace lantag::assetgen {

// Writes <outDir>/<atlas name>.png for each atlas of the pack; false with a message on failure.
bool writeContactSheets(const std::string& packDir, const std::string& outDir, std::string& error);

}  // namespace lantag::assetgen
