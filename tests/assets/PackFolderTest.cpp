// The generator's sweep of the pack folder: after a rename only the table's names are left,
// and nothing beside or above the folder is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/gen/PackFolder.h"

namespace lantag::assetgen {
namespace {

namespace fs = std::filesystem;

class PackFolder : public ::testing::Test {
protected:
    PackFolder() : top_(fs::temp_directory_path() / ("lantag-pack-folder-" + std::to_string(::getpid()))) {
        fs::remove_all(top_);
        fs::create_directories(pack() / "licences");
        fs::create_directories(pack() / ".work");
    }
    ~PackFolder() override { fs::remove_all(top_); }

    fs::path pack() const { return top_ / "pack"; }
    void write(const fs::path& file) const { std::ofstream(file) << "x"; }
    // The files under `dir`, relative to it, folders left out.
    static std::set<std::string> filesUnder(const fs::path& dir) {
        std::set<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (!e.is_directory()) files.insert(fs::relative(e.path(), dir).generic_string());
        return files;
    }

    fs::path top_;
};

TEST_F(PackFolder, LeavesOnlyTheNamesOfTheTableAndTouchesNothingOutside) {
    for (const char* f : {"theme.mp3", "old-theme.mp3", "menu.plist", "licences/fonts-play.txt",
                          "licences/fonts-old.txt", ".work/half-made.wav"})
        write(pack() / f);
    write(top_ / "beside.txt");
    fs::create_symlink(top_ / "beside.txt", pack() / "old-link.png");

    std::vector<std::string> errors;
    std::vector<std::string> removed = removeFilesNotIn(
        pack().string(), {"theme.mp3", "menu.plist", "licences/fonts-play.txt"}, errors);
    std::sort(removed.begin(), removed.end());

    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(removed, (std::vector<std::string>{"licences/fonts-old.txt", "old-link.png", "old-theme.mp3"}));
    // A folder the table names no file in (the generator's scratch space) is not looked into.
    EXPECT_EQ(filesUnder(pack()), (std::set<std::string>{"theme.mp3", "menu.plist",
                                                         "licences/fonts-play.txt", ".work/half-made.wav"}));
    EXPECT_TRUE(fs::exists(top_ / "beside.txt"));  // the link went, not what it points at
}

TEST_F(PackFolder, AFolderThatIsNotThereIsNoError) {
    std::vector<std::string> errors;
    EXPECT_TRUE(removeFilesNotIn((top_ / "none").string(), {"a.png"}, errors).empty());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace lantag::assetgen
