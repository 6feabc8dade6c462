/*
 * Turns a file name into a path the current source can read, and reads whole files through that
 * source. A relative name is tried in each search folder in order, then as it stands, and a hit is
 * kept in a map for the next request. Those hits hold for one source and one list of folders, so
 * changing either empties the map.
 */
#include "platform/resources/FileUtils.h"

#include <algorithm>
#include <filesystem>

#include "platform/resources/folder/FolderSource.h"

namespace platform {

FileUtils::FileUtils() : source_(std::make_shared<FolderSource>()) {}

FileUtils& FileUtils::get() {
    static FileUtils& instance = *new FileUtils;  // never destroyed: see the header
    return instance;
}

void FileUtils::setSource(std::shared_ptr<const FileSource> source) {
    source_ = source ? std::move(source) : std::make_shared<FolderSource>();
    forgetFound();
}

void FileUtils::setSearchPaths(std::vector<std::string> folders) {
    searchPaths_ = std::move(folders);
    forgetFound();
}

void FileUtils::forgetFound() {
    std::lock_guard<std::mutex> lock(foundMutex_);
    found_.clear();
}

void FileUtils::addSearchPath(const std::string& folder, bool front) {
    // A folder already listed keeps its place even with `front`: adding "b" in front of {"a", "b"}
    // leaves "a" first.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), folder) != searchPaths_.end()) return;
    forgetFound();
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), folder);
    } else {
        searchPaths_.push_back(folder);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    {
        std::lock_guard<std::mutex> lock(foundMutex_);
        if (auto known = found_.find(name); known != found_.end()) return known->second;
    }
    std::string full = lookUp(name);
    // Misses are not kept, so a file that appears later is still found. The lookup runs unlocked;
    // if two threads resolve one name, `emplace` keeps the first entry.
    if (!full.empty()) {
        std::lock_guard<std::mutex> lock(foundMutex_);
        found_.emplace(name, full);
    }
    return full;
}

std::string FileUtils::lookUp(const std::string& name) const {
    if (name.empty()) return "";
    const std::filesystem::path path(name);
    if (path.is_absolute()) return exists(name) ? name : "";
    for (const std::string& folder : searchPaths_) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / path;
        if (exists(candidate.string())) return candidate.string();
    }
    return exists(name) ? name : "";
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& name, const std::string& file) {
    const std::filesystem::path path(name);
    if (path.is_absolute()) return name;
    // "ui/menu.plist" with "a.png" gives "ui/a.png"; whether it exists is not checked.
    return (std::filesystem::path(file).parent_path() / path).string();
}

std::string FileUtils::fullPathForFont(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    // Joining "fonts" with an absolute name would only give that name again.
    if (!full.empty() || std::filesystem::path(name).is_absolute()) return full;
    return fullPathForFilename((std::filesystem::path("fonts") / name).string());
}

bool FileUtils::readFile(const std::string& fullPath, std::string& content) {
    return get().source().read(fullPath, content);
}

}  // namespace platform
