#pragma once
// Where the bytes of the game's files come from: the file system (folder/), or the
// application's package, read through the host (the Android library's JNI source). The file
// lookup (FileUtils) asks its source whether a path exists and reads whole files through it;
// every picture, atlas, font and sound is read that way. A source may be asked from the
// texture cache's worker threads as well as the game's.

#include <string>

namespace platform {

class FileSource {
public:
    virtual ~FileSource() = default;
    /// Whether `path` names a file this source can read.
    virtual bool exists(const std::string& path) const = 0;
    /// The whole content of the file at `path`; false when it cannot be read.
    virtual bool read(const std::string& path, std::string& content) const = 0;
};

}  // namespace platform
