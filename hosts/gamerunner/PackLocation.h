// Where a program of the game finds its asset pack when none is named on its command line.
#pragma once

#include <string>

namespace lantag::headless {

// The folder of the installed pack beside the running program: `<prefix>/share/games/lantag` for a
// program in `<prefix>/games`, so an unpacked package works under any root. "" when the program
// does not lie in such a tree (the build tree, for one).
std::string installedPackBesideProgram();

// The installed pack beside the program when there is one, else `buildTreePack` (the pack the
// build made, compiled in).
std::string defaultAssetPack(const std::string& buildTreePack);

}  // namespace lantag::headless
