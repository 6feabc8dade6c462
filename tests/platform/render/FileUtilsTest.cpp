// The file search path: the relative-to-full path conversion; a file source other than the
// disk (an application's package) that every picture and font is read through.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "generated/Names.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/FontFace.h"
#include "platform/resources/PictureFile.h"

namespace platform {
namespace {

// Runs FileUtils against real folders on disk and then against a package held in memory, checking
// which path a name resolves to and which bytes come back. FileUtils::get() hands out one shared
// object, so its search paths and source outlive a test. SetUp therefore saves the paths before
// replacing them, and TearDown restores them and drops the source. Most tests lean on the small
// tree SetUp builds, where folder a is searched before folder b.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders,
        // which matters because TearDown deletes the whole tree.
        root = std::filesystem::temp_directory_path() / ("lantag_files_" + std::to_string(::getpid()));
        for (const char* dir : {"a", "b", "b/fonts"}) std::filesystem::create_directories(root / dir);
        touch("a/only-a.png");
        // The same name goes into both folders, so the path that comes back shows which folder was
        // searched first.
        touch("a/both.png");
        touch("b/both.png");
        touch("b/fonts/Digital.ttf");
        saved = FileUtils::get().searchPaths();
        FileUtils::get().setSearchPaths({(root / "a").string(), (root / "b").string()});
    }
    void TearDown() override {
        // Done here and not at the end of a test, because a failed ASSERT leaves the test early
        // but still runs TearDown.
        FileUtils::get().setSource(nullptr);
        FileUtils::get().setSearchPaths(saved);
        std::filesystem::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // The folder must already exist, since a stream creates none.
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
    // With the order reversed, the name looked up above must now give b/both.png; an answer
    // remembered from the old order would fail.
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
    // The file lies only in b/fonts, so the bare name is found through the second search folder
    // and its fonts subfolder.
    EXPECT_EQ(FileUtils::get().fullPathForFont("Digital.ttf"), path("b/fonts/Digital.ttf"));
    EXPECT_EQ(FileUtils::get().fullPathForFont("Missing.ttf"), "");
}

TEST_F(FileUtilsTest, FilesBesideAnotherFile) {
    EXPECT_EQ(FileUtils::fullPathFromRelativeFile("Team1.png", "/packs/atlases/Team1.plist"), "/packs/atlases/Team1.png");
    EXPECT_EQ(FileUtils::fullPathFromRelativeFile("/abs/x.png", "/packs/Team1.plist"), "/abs/x.png");
    // The plist name has no folder part, so nothing is put in front of the picture's name.
    EXPECT_EQ(FileUtils::fullPathFromRelativeFile("x.png", "Team1.plist"), "x.png");
}

TEST_F(FileUtilsTest, AFileIsReadWholeByteForByte) {
    std::string bytes = "line\r\nnext";
    // The zero is added as a character because appending a string literal stops at its first zero.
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
        // Old content shows that reading an empty file clears the string: it must end as "", not
        // "stale". After a failed read the content is left unchecked.
        std::string content = "stale";
        EXPECT_EQ(FileUtils::readFile(path(c.file), content), c.readable) << c.file;
        if (c.readable) {
            EXPECT_EQ(content, c.content) << c.file;
        }
    }
}

/// A package in memory, as a phone's would be: a few of the pack's files, some of them in a
/// "fonts" folder, and the count of reads of each.
class MemoryPackage : public FileSource {
public:
    explicit MemoryPackage(std::map<std::string, std::string> files) : files_(std::move(files)) {}
    // Needs no lock, as files_ does not change after construction; it also leaves the counts
    // alone.
    bool exists(const std::string& path) const override { return files_.count(path) > 0; }
    bool read(const std::string& path, std::string& content) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the lookup, so a failed read of a missing path shows up in reads too.
        ++reads[path];
        const auto found = files_.find(path);
        if (found == files_.end()) return false;
        content = found->second;
        return true;
    }
    mutable std::map<std::string, int> reads;

private:
    std::map<std::string, std::string> files_;
    mutable std::mutex mutex_;
};

// Gives an empty string when the file cannot be opened.
std::string packFile(const std::string& name) {
    std::ifstream in(std::string(LANTAG_ASSET_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(FileUtilsTest, PicturesAndFontsAreReadThroughTheSource) {
    auto package = std::make_shared<MemoryPackage>(std::map<std::string, std::string>{
        {"background.png", packFile(lantag::assets::kBackgroundPicture)}, {"fonts/Digital.ttf", packFile(lantag::assets::kClockFont)}, {"broken.png", "junk"}});
    FileUtils& files = FileUtils::get();
    files.setSource(package);
    files.setSearchPaths({""});  // the package's root

    EXPECT_EQ(files.fullPathForFilename("background.png"), "background.png");
    EXPECT_EQ(files.fullPathForFont("Digital.ttf"), "fonts/Digital.ttf");
    EXPECT_EQ(files.fullPathForFilename("only-a.png"), "") << "the disk's files are not the package's";
    EXPECT_EQ(files.fullPathForFilename(std::string(LANTAG_ASSET_DIR) + "/" + lantag::assets::kBackgroundPicture), "");

    Picture picture;
    EXPECT_TRUE(decodePictureFile("background.png", picture));
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 480);
    // The read itself succeeds and is counted; it is the decoding of "junk" that fails.
    EXPECT_FALSE(decodePictureFile("broken.png", picture));
    EXPECT_FALSE(decodePictureFile("none.png", picture));
    fonts::Face* face = fonts::open("Digital.ttf", 21);
    ASSERT_NE(face, nullptr);
    EXPECT_GT(face->lineWidth("12:34"), 0);
    std::string bytes;
    EXPECT_TRUE(FileUtils::readFile("background.png", bytes));
    EXPECT_EQ(bytes, packFile(lantag::assets::kBackgroundPicture));
    // The background counts 2, once for decodePictureFile and once for readFile. The path lookups
    // above add nothing, and measuring a line does not read the font again.
    EXPECT_EQ(package->reads, (std::map<std::string, int>{
                                  {"background.png", 2}, {"fonts/Digital.ttf", 1}, {"broken.png", 1}, {"none.png", 1}}));

    files.setSource(nullptr);  // the disk again
    files.setSearchPaths({(root / "a").string()});
    EXPECT_EQ(files.fullPathForFilename("only-a.png"), path("a/only-a.png"));
}

}  // namespace
}  // namespace platform
