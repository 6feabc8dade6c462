// The script scripts/credits_back.script, played by the lantag-headless executable: start-up,
// the main menu, the credits page and back. The trace must show the scenes in their order, the
// page's sounds and one button sound per navigation, and the main menu's flushes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generated/Names.h"
#include "tests/support/SceneSteps.h"

namespace {

using namespace lantag;

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

/// The value of a string field of a trace line ("" when it has none).
std::string field(const std::string& line, const std::string& name) {
    const std::string tag = "\"" + name + "\":\"";
    const auto at = line.find(tag);
    if (at == std::string::npos) return "";
    const auto start = at + tag.size();
    return line.substr(start, line.find('"', start) - start);
}

/// Runs the executable; returns its exit status.
int runExecutable(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CreditsScript, OpensTheCreditsPageAndGoesBackToTheMenu) {
    char folder[] = "/tmp/lantag-credits-script-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string trace = std::string(folder) + "/trace.jsonl";
    const int status = runExecutable(
        {LANTAG_HEADLESS_EXE, "--script", std::string(LANTAG_HEADLESS_SCRIPTS) + "/credits_back.script", "--trace", trace});
    const auto lines = readLines(trace);
    ::unlink(trace.c_str());
    ::rmdir(folder);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(field(lines.back(), "reason"), "script");

    std::vector<std::string> seen;
    std::size_t creditsEnter = 0, creditsExit = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (field(lines[i], "event") != "scene") continue;
        seen.push_back(field(lines[i], "phase") + " " + field(lines[i], "name"));
        if (seen.back() == test::entered(scenes::kCreditsScene)) creditsEnter = i;
        if (seen.back() == test::left(scenes::kCreditsScene)) creditsExit = i;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{test::entered(scenes::kTovikLoader), test::left(scenes::kTovikLoader),
                                                test::entered(scenes::kOFLoader), test::left(scenes::kOFLoader),
                                                test::entered(scenes::kMainMenu), test::left(scenes::kMainMenu),
                                                test::entered(scenes::kCreditsScene), test::left(scenes::kCreditsScene),
                                                test::entered(scenes::kMainMenu)}));

    // On the page: its intro sound, the panel's cue, and one button sound for two presses.
    std::vector<std::string> pageSounds;
    int flushesBeforeCredits = 0, flushesOnReturn = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string event = field(lines[i], "event");
        if (event == "sound" && i > creditsEnter && i < creditsExit) pageSounds.push_back(field(lines[i], "file"));
        if (event == "flush") (i < creditsEnter ? flushesBeforeCredits : flushesOnReturn) += 1;
    }
    EXPECT_EQ(pageSounds, (std::vector<std::string>{assets::sounds::kUi1, assets::sounds::kUi3, assets::sounds::kButton}));
    // Start-up flushes its launch values once; the main menu flushes on each entry; the credits
    // page writes nothing.
    EXPECT_GE(flushesBeforeCredits, 2);
    EXPECT_EQ(flushesOnReturn, 1);
    for (std::size_t i = creditsEnter; i < creditsExit; ++i) {
        EXPECT_NE(field(lines[i], "event"), "set") << lines[i];
    }
}

}  // namespace
