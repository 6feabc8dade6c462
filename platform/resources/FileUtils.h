#pragma once
// Where the engine finds files named by the game ("ui_bg.png", "MenuElems.plist",
// "Lightsider.ttf"): a list of search folders tried in order. Names are relative to a search
// folder; an absolute path that exists is used as it stands. Whether a file exists and its
// bytes come from the file source: the file system unless the host gave another (the
// application's package).

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/resources/FileSource.h"

namespace platform {

class FileUtils {
public:
    /// The file lookup of this process (it lasts as long as the process: threads still
    /// running while the process ends may use it).
    static FileUtils& get();

    /// Where files are read from from now on; null: the file system.
    void setSource(std::shared_ptr<const FileSource> source);
    const FileSource& source() const { return *source_; }

    /// Replaces the search folders (tried in this order).
    void setSearchPaths(std::vector<std::string> folders);
    /// Adds a folder at the end of the list (at the front with `front`); a folder already in
    /// the list is not added twice.
    void addSearchPath(const std::string& folder, bool front = false);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    /// The full path of a named file: an existing absolute path as is, else the first search
    /// folder that holds it, else the name itself when it exists relative to the working
    /// folder; "" when it is nowhere. A name once found is remembered until the search
    /// folders or the source change (the pack does not change under a running game, and
    /// labels ask for their font each time their text changes).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    /// `name` taken relative to the folder of `file` (an atlas's texture beside its plist).
    static std::string fullPathFromRelativeFile(const std::string& name, const std::string& file);
    /// A font file: looked up like any file, then in a "fonts" sub-folder of each search folder.
    std::string fullPathForFont(const std::string& name) const;
    /// The whole content of a file read as bytes from the source; false when it cannot be read.
    static bool readFile(const std::string& fullPath, std::string& content);

private:
    FileUtils();
    bool exists(const std::string& path) const { return source_->exists(path); }
    std::string lookUp(const std::string& name) const;
    void forgetFound();

    std::vector<std::string> searchPaths_;
    std::shared_ptr<const FileSource> source_;
    mutable std::mutex foundMutex_;  // the workers look files up too
    mutable std::unordered_map<std::string, std::string> found_;  // full paths, by the name asked
};

}  // namespace platform
