#include "platform/resources/folder/FolderSource.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

bool FolderSource::exists(const std::string& path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool FolderSource::read(const std::string& path, std::string& content) const {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // One read of the whole file (a stream copy goes a character at a time in the web build).
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    content.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(content.data(), size)) return false;
    return true;
}

}  // namespace platform
