#include "hosts/gamerunner/PackLocation.h"

#include "generated/Names.h"

#include <filesystem>
#include <system_error>

namespace lantag::headless {

namespace fs = std::filesystem;

namespace {

// The installed layout, relative to the program's folder: see cmake/LantagInstall.cmake.
constexpr const char* kPackFromProgram = "../share/games/lantag";
// A file every pack holds, so a stray `share/lantag` folder is not taken for one.
constexpr const char* kPackMarker = assets::kMenuMusic;

fs::path runningProgram() {
    std::error_code failed;
    fs::path program = fs::read_symlink("/proc/self/exe", failed);
    return failed ? fs::path() : program;
}

}  // namespace

std::string installedPackBesideProgram() {
    const fs::path program = runningProgram();
    if (program.empty()) return {};
    std::error_code failed;
    const fs::path pack = fs::weakly_canonical(program.parent_path() / kPackFromProgram, failed);
    if (failed || !fs::is_regular_file(pack / kPackMarker, failed)) return {};
    return pack.string();
}

std::string defaultAssetPack(const std::string& buildTreePack) {
    const std::string installed = installedPackBesideProgram();
    return installed.empty() ? buildTreePack : installed;
}

}  // namespace lantag::headless
