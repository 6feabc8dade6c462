// The scenes after a match as the headless driver plays them: from stored values
// (scripts/*.script, each with its command line in its opening comment), from the main menu
// through a first match played by taps, and a whole tournament played by the driver's bot.
// The trace must tell the story, and the store at the end must hold what the next tournament
// starts from.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "generated/Names.h"
#include "hosts/headless/Driver.h"
#include "tests/support/SceneSteps.h"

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

/// From start-up: team 1 chosen on the menu's team selection, its first match played by a
/// player who taps without looking (the runner sent to the far side and home again, a second
/// apart; the taps hit no button of the screens between), then, whatever the outcome, quit from
/// the result screen back to the menu.
std::string firstMatchScript() {
    std::string script = test::untilScene(scenes::kMainMenu, "30") +
                         "wait 2.5\n"
                         "tap 160 182\n" +  // play
                         test::untilScene(scenes::kSelectionScene, "5") +
                         "wait 1.5\n"
                         "tap 160 290\n" +  // team 1's card
                         test::untilScene(scenes::kVersusScene, "15");
    constexpr int kRounds = 450;  // 900 s of taps; a match takes about 430 s
    for (int i = 0; i < kRounds; ++i) script += "tap 120 414\nwait 1\ntap 96 8\nwait 1\n";
    return script + test::untilScene(scenes::kResultScene, "1") +
           "wait 1.6\n"
           "tap 160 102\n" +  // quit
           test::untilScene(scenes::kMainMenu, "7") + "store\n";
}

/// The value of the last write of `key` before line `line` of the trace, as the trace writes
/// it ("" when none was).
std::string writtenBefore(const ScriptRun& run, const std::string& key, std::size_t line) {
    const std::regex set("\"event\":\"set\",\"key\":\"" + key + "\",\"value\":([^,}]+)");
    std::string value;
    for (std::size_t i = 0; i < line && i < run.lines.size(); ++i) {
        std::smatch m;
        if (std::regex_search(run.lines[i], m, set)) value = m[1].str();
    }
    return value;
}
int valueBefore(const ScriptRun& run, const std::string& key, std::size_t line) {
    const std::string value = writtenBefore(run, key, line);
    return value.empty() ? 0 : std::stoi(value);
}
/// The value of the first write of `key` after line `line` (-1 when none follows).
int firstWrittenAfter(const ScriptRun& run, const std::string& key, std::size_t line) {
    const std::regex set("\"event\":\"set\",\"key\":\"" + key + "\",\"value\":(-?[0-9]+)");
    for (std::size_t i = line + 1; i < run.lines.size(); ++i) {
        std::smatch m;
        if (std::regex_search(run.lines[i], m, set)) return std::stoi(m[1].str());
    }
    return -1;
}

/// The lines on which a scene of class `name` had its entry.
std::vector<std::size_t> entriesOf(const ScriptRun& run, const std::string& name) {
    std::vector<std::size_t> out;
    const std::string entry = "\"event\":\"scene\",\"name\":\"" + name + "\",\"phase\":\"enter\"";
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        if (run.lines[i].find(entry) != std::string::npos) out.push_back(i);
    }
    return out;
}

TEST(ResultScriptsTest, AFirstMatchFromTheMainMenuEndsOnItsResultAndQuitsToTheMenu) {
    const ScriptRun run = runScript({"--script", "-"}, firstMatchScript());
    ASSERT_EQ(run.status, headless::kExitDone) << run.errors;

    std::vector<std::string> route;  // the scenes entered, each once however often in a row
    std::size_t resultLine = 0;
    const std::regex entry("\"event\":\"scene\",\"name\":\"([A-Za-z]+)\",\"phase\":\"enter\"");
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(run.lines[i], m, entry)) continue;
        const std::string name = m[1].str();
        if (name == scenes::kRunnerScene || name == scenes::kTaggerScene) {
            if (route.empty() || route.back() != "match") route.push_back("match");
            continue;
        }
        route.push_back(name);
        if (name == scenes::kResultScene) resultLine = i;
    }
    EXPECT_EQ(route, (std::vector<std::string>{scenes::kTovikLoader, scenes::kOFLoader, scenes::kMainMenu, scenes::kSelectionScene, scenes::kLoadingScene,
                                               scenes::kVersusScene, "match", scenes::kResultScene, scenes::kLoadingScene, scenes::kMainMenu}));
    ASSERT_GT(resultLine, 0u);

    // The result credited the match's coins once and counted the outcome; the menu put the
    // tournament back at its first match.
    const int player = valueBefore(run, "LantagPlayerScore", resultLine);
    const int computer = valueBefore(run, "LantagComputerScore", resultLine);
    EXPECT_EQ(run.stored("LantagTovikCoins"), std::to_string(valueBefore(run, "LantagGameTovikcoins", resultLine)));
    EXPECT_EQ(run.stored("LantagWin"), player > computer ? "1" : "0");
    EXPECT_EQ(run.stored("LantagLose"), player < computer ? "1" : "0");
    EXPECT_EQ(run.stored("LantagHighScore"), std::to_string(player));
    EXPECT_EQ(run.stored("LantagGamePlayed"), "1");
    EXPECT_EQ(run.stored("LantagGameTovikcoins"), "0");
    EXPECT_EQ(run.stored("LantagFromGame"), "false");
    EXPECT_EQ(run.count("\"message_box\""), 0);
}

TEST(ResultScriptsTest, ALostThirdMatchIsReplayedForItsPrice) {
    const ScriptRun run = play("lost_match_continued.script",
                         {"--scene", scenes::kResultScene, "--set", "LantagGamePlayed=3", "--set", "LantagPlayerScore=10",
                          "--set", "LantagComputerScore=20", "--set", "LantagGameTovikcoins=40", "--set",
                          "LantagTovikCoins=260", "--set", "LantagPlayerSelect=2", "--set", "LantagComputerSelect=4"});
    ASSERT_EQ(run.status, headless::kExitDone) << run.errors;
    EXPECT_EQ(run.count("\"title\":\"Continue Play\",\"text\":\"Continue the game for 300 tovikcoins?\""), 1);
    EXPECT_EQ(run.scenes(),
              (std::vector<std::string>{test::entered(scenes::kResultScene), test::entered(scenes::kVersusScene),
                                        test::left(scenes::kResultScene)}));
    EXPECT_EQ(run.stored("LantagTovikCoins"), "0");
    EXPECT_EQ(run.stored("LantagLose"), "1");
    EXPECT_EQ(run.stored("LantagGamePlayed"), "3");
    EXPECT_EQ(run.stored("LantagComputerSelect"), "4");
}

TEST(ResultScriptsTest, QuittingAWonMatchReturnsToTheMenuOnce) {
    const ScriptRun run = play("result_quit_to_menu.script",
                         {"--scene", scenes::kResultScene, "--set", "LantagFromGame=true", "--set", "LantagGamePlayed=2",
                          "--set", "LantagPlayerScore=40", "--set", "LantagComputerScore=28", "--set",
                          "LantagGameTovikcoins=15"});
    ASSERT_EQ(run.status, headless::kExitDone) << run.errors;
    EXPECT_EQ(run.scenes(),
              (std::vector<std::string>{test::entered(scenes::kResultScene), test::left(scenes::kResultScene),
                                        test::entered(scenes::kLoadingScene), test::left(scenes::kLoadingScene),
                                        test::entered(scenes::kMainMenu)}));
    EXPECT_EQ(run.count(std::string("\"file\":\"") + assets::sounds::kButton + "\""), 1);
    EXPECT_EQ(run.stored("LantagTovikCoins"), "15");
    EXPECT_EQ(run.stored("LantagWin"), "1");
    EXPECT_EQ(run.stored("LantagHighScore"), "40");
    EXPECT_EQ(run.stored("LantagGamePlayed"), "1");
    EXPECT_EQ(run.stored("LantagGameTovikcoins"), "0");
}

TEST(ResultScriptsTest, TheTrophyScreenLeadsBackToTheMenuWithTheTournamentReset) {
    const ScriptRun run = play("trophy_to_menu.script",
                         {"--scene", scenes::kFinalResultScene, "--set", "LantagFromGame=true", "--set",
                          "LantagGamePlayed=5", "--set", "LantagPlayerSelect=1", "--set", "LantagComputerSelect=6",
                          "--set", "LantagPlayerScore=74", "--set", "LantagComputerScore=60", "--set",
                          "LantagGameTovikcoins=30", "--set", "LantagTovikCoins=1200", "--set", "LantagHighScore=50"});
    ASSERT_EQ(run.status, headless::kExitDone) << run.errors;
    EXPECT_EQ(run.scenes(),
              (std::vector<std::string>{test::entered(scenes::kFinalResultScene), test::left(scenes::kFinalResultScene),
                                        test::entered(scenes::kLoadingScene), test::left(scenes::kLoadingScene),
                                        test::entered(scenes::kMainMenu)}));
    EXPECT_EQ(run.stored("LantagTovikCoins"), "1230");
    EXPECT_EQ(run.stored("LantagHighScore"), "74");
    EXPECT_EQ(run.stored("LantagGamePlayed"), "1");
    EXPECT_EQ(run.stored("LantagGameTovikcoins"), "0");
    EXPECT_EQ(run.stored("LantagFromGame"), "false");
}

TEST(ResultScriptsTest, AWholeTournamentPlayedByTheDriversBotEndsOnTheTrophyWithTheStoreInOrder) {
    // A grant of coins, so that a lost match is paid for and played again rather than quit.
    constexpr int kGrant = 1000000;
    const ScriptRun run = runScript(
        {"--autoplay", "--seed", "1", "--set", "LantagTovikCoins=" + std::to_string(kGrant), "--seconds", "20000"}, "");
    ASSERT_EQ(run.status, headless::kExitDone) << run.errors;

    const std::vector<std::size_t> results = entriesOf(run, scenes::kResultScene);
    const std::vector<std::size_t> trophies = entriesOf(run, scenes::kFinalResultScene);
    ASSERT_EQ(trophies.size(), 1u) << "the tournament was not won";
    const std::vector<std::size_t> menus = entriesOf(run, scenes::kMainMenu);
    ASSERT_FALSE(menus.empty());
    EXPECT_GT(menus.back(), trophies.front());  // back on the menu after the trophy

    // Every screen after a match credits that match's coins as it is entered (a continue's
    // payment is the only other change of the balance).
    std::vector<std::size_t> afterMatch = results;
    afterMatch.push_back(trophies.front());
    int wins = 0, losses = 0, best = 0;
    for (const std::size_t line : afterMatch) {
        const int balance = valueBefore(run, "LantagTovikCoins", line);
        const int coins = valueBefore(run, "LantagGameTovikcoins", line);
        const int player = valueBefore(run, "LantagPlayerScore", line);
        const int computer = valueBefore(run, "LantagComputerScore", line);
        EXPECT_EQ(firstWrittenAfter(run, "LantagTovikCoins", line), balance + coins) << run.lines[line];
        if (line != trophies.front()) {
            wins += player > computer;
            losses += player < computer;
        }
        best = std::max(best, player);
    }
    EXPECT_EQ(wins, 4);  // the fifth win leads to the trophy, which counts none
    const std::size_t end = run.lines.size();
    EXPECT_EQ(valueBefore(run, "LantagWin", end), wins);
    EXPECT_EQ(valueBefore(run, "LantagLose", end), losses);
    EXPECT_EQ(valueBefore(run, "LantagHighScore", end), best);
    EXPECT_EQ(valueBefore(run, "LantagGamePlayed", end), 1);
    EXPECT_EQ(valueBefore(run, "LantagGameTovikcoins", end), 0);
    EXPECT_EQ(writtenBefore(run, "LantagFromGame", end), "false");
}

}  // namespace
}  // namespace lantag
