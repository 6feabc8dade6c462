#include "platform/resources/folder/FolderSource.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

bool FolderSource::exists(const std::string& path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool FolderSource::read(const std::string& path, std::string& content) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return !in.bad();
}

}  // namespace platform
