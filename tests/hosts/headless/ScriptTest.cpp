/*
 * Feeds script text to parseScript and checks what comes back, without running a game. A good
 * script gives a list of commands in source order, each with its kind, its line and its numbers or
 * text. A bad one makes the parser return false and fill in a ScriptError with the line, counted
 * from 1, and a message. Each case starts with an empty list and a new error, so nothing carries
 * over. The last test covers GameRunner::framesFor, which turns seconds into whole frames at 60 a
 * second.
 */
#include <gtest/gtest.h>

#include <climits>

#include "generated/Names.h"
#include "hosts/headless/Script.h"

namespace lantag::headless {
namespace {

using Kind = Command::Kind;

// The source has 21 lines, the first a comment and the second blank, and then one command a line.
// That gives 19 commands, with command i on line i + 3.
TEST(Script, ParsesEveryCommandWithItsArguments) {
    const std::string source =
        "# a comment line\n"
        "\n"
        "wait 1.5\n"
        "frames 3   # a trailing comment\n"
        "tap 160 240\n"
        "press 1 2\nmove 3 4\nrelease 5 6\n"
        "drag 10 20 30 40 0.5\n"
        "back\nconfirm\ndecline\n"
        "host-confirm Continue Play\n"
        "host-confirm \"Exit\"\n"
        "background\nforeground\n"
        "until-scene MainMenu\n"
        "until-scene CreditsScene 5\n"
        "dump\nstore\n"
        "shot menu.png\n";
    std::vector<Command> commands;
    ScriptError error;
    ASSERT_TRUE(parseScript(source, commands, error)) << error.line << ": " << error.message;
    ASSERT_EQ(commands.size(), 19u);
    EXPECT_EQ(commands[0].kind, Kind::Wait);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].numbers, std::vector<double>{1.5});
    // The trailing comment is cut off before arguments are counted, otherwise frames would have
    // too many.
    EXPECT_EQ(commands[1].numbers, std::vector<double>{3});
    EXPECT_EQ(commands[2].numbers, (std::vector<double>{160, 240}));
    EXPECT_EQ(commands[6].kind, Kind::Drag);
    EXPECT_EQ(commands[6].numbers, (std::vector<double>{10, 20, 30, 40, 0.5}));
    EXPECT_EQ(commands[10].kind, Kind::HostConfirm);
    // A title may have spaces without being quoted. Quotes around one, as in "Exit" below, are not
    // part of the text.
    EXPECT_EQ(commands[10].text, "Continue Play");
    EXPECT_EQ(commands[11].text, "Exit");
    EXPECT_EQ(commands[14].kind, Kind::UntilScene);
    EXPECT_EQ(commands[14].text, scenes::kMainMenu);
    // A time limit left out stays an empty list, so it can be told apart from one that was given.
    EXPECT_TRUE(commands[14].numbers.empty());
    EXPECT_EQ(commands[15].numbers, std::vector<double>{5});
    EXPECT_EQ(commands[18].kind, Kind::Shot);
    EXPECT_EQ(commands[18].text, "menu.png");
    EXPECT_EQ(commands[18].line, 21);
}

TEST(Script, ABadLineIsAnErrorWithItsLineNumber) {
    const struct {
        const char* source;
        int line;
        const char* says;
    } cases[] = {
        {"jump 1 2", 1, "unknown command \"jump\""},
        {"wait 1\n\n# fine so far\nwait", 4, "wait: expects 1 number, got 0"},
        {"wait soon", 1, "\"soon\" is not a number"},
        {"wait -1", 1, "must not be negative"},
        {"wait 1e999", 1, "is not a number"},
        {"wait nan", 1, "is not a number"},
        // More time than the frame counter holds is refused, not wrapped round to no wait.
        {"wait 40000000", 1, "wait: at most 10000000 seconds"},
        {"drag 1 2 3 4 40000000", 1, "drag: at most 10000000 seconds"},
        {"until-scene MainMenu 40000000", 1, "until-scene: at most 10000000 seconds"},
        {"frames 1.5", 1, "whole number"},
        {"tap 10", 1, "tap: expects 2 numbers, got 1"},
        {"tap 10 20 30", 1, "tap: expects 2 numbers, got 3"},
        {"tap 10 20x", 1, "\"20x\" is not a number"},
        {"drag 1 2 3 4", 1, "drag: expects 5 numbers"},
        {"back now", 1, "back: expects 0 numbers, got 1"},
        {"until-scene", 1, "needs a scene name"},
        {"until-scene MainMenu 1 2", 1, "at most one more"},
        {"until-scene MainMenu 0", 1, "must be positive"},
        {"host-confirm", 1, "needs a title"},
        {"host-confirm Assert error", 1, "no entry point belongs to \"Assert error\""},
        {"shot", 1, "needs a file name"},
        {"dump\nstore\nshot   # no name", 3, "needs a file name"},
        // Touches beyond any screen are refused where they are written.
        {"press 160 -3e9", 1, "press: -3000000000 is beyond the reach of a touch (-100000 to 100000)"},
        {"wait 1\ntap 100000.5 0", 2, "tap: 100000.5 is beyond the reach"},
        {"move 0 1e300", 1, "move: 1e+300 is beyond the reach"},
        {"release -100001 0", 1, "release: -100001 is beyond"},
        {"drag 0 0 0 200000 1", 1, "drag: 200000 is beyond"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFwait 1", 1, "unknown command"},  // only one mark is skipped
    };
    for (const auto& c : cases) {
        std::vector<Command> commands;
        ScriptError error;
        EXPECT_FALSE(parseScript(c.source, commands, error)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        // Only part of each message is compared, so the rest of its wording can change without
        // breaking a case.
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.source << " -> " << error.message;
    }
}

// Numbers too small are treated differently from numbers too large: 1e-400 becomes 0, while 1e999
// is refused in the test above. The limits of reach are themselves allowed, so 100000 passes and
// 100000.5 does not.
TEST(Script, EdgesOfTheInputThatStillParse) {
    const struct {
        const char* source;
        std::vector<double> numbers;
    } cases[] = {
        {"\xEF\xBB\xBFwait 1", {1}},                   // a byte order mark at the start
        {"wait 1e-400", {0}},                             // too small to hold: 0
        {"tap -1e-400 4.9e-324", {0, 0}},                 // subnormal: underflowed too
        {"tap 100000 -100000", {100000, -100000}},        // the edge of reach itself
        {"drag -100000 0 100000 0 1e-320", {-100000, 0, 100000, 0, 0}},
        {"\v\f\n \v\nwait\v1\f", {1}},                   // vertical tabs and form feeds are spaces
    };
    for (const auto& c : cases) {
        std::vector<Command> commands;
        ScriptError error;
        // Stops here on a parse failure, as the checks below index into the list.
        ASSERT_TRUE(parseScript(c.source, commands, error)) << c.source << ": " << error.message;
        ASSERT_EQ(commands.size(), 1u) << c.source;
        // The comparison is exact, so 4.9e-324 has to come back as 0 and not as the tiny value a
        // double could still hold. A negative zero would pass, since it compares equal to 0.
        EXPECT_EQ(commands[0].numbers, c.numbers) << c.source;
    }
}

TEST(Script, FramesForSecondsRoundToWholeFrames) {
    EXPECT_EQ(GameRunner::framesFor(1), 60);
    EXPECT_EQ(GameRunner::framesFor(1.5), 90);
    // 0.02 s is 1.2 frames and rounds to 1; 0.001 s is 0.06 of a frame and rounds to none.
    EXPECT_EQ(GameRunner::framesFor(0.02), 1);
    EXPECT_EQ(GameRunner::framesFor(0.001), 0);
    EXPECT_EQ(GameRunner::framesFor(0), 0);
    // Past what a frame count holds: the most there is, not a wrapped-round number.
    EXPECT_EQ(GameRunner::framesFor(1e12), INT_MAX);
}

}  // namespace
}  // namespace lantag::headless
