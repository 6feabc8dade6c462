#include "platform/resources/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

bool isRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

FileUtils& FileUtils::get() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(std::vector<std::string> folders) { searchPaths_ = std::move(folders); }

void FileUtils::addSearchPath(const std::string& folder, bool front) {
    if (std::find(searchPaths_.begin(), searchPaths_.end(), folder) != searchPaths_.end()) return;
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), folder);
    } else {
        searchPaths_.push_back(folder);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    const std::filesystem::path path(name);
    if (path.is_absolute()) return isRegularFile(path) ? name : "";
    for (const std::string& folder : searchPaths_) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / path;
        if (isRegularFile(candidate)) return candidate.string();
    }
    return isRegularFile(path) ? name : "";
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& name, const std::string& file) {
    const std::filesystem::path path(name);
    if (path.is_absolute()) return name;
    return (std::filesystem::path(file).parent_path() / path).string();
}

std::string FileUtils::fullPathForFont(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (!full.empty() || std::filesystem::path(name).is_absolute()) return full;
    return fullPathForFilename((std::filesystem::path("fonts") / name).string());
}

bool FileUtils::readFile(const std::string& fullPath, std::string& content) {
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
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
