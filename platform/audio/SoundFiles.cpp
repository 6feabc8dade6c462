/*
 * Looks up sound files and words the warnings; both functions use the same warning key for a file.
 */
#include "platform/audio/SoundFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

std::string findSoundFile(const PathResolver& resolve, const std::string& file) {
    std::string full;
    if (resolve) {
        full = resolve(file);
    } else {
        // The error_code overload makes a file system failure count as not found instead of
        // throwing.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(file, ignored)) full = file;
    }
    if (full.empty()) log::warnOnce("sound:" + file, "audio: sound file '" + file + "' not found; it plays as silence");
    return full;
}

void warnUnplayableSound(const std::string& file, const std::string& why) {
    log::warnOnce("sound:" + file, "audio: sound file '" + file + "' cannot be played (" + why + "); it plays as silence");
}

}  // namespace platform
