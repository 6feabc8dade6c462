// The scenes after a match as the headless driver plays them from stored values
// (scripts/*.script, each with its command line in its opening comment): the trace must tell
// the story, and the store at the end must hold what the next tournament starts from.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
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

/// A whole tournament with team 1, as a player who taps without looking would play it:
/// through the menu and team selection, then the same three taps over and over, a second
/// apart, for long enough to play five matches and come back to the menu. In a runner half
/// the taps send the runner out (to a tile between lines 1 and 2, then to the far side) and
/// home again; on a result screen the first one is the action button (next team, rematch or
/// continue all stand there), the other two hit nothing; the trophy screen takes any tap; on
/// the main menu at the end none of them is a button.
std::string tournamentScript() {
    std::string script =
        "until-scene MainMenu 30\n"
        "wait 2.5\n"
        "tap 160 182\n"  // play
        "until-scene SelectionScene 5\n"
        "wait 1.5\n"
        "tap 160 290\n"  // team 1's card
        "until-scene LoadingScene 3\n";
    constexpr int kRounds = 900;  // 2700 s; the tournament takes about 1900 s
    for (int i = 0; i < kRounds; ++i) script += "tap 120 145\nwait 1\ntap 120 414\nwait 1\ntap 100 10\nwait 1\n";
    return script + "store\n";
}

/// The values of every `set` of `key`, in order, with the line each was written on.
std::vector<std::pair<std::size_t, int>> writesOf(const ScriptRun& run, const std::string& key) {
    std::vector<std::pair<std::size_t, int>> out;
    const std::regex set("\"event\":\"set\",\"key\":\"" + key + "\",\"value\":(-?[0-9]+)");
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        std::smatch m;
        if (std::regex_search(run.lines[i], m, set)) out.emplace_back(i, std::stoi(m[1].str()));
    }
    return out;
}

/// The last value of `key` written before line `line` (0 when none was).
int valueBefore(const std::vector<std::pair<std::size_t, int>>& writes, std::size_t line) {
    int value = 0;
    for (const auto& [at, v] : writes) {
        if (at < line) value = v;
    }
    return value;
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

TEST(ResultScriptsTest, AWholeTournamentFromTheMainMenuToTheTrophyAndBack) {
    const ScriptRun run = runScript({"--script", "-"}, tournamentScript());
    ASSERT_EQ(run.status, headless::kExitDone) << run.errors;

    // The screens after each match: four results and the trophy, then the menu again.
    std::vector<std::string> after;
    std::vector<std::size_t> resultLines;
    const std::regex entry(
        "\"event\":\"scene\",\"name\":\"(ResultScene|FinalResultScene|MainMenu)\",\"phase\":\"enter\"");
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(run.lines[i], m, entry)) continue;
        after.push_back(m[1].str());
        if (m[1].str() != "MainMenu") resultLines.push_back(i);
    }
    ASSERT_EQ(after, (std::vector<std::string>{"MainMenu", "ResultScene", "ResultScene", "ResultScene", "ResultScene",
                                               "FinalResultScene", "MainMenu"}))
        << "the tapping player no longer wins every match at the first try: give the taps a new look";

    // Each match was won, against the next opponent in order, and its coins were credited.
    const auto playerScores = writesOf(run, "LantagPlayerScore");
    const auto computerScores = writesOf(run, "LantagComputerScore");
    const auto matchCoins = writesOf(run, "LantagGameTovikcoins");
    const auto opponents = writesOf(run, "LantagComputerSelect");
    int coins = 0;
    int best = 0;
    for (std::size_t match = 0; match < resultLines.size(); ++match) {
        const std::size_t line = resultLines[match];
        SCOPED_TRACE("match " + std::to_string(match + 1));
        EXPECT_GT(valueBefore(playerScores, line), valueBefore(computerScores, line));
        EXPECT_EQ(valueBefore(opponents, line), static_cast<int>(match) + 2);
        coins += valueBefore(matchCoins, line);
        best = std::max(best, valueBefore(playerScores, line));
    }
    EXPECT_EQ(run.count("\"message_box\""), 0);

    EXPECT_EQ(run.stored("LantagTovikCoins"), std::to_string(coins));
    EXPECT_EQ(run.stored("LantagHighScore"), std::to_string(best));
    EXPECT_EQ(run.stored("LantagWin"), "4");  // the trophy screen counts no win of its own
    EXPECT_EQ(run.stored("LantagLose"), "0");
    EXPECT_EQ(run.stored("LantagGamePlayed"), "1");
    EXPECT_EQ(run.stored("LantagGameTovikcoins"), "0");
    EXPECT_EQ(run.stored("LantagFromGame"), "false");
}

}  // namespace
}  // namespace lantag
