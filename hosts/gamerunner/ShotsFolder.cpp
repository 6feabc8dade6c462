/*
 * Makes sure a folder for pictures exists, returning "" for success or a reason the caller can
 * print.
 */
#include "hosts/gamerunner/ShotsFolder.h"

#include <filesystem>
#include <system_error>

namespace lantag::headless {

std::string prepareShotsFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code failed;
    if (fs::is_directory(dir, failed)) return "";
    // Links are not followed here, so a link to nowhere also counts as a non-folder.
    if (fs::exists(fs::symlink_status(dir, failed))) return "\"" + dir + "\" is not a folder";
    fs::create_directories(dir, failed);
    if (failed || !fs::is_directory(dir, failed)) {
        return "cannot make the folder \"" + dir + "\"" + (failed ? " (" + failed.message() + ")" : "");
    }
    return "";
}

}  // namespace lantag::headless
