// The window's command line: the pictures' folder of --shots is made before anything starts,
// or the window refuses to start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/desktop/DesktopOptions.h"

namespace lantag::desktop {
namespace {

// Runs parseOptions() on real paths in a temporary folder and checks both its result and what it
// leaves on disk. parse() builds the argument list a program gets at its start: it puts the
// program's name first and points argv into its own copy of the strings, which lasts as long as
// the call.
bool parse(std::vector<std::string> args, Options& options, int& exitCode) {
    args.insert(args.begin(), "lantag");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), options, exitCode);
}

TEST(DesktopOptions, ShotsMakesItsFolderOrRefusesToStartWithStatusTwo) {
    std::string pattern = "/tmp/lantag-desktop-options-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern.data());
    Options options;
    int status = -1;
    const std::string nested = (dir / "shots/of/today").string();
    EXPECT_TRUE(parse({"--autoplay", "--shots", nested}, options, status));
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    const std::string file = (dir / "a-file").string();
    { std::ofstream(file) << "not a folder"; }
    // A folder can be made neither where a file already stands nor below that file. Each try gets
    // fresh Options, so nothing carries over from the parse that succeeded.
    for (const std::string& bad : {file, file + "/below"}) {
        Options refused;
        EXPECT_FALSE(parse({"--autoplay", "--shots", bad}, refused, status)) << bad;
        EXPECT_EQ(status, 2) << bad;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lantag::desktop
