#pragma once
// Where the engine finds files named by the game ("ui_bg.png", "MenuElems.plist",
// "Lightsider.ttf"): a list of search folders tried in order. Names are relative to a search
// folder; an absolute path that exists is used as it stands.

#include <string>
#include <vector>

namespace platform {

class FileUtils {
public:
    /// The file lookup of this process.
    static FileUtils& get();

    /// Replaces the search folders (tried in this order).
    void setSearchPaths(std::vector<std::string> folders);
    /// Adds a folder at the end of the list (at the front with `front`); a folder already in
    /// the list is not added twice.
    void addSearchPath(const std::string& folder, bool front = false);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    /// The full path of a named file: an existing absolute path as is, else the first search
    /// folder that holds it, else the name itself when it exists relative to the working
    /// folder; "" when it is nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    /// `name` taken relative to the folder of `file` (an atlas's texture beside its plist).
    static std::string fullPathFromRelativeFile(const std::string& name, const std::string& file);
    /// A font file: looked up like any file, then in a "fonts" sub-folder of each search folder.
    std::string fullPathForFont(const std::string& name) const;
    /// The whole content of a file read as bytes; false when it cannot be read.
    static bool readFile(const std::string& fullPath, std::string& content);

private:
    std::vector<std::string> searchPaths_;
};

}  // namespace platform
