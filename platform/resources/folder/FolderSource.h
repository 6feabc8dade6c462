#pragma once
// The file source of the desktop, the tests and the browser: paths are the file system's
// (relative ones to the working folder).

#include "platform/resources/FileSource.h"

namespace platform {

class FolderSource : public FileSource {
public:
    bool exists(const std::string& path) const override;
    bool read(const std::string& path, std::string& content) const override;
};

}  // namespace platform
