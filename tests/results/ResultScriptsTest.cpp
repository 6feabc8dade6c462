// The scenes after a match as the headless driver plays them from stored values
// (scripts/*.script, each with its command line in its opening comment): the trace must tell
// the story, and the store at the end must hold what the next tournament starts from.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/Driver.h"

namespace lantag {
namespace {

struct ScriptRun {
    int status = -1;
    std::vector<std::string> lines;
    std::string errors;

    /// "enter ResultScene", "exit ResultScene", ... in order.
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        const std::regex scene("\"event\":\"scene\",\"name\":\"([A-Za-z]+)\",\"phase\":\"(enter|exit)\"");
        for (const auto& line : lines) {
            std::smatch m;
            if (std::regex_search(line, m, scene)) out.push_back(m[2].str() + " " + m[1].str());
        }
        return out;
    }
    /// Lines with `text` in them.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines) n += line.find(text) != std::string::npos;
        return n;
    }
    /// A key's value in the last `store` event, as the trace writes it ("" when absent).
    std::string stored(const std::string& key) const {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->find("\"event\":\"store\"") == std::string::npos) continue;
            std::smatch m;
            const std::regex value("\"" + key + "\":([^,}]+)");
            return std::regex_search(*it, m, value) ? m[1].str() : "";
        }
        return "";
    }
};

ScriptRun runScript(std::vector<std::string> args, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    ScriptRun run;
    run.status = headless::runDriver(args, in, out, err);
    run.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

ScriptRun play(const std::string& script, std::vector<std::string> args) {
    args.insert(args.begin(), {"--script", std::string(LANTAG_RESULTS_SCRIPTS) + "/" + script});
    return runScript(args, "");
}

TEST(ResultScriptsTest, ALostThirdMatchIsReplayedForItsPrice) {
    const ScriptRun run = play("lost_match_continued.script",
                         {"--scene", "ResultScene", "--set", "LantagGamePlayed=3", "--set", "LantagPlayerScore=10",
                          "--set", "LantagComputerScore=20", "--set", "LantagGameTovikcoins=40", "--set",
                          "LantagTovikCoins=260", "--set", "LantagPlayerSelect=2", "--set", "LantagComputerSelect=4"});
    ASSERT_EQ(run.status, headless::kExitDone) << run.errors;
    EXPECT_EQ(run.count("\"title\":\"Continue Play\",\"text\":\"Continue the game for 300 tovikcoins?\""), 1);
    EXPECT_EQ(run.scenes(),
              (std::vector<std::string>{"enter ResultScene", "enter VersusScene", "exit ResultScene"}));
    EXPECT_EQ(run.stored("LantagTovikCoins"), "0");
    EXPECT_EQ(run.stored("LantagLose"), "1");
    EXPECT_EQ(run.stored("LantagGamePlayed"), "3");
    EXPECT_EQ(run.stored("LantagComputerSelect"), "4");
}

TEST(ResultScriptsTest, QuittingAWonMatchReturnsToTheMenuOnce) {
    const ScriptRun run = play("result_quit_to_menu.script",
                         {"--scene", "ResultScene", "--set", "LantagFromGame=true", "--set", "LantagGamePlayed=2",
                          "--set", "LantagPlayerScore=40", "--set", "LantagComputerScore=28", "--set",
                          "LantagGameTovikcoins=15"});
    ASSERT_EQ(run.status, headless::kExitDone) << run.errors;
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"enter ResultScene", "exit ResultScene", "enter LoadingScene",
                                                      "exit LoadingScene", "enter MainMenu"}));
    EXPECT_EQ(run.count("\"file\":\"button.mp3\""), 1);
    EXPECT_EQ(run.stored("LantagTovikCoins"), "15");
    EXPECT_EQ(run.stored("LantagWin"), "1");
    EXPECT_EQ(run.stored("LantagHighScore"), "40");
    EXPECT_EQ(run.stored("LantagGamePlayed"), "1");
    EXPECT_EQ(run.stored("LantagGameTovikcoins"), "0");
}

TEST(ResultScriptsTest, TheTrophyScreenLeadsBackToTheMenuWithTheTournamentReset) {
    const ScriptRun run = play("trophy_to_menu.script",
                         {"--scene", "FinalResultScene", "--set", "LantagFromGame=true", "--set",
                          "LantagGamePlayed=5", "--set", "LantagPlayerSelect=1", "--set", "LantagComputerSelect=6",
                          "--set", "LantagPlayerScore=74", "--set", "LantagComputerScore=60", "--set",
                          "LantagGameTovikcoins=30", "--set", "LantagTovikCoins=1200", "--set", "LantagHighScore=50"});
    ASSERT_EQ(run.status, headless::kExitDone) << run.errors;
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"enter FinalResultScene", "exit FinalResultScene",
                                                      "enter LoadingScene", "exit LoadingScene", "enter MainMenu"}));
    EXPECT_EQ(run.stored("LantagTovikCoins"), "1230");
    EXPECT_EQ(run.stored("LantagHighScore"), "74");
    EXPECT_EQ(run.stored("LantagGamePlayed"), "1");
    EXPECT_EQ(run.stored("LantagGameTovikcoins"), "0");
    EXPECT_EQ(run.stored("LantagFromGame"), "false");
}

}  // namespace
}  // namespace lantag
