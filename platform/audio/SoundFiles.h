#pragma once
// Finding sound files, shared by the audio backends. The engine hands a backend a resolver
// (the file search path); a file it cannot find is reported once and then played as silence.

#include <functional>
#include <string>

namespace platform {

/// The full path of a named file, or "" when it is nowhere.
using PathResolver = std::function<std::string(const std::string& name)>;

/// The full path of sound `file`; "" after one warning (the first time for this file) when it
/// cannot be found. An empty resolver takes the name as a path.
std::string findSoundFile(const PathResolver& resolve, const std::string& file);

/// The warning for a sound file that exists but cannot be played (once per file).
void warnUnplayableSound(const std::string& file, const std::string& why);

}  // namespace platform
