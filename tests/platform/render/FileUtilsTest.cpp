// The file search path: the relative-to-full path conversion.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/resources/FileUtils.h"

namespace platform {
namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("lantag_files_" + std::to_string(::getpid()));
        for (const char* dir : {"a", "b", "b/fonts"}) std::filesystem::create_directories(root / dir);
        touch("a/only-a.png");
        touch("a/both.png");
        touch("b/both.png");
        touch("b/fonts/Digital.ttf");
        saved = FileUtils::get().searchPaths();
        FileUtils::get().setSearchPaths({(root / "a").string(), (root / "b").string()});
    }
    void TearDown() override {
        FileUtils::get().setSearchPaths(saved);
        std::filesystem::remove_all(root);
    }
    void touch(const std::string& name) { std::ofstream((root / name).string()) << "x"; }
    std::string path(const std::string& name) const { return (root / name).string(); }

    std::filesystem::path root;
    std::vector<std::string> saved;
};

TEST_F(FileUtilsTest, NamesResolveThroughTheSearchFoldersInOrder) {
    FileUtils& files = FileUtils::get();
    EXPECT_EQ(files.fullPathForFilename("only-a.png"), path("a/only-a.png"));
    EXPECT_EQ(files.fullPathForFilename("both.png"), path("a/both.png"));
    files.addSearchPath((root / "b").string(), true);  // already there: not added again
    EXPECT_EQ(files.searchPaths().size(), 2u);
    files.setSearchPaths({(root / "b").string(), (root / "a").string()});
    EXPECT_EQ(files.fullPathForFilename("both.png"), path("b/both.png"));
    EXPECT_EQ(files.fullPathForFilename(path("a/both.png")), path("a/both.png"));  // absolute
    EXPECT_EQ(files.fullPathForFilename(path("a/none.png")), "");
    EXPECT_EQ(files.fullPathForFilename("none.png"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    EXPECT_EQ(files.fullPathForFilename("fonts"), "");  // a folder is not a file
    EXPECT_FALSE(files.isFileExist("none.png"));
}

TEST_F(FileUtilsTest, FontsAreAlsoFoundInAFontsFolder) {
    EXPECT_EQ(FileUtils::get().fullPathForFont("Digital.ttf"), path("b/fonts/Digital.ttf"));
    EXPECT_EQ(FileUtils::get().fullPathForFont("Missing.ttf"), "");
}

TEST_F(FileUtilsTest, FilesBesideAnotherFile) {
    EXPECT_EQ(FileUtils::fullPathFromRelativeFile("Team1.png", "/packs/atlases/Team1.plist"), "/packs/atlases/Team1.png");
    EXPECT_EQ(FileUtils::fullPathFromRelativeFile("/abs/x.png", "/packs/Team1.plist"), "/abs/x.png");
    EXPECT_EQ(FileUtils::fullPathFromRelativeFile("x.png", "Team1.plist"), "x.png");
}

TEST_F(FileUtilsTest, AFileIsReadWholeByteForByte) {
    std::string bytes = "line\r\nnext";
    bytes += '\0';
    bytes += "after a zero \xff";
    bytes += std::string(100000, 'z');
    std::ofstream(path("a/binary.bin"), std::ios::binary) << bytes;
    std::ofstream(path("a/empty.bin"), std::ios::binary);
    struct Case {
        const char* file;
        bool readable;
        std::string content;
    };
    const Case cases[] = {{"a/binary.bin", true, bytes}, {"a/empty.bin", true, ""}, {"a/missing.bin", false, ""}};
    for (const Case& c : cases) {
        std::string content = "stale";
        EXPECT_EQ(FileUtils::readFile(path(c.file), content), c.readable) << c.file;
        if (c.readable) {
            EXPECT_EQ(content, c.content) << c.file;
        }
    }
}

}  // namespace
}  // namespace platform
