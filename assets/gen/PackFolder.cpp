/*
 * Derives the set of folders from the names in `keep`, then lists each folder without descending
 * and deletes the plain files and links whose relative name is not kept.
 */
#include "assets/gen/PackFolder.h"

#include <filesystem>
#include <system_error>

namespace lantag::assetgen {

namespace fs = std::filesystem;

namespace {

// The folders (relative to the pack, "" for the pack itself) that hold the files of `keep`.
std::set<std::string> foldersOf(const std::set<std::string>& keep) {
    // The "" entry has the pack's top looked at even when `keep` is empty. A name like
    // "licences/fonts-play.txt" adds "licences"; "a/b/c.txt" adds "a/b" but not "a".
    std::set<std::string> folders{""};
    for (const std::string& name : keep) folders.insert(fs::path(name).parent_path().generic_string());
    return folders;
}

}  // namespace

std::vector<std::string> removeFilesNotIn(const std::string& dir, const std::set<std::string>& keep,
                                          std::vector<std::string>& errors) {
    std::vector<std::string> removed;
    for (const std::string& folder : foldersOf(keep)) {
        std::error_code ec;
        const fs::path at = folder.empty() ? fs::path(dir) : fs::path(dir) / folder;
        for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
            // symlink_status judges a link itself, not its target, so a link to a folder counts as
            // a link here.
            const fs::file_status status = it->symlink_status();
            if (!fs::is_regular_file(status) && !fs::is_symlink(status)) continue;  // folders stay
            // Built with forward slashes to compare equal to the names in `keep`.
            const std::string name = (fs::path(folder) / it->path().filename()).generic_string();
            if (keep.count(name)) continue;
            std::error_code failed;
            fs::remove(it->path(), failed);
            if (failed) {
                errors.push_back("cannot remove " + it->path().string() + ": " + failed.message());
            } else {
                removed.push_back(name);
            }
        }
    }
    return removed;
}

}  // namespace lantag::assetgen
