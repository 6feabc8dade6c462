// The driver's command line, exit statuses and trace, run in this process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "generated/Names.h"
#include "tests/support/SceneSteps.h"
#include "tests/hosts/headless/HeadlessRun.h"

namespace lantag::headless {
namespace {

using runs::HeadlessRun;
using runs::runHeadless;

/// A folder removed with everything in it at the end of the test.
class TempDir {
public:
    // mkdtemp writes the chosen name over the X's, so it needs a buffer of its own that can be
    // changed, not a string literal.
    TempDir() {
        std::string pattern = "/tmp/lantag-headless-test-XXXXXX";
        path_ = mkdtemp(pattern.data());
    }
    // Runs also when an ASSERT leaves the test early. The quotes keep the path one word for the
    // shell. A failure is reported with ADD_FAILURE because the ASSERT macros return from their
    // function, which a destructor does not allow.
    ~TempDir() {
        const std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << path_;
    }
    // Only joins the names: nothing is created, so a test can also use it for a path that must not
    // exist yet.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Binary mode keeps the bytes of a PNG as they are. A file that cannot be opened reads as an empty
// string, with no error of its own.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A refused command line leaves three marks, checked for each row: its own exit status, a reason
// on standard error and an empty trace, without even an "end" event. Each row gives only a part of
// the message, so the wording around it may change.
TEST(Driver, ABadCommandLineExitsWithTwoAndSaysWhy) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--seed"}, "--seed: needs a value"},
        {{"--seed", "twelve"}, "is not a whole number"},
        {{"--seconds", "-3"}, "is not a number of seconds"},
        {{"--set", "=5"}, "expected KEY=VALUE"},
        {{"--set", "NoValueSign"}, "expected KEY=VALUE"},
        {{"--scene", "NoSuchScene"}, "no scene class \"NoSuchScene\""},
        {{"--script", "/nonexistent/script.txt"}, "cannot read"},
        {{"--trace", "/nonexistent/folder/trace.jsonl"}, "cannot write"},
        {{"--autoplay", "--script", "-"}, "takes no --script"},
    };
    for (const auto& c : cases) {
        const HeadlessRun run = runHeadless(c.args);
        EXPECT_EQ(run.status, kExitBadCommandLine) << c.args[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args[0] << ": " << run.err;
        EXPECT_TRUE(run.trace.empty()) << c.args[0];
    }
    // The unknown scene's message lists the scenes there are.
    EXPECT_NE(runHeadless({"--scene", "Nope"}).err.find(scenes::kCreditsScene), std::string::npos);
}

// The bad line is the second, yet the run ends at frame 0 with the first line's wait unplayed: the
// whole script is read before any of it runs. Unlike a bad command line, this does leave a trace,
// of exactly an error and an end.
TEST(Driver, ABadScriptLineFailsTheRunBeforeAnythingPlays) {
    const HeadlessRun run = runHeadless({}, "wait 1\ntap 10\n");
    EXPECT_EQ(run.status, kExitScriptFailed);
    const auto lines = run.lines();
    ASSERT_EQ(lines.size(), 2u) << run.trace;
    EXPECT_EQ(lines[0], R"({"t":0,"frame":0,"event":"error","message":"tap: expects 2 numbers, got 1","line":2})");
    EXPECT_EQ(lines[1], R"({"t":0,"frame":0,"event":"end","reason":"error","frames":0})");
}

TEST(Driver, AFailingCommandStopsTheRunWithItsLine) {
    const struct {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"wait 0.5\nconfirm\nwait 5\n", 2, "confirm: no message box is open"},
        {"decline\n", 1, "decline: no message box is open"},
        {"release 1 1\n", 1, "release: no touch is down"},
        {"press 1 1\npress 2 2\n", 2, "press: the touch is already down"},
        {"foreground\n", 1, "not in the background"},
        {"background\nbackground\n", 2, "already in the background"},
        {"until-scene NoSuchScene 0.5\n", 1, "until-scene: no NoSuchScene within 0.5 s"},
        {"shot ../outside.png\n", 1, "inside the shots folder"},
    };
    for (const auto& c : cases) {
        const HeadlessRun run = runHeadless({"--scene", scenes::kCreditsScene}, c.script);
        EXPECT_EQ(run.status, kExitScriptFailed) << c.script;
        const auto errors = run.events("error");
        // Exactly one error shows that nothing after the failing command was tried. The check has
        // to be fatal because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.script << run.trace;
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        // The closing brace is part of the search: without it, "line":1 would also be found in
        // "line":12.
        EXPECT_NE(errors[0].find("\"line\":" + std::to_string(c.line) + "}"), std::string::npos) << errors[0];
        EXPECT_NE(run.lines().back().find(R"("event":"end","reason":"error")"), std::string::npos);
    }
}

TEST(Driver, TheSameSeedScriptAndStoreGiveTheSameTraceByteForByte) {
    // The tap has to open the credits page, because the script then waits for that scene. The dump
    // and store commands put the node tree and the stored values into the trace, so the comparison
    // covers them as well as the events.
    const std::string script = test::untilScene(scenes::kMainMenu, "30") + "wait 2\ntap 200 90\n" +
                               test::untilScene(scenes::kCreditsScene, "5") + "wait 1\ndump\nback\n" +
                               test::untilScene(scenes::kMainMenu, "5") + "store\n";
    const HeadlessRun first = runHeadless({"--seed", "7"}, script);
    const HeadlessRun second = runHeadless({"--seed", "7"}, script);
    // Two runs that fail in the same way would also have equal traces, so the first must have
    // finished, and with enough lines to make the comparison worth something.
    ASSERT_EQ(first.status, kExitDone) << first.trace;
    EXPECT_GT(first.lines().size(), 50u);
    EXPECT_EQ(first.trace, second.trace);
    // The versus intro tosses a coin with the random source: the same there too.
    const std::string versus = "wait 6\nstore\n";
    const HeadlessRun a = runHeadless({"--scene", scenes::kVersusScene, "--seed", "3"}, versus);
    const HeadlessRun b = runHeadless({"--scene", scenes::kVersusScene, "--seed", "3"}, versus);
    EXPECT_EQ(a.status, kExitDone) << a.trace;
    EXPECT_EQ(a.trace, b.trace);
}

// Every line of one run must match the pattern for its event, and nearly every pattern must be
// used by some line. A new kind of event in this run, or a new field in an event, needs a change
// in the table.
TEST(Driver, EveryEventHasItsShape) {
    // An optional minus, digits and an optional fraction. A number written with an exponent, such
    // as 1e-05, does not match and fails the test.
    const std::string number = "-?[0-9]+(\\.[0-9]+)?";
    const std::string head = "^\\{\"t\":" + number + ",\"frame\":[0-9]+,\"event\":";
    // A quoted string whose characters are either plain or a backslash with the character after
    // it, so an escaped quote inside does not end the match early.
    const std::string text = "\"([^\"\\\\]|\\\\.)*\"";
    // Adds the common start and the closing brace, so a field added after the listed ones breaks
    // the match.
    const auto shape = [&](const std::string& rest) { return std::regex(head + rest + "\\}$"); };
    // The raw strings use the delimiter re because the patterns contain a parenthesis followed by
    // a quote, as after (enter|exit), which would end a plain raw string.
    const std::vector<std::pair<std::string, std::regex>> shapes = {
        {"scene", shape(R"re("scene","name":"[A-Za-z]+","phase":"(enter|exit)")re")},
        {"sound", shape(R"re("sound","file":)re" + text)},
        {"music", shape(R"re("music","file":)re" + text + R"re(,"loop":(true|false))re")},
        {"music_stop", shape(R"re("music_stop")re")},
        {"host", shape(R"re("host","call":"(displayAds|hideAds|showIntersitial|playVideoAd)")re")},
        {"message_box", shape(R"re("message_box","title":)re" + text + R"re(,"text":)re" + text)},
        {"set", shape(R"re("set","key":)re" + text + R"re(,"value":()re" + number + "|true|false|" + text + ")")},
        {"flush", shape(R"re("flush")re")},
        {"store", shape(R"re("store","values":\{.*\})re")},
        {"tree", shape(R"re("tree","root":\{"kind":"Scene",.*\})re")},
        {"dropped", shape(R"re("dropped","input":"(tap|back|press|move|release)")re")},
        {"end", shape(R"re("end","reason":"(script|seconds|ended|error)","frames":[0-9]+)re")},
    };
    // Written to bring out as many kinds of event as possible: dump gives the tree, store the
    // values, back opens the message box, the tap under it is dropped, and confirm answers the
    // box.
    const std::string script = test::untilScene(scenes::kMainMenu, "30") + "wait 2\ndump\nstore\nback\ntap 1 1\nconfirm\n";
    const HeadlessRun run = runHeadless({}, script);
    EXPECT_EQ(run.status, kExitDone) << run.trace;
    for (const auto& line : run.lines()) {
        bool known = false;
        for (const auto& [name, shape] : shapes) {
            // The closing quote in the search keeps "music" from matching a "music_stop" line.
            if (line.find("\"event\":\"" + name + "\"") == std::string::npos) continue;
            known = true;
            EXPECT_TRUE(std::regex_match(line, shape)) << line;
        }
        // Warnings and errors have no entry in the table, so one of them in this run fails here.
        EXPECT_TRUE(known) << "an event of no known shape: " << line;
    }
    // Without this loop, a pattern whose event did not occur would pass untested.
    for (const auto& [name, shape] : shapes) {
        if (name == "music_stop") continue;  // the menu starts its music without stopping any
        EXPECT_FALSE(run.events(name).empty()) << "no " << name << " event in this run";
    }
}

TEST(Driver, ANodeObjectHasEveryField) {
    const HeadlessRun run = runHeadless({"--scene", scenes::kCreditsScene}, "wait 2\ndump\n");
    ASSERT_EQ(run.status, kExitDone) << run.trace;
    const auto trees = run.events("tree");
    ASSERT_EQ(trees.size(), 1u);
    // The fields are searched for as one run of text, so their order and the way numbers are
    // written (1, not 1.0) are checked along with their values.
    EXPECT_NE(trees[0].find(R"("root":{"kind":"Scene","tag":-1,"x":0,"y":0,"z":0,"scale":[1,1],"rotation":0,)"
                            R"("opacity":255,"visible":true,"flipX":false,"anchor":[0,0],"size":[320,480],)"
                            R"("children":[{"kind":"CreditsScene",)"),
              std::string::npos)
        << trees[0];
    // The background picture, and a sprite frame with its tint.
    EXPECT_NE(trees[0].find(R"("x":160,"y":240,"z":0,"scale":[1,1],"rotation":0,"opacity":255,"visible":true,)"
                            R"("flipX":false,"anchor":[0.5,0.5],"size":[320,480],"file":")" + std::string(assets::kBackgroundPicture) +
                            R"(","color":[255,255,255],)"
                            R"("children":[])"),
              std::string::npos)
        << trees[0];
    // The quote after the colon tells a node's sprite frame, which is a name, from the frame
    // number that every trace line carries.
    EXPECT_TRUE(run.has(std::string(R"("frame":")") + assets::kCreditsTitle + "\""));
    EXPECT_TRUE(run.has(R"("kind":"MenuItem")"));
}

TEST(Driver, StoreDumpsEveryKeyWithItsType) {
    TempDir dir;
    const std::string storeFile = dir.file("store.sqlite");
    // --set states no type. The dump must show 1234 and -5 as bare numbers, true as a bare word
    // and "Pata 7" in quotes.
    const HeadlessRun first = runHeadless({"--store", storeFile, "--scene", scenes::kCreditsScene, "--set", "LantagTovikCoins=1234",
                                   "--set", "Nickname=Pata 7", "--set", "LantagTeam3Unlock=true", "--set",
                                   "Negative=-5"},
                                  "store\n");
    ASSERT_EQ(first.status, kExitDone) << first.err;
    const auto dumps = first.events("store");
    ASSERT_EQ(dumps.size(), 1u);
    // The last two entries are not on the command line: they are launch values, which the dump
    // must include too.
    for (const char* entry : {R"("LantagTovikCoins":1234)", R"("Nickname":"Pata 7")", R"("LantagTeam3Unlock":true)",
                              R"("Negative":-5)", R"("LantagYAxis":30)", R"("LantagOFConnect":false)"}) {
        EXPECT_NE(dumps[0].find(entry), std::string::npos) << entry << " in " << dumps[0];
    }
    // --set comes after the launch values and their flush, and before the first scene enters.
    const auto lines = first.lines();
    // Index 0 doubles as "not found yet". If the coins or the scene are missing, one of the two
    // order checks below compares with 0 and fails, since no index is less than 0.
    std::size_t coins = 0, enter = 0, lastLaunchFlush = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(R"("key":"LantagTovikCoins")") != std::string::npos) coins = i;
        // Only the first scene event counts, hence the test of enter. In the same way, the next
        // line stops taking flushes once the coins are seen, which leaves the last flush before
        // them.
        if (lines[i].find(R"("event":"scene")") != std::string::npos && !enter) enter = i;
        if (lines[i].find(R"("event":"flush")") != std::string::npos && !coins) lastLaunchFlush = i;
    }
    EXPECT_LT(lastLaunchFlush, coins);
    EXPECT_LT(coins, enter);
    EXPECT_NE(lines[enter - 1].find(R"("event":"flush")"), std::string::npos) << "--set flushes";

    // The file keeps what was flushed: the next run on it finds the balance.
    const HeadlessRun second = runHeadless({"--store", storeFile, "--scene", scenes::kCreditsScene}, "store\n");
    // This run has no --set, so 1234 can only come from the file. It also shows that the launch
    // values do not overwrite a balance already stored.
    EXPECT_NE(second.events("store").at(0).find(R"("LantagTovikCoins":1234)"), std::string::npos);
}

// Five inputs come while the first box is open: tap, back, press, move and release. All five are
// dropped, and the indexes 0, 1 and 4 below follow that order.
TEST(Driver, WhileAMessageBoxIsOpenTouchesAndBackAreDropped) {
    // The main menu asks before the application closes: back opens the "Exit" box.
    const HeadlessRun run = runHeadless({"--scene", scenes::kMainMenu},
                                "wait 3\nback\ntap 160 182\nback\npress 10 10\nmove 20 20\nrelease 20 20\n"
                                "decline\nstore\nback\nconfirm\nwait 5\n");
    EXPECT_EQ(run.status, kExitDone) << run.trace;
    const auto boxes = run.events("message_box");
    // The script says back three times but only two boxes open: the second back falls while the
    // first box is open and is dropped. The third works because decline has closed that box.
    ASSERT_EQ(boxes.size(), 2u) << run.trace;
    EXPECT_NE(boxes[0].find(R"("title":"Exit","text":"Do you really want to exit ?")"), std::string::npos);
    const auto dropped = run.events("dropped");
    ASSERT_EQ(dropped.size(), 5u) << run.trace;
    EXPECT_NE(dropped[0].find(R"("input":"tap")"), std::string::npos);
    EXPECT_NE(dropped[1].find(R"("input":"back")"), std::string::npos);
    EXPECT_NE(dropped[4].find(R"("input":"release")"), std::string::npos);
    // The tap on the play button never reached the game.
    EXPECT_FALSE(run.has(std::string("\"") + scenes::kSelectionScene + "\""));
    // Confirming the second box ends the game: the run ends there.
    EXPECT_NE(run.lines().back().find(R"("event":"end","reason":"ended")"), std::string::npos) << run.lines().back();
}

// No message box is opened first: host-confirm goes straight to the entry point, with the rest of
// its line, space included, as the title.
TEST(Driver, HostConfirmCallsTheEntryPointAtOnce) {
    const HeadlessRun run = runHeadless({"--scene", scenes::kCreditsScene}, "wait 0.5\nhost-confirm Unlock Team\n");
    EXPECT_EQ(run.status, kExitDone) << run.trace;
    const auto lines = run.lines();
    // Keeps size() - 3 below from wrapping round, as the index is unsigned. The last line is the
    // end event, so the set and the flush are the two before it.
    ASSERT_GE(lines.size(), 3u);
    // The entry point writes the flag and flushes between frames, in the frame the command came.
    EXPECT_NE(lines[lines.size() - 3].find(R"("frame":30,"event":"set","key":"LantagUnlockTap","value":true)"),
              std::string::npos)
        << run.trace;
    EXPECT_NE(lines[lines.size() - 2].find(R"("frame":30,"event":"flush")"), std::string::npos);
}

// Game time advances by 60 frames a second, so 2 seconds give frame 120 whatever the speed of the
// machine. Reaching the limit is a normal end, with the same exit status as a finished script.
TEST(Driver, SecondsStopTheRunInGameTime) {
    const HeadlessRun alone = runHeadless({"--scene", scenes::kCreditsScene, "--seconds", "2"});
    EXPECT_EQ(alone.status, kExitDone);
    EXPECT_EQ(alone.lines().back(), R"({"t":2,"frame":120,"event":"end","reason":"seconds","frames":120})");
    // The limit comes during the wait of 5 seconds, so the store command after it never runs.
    const HeadlessRun cut = runHeadless({"--scene", scenes::kCreditsScene, "--seconds", "1"}, "wait 5\nstore\n");
    EXPECT_EQ(cut.status, kExitDone);
    EXPECT_TRUE(cut.events("store").empty());
    EXPECT_EQ(cut.lines().back(), R"({"t":1,"frame":60,"event":"end","reason":"seconds","frames":60})");
    // No time at all is a limit too, not "no limit": nothing of the script plays.
    for (const char* none : {"0", "0.001"}) {
        // 0.001 seconds is 0.06 of a frame, which comes out as no frame at all, so both limits
        // must end the run at frame 0.
        const HeadlessRun zero = runHeadless({"--scene", scenes::kCreditsScene, "--seconds", none}, "wait 2\nstore\n");
        EXPECT_EQ(zero.status, kExitDone) << none;
        EXPECT_TRUE(zero.events("store").empty()) << none;
        EXPECT_EQ(zero.lines().back(), R"({"t":0,"frame":0,"event":"end","reason":"seconds","frames":0})") << none;
    }
}

// The run goes on from the defaults, and since nothing it flushed could be kept, its end says
// so: an error in the trace, the reason on standard error, exit status 1.
TEST(Driver, AStoreThatCannotBeOpenedIsTracedAndTheRunGoesOnFromTheDefaultsButFails) {
    // The engine says so while it is being made, before the first frame: that is traced too.
    const HeadlessRun run = runHeadless({"--store", "/nonexistent/folder/store.sqlite", "--scene", scenes::kCreditsScene},
                                        "wait 0.5\nstore\n");
    // The script itself succeeds here. The status comes from the state that could not be saved,
    // and shares its value with a failed script.
    EXPECT_EQ(run.status, kExitScriptFailed) << run.trace << run.err;
    EXPECT_NE(run.err.find("the game's state could not be saved: "), std::string::npos) << run.err;
    ASSERT_EQ(run.events("error").size(), 1u) << run.trace;
    EXPECT_NE(run.events("error")[0].find("could not be saved"), std::string::npos);
    EXPECT_NE(run.lines().back().find(R"("event":"end")"), std::string::npos);
    ASSERT_FALSE(run.lines().empty());
    // The warning must be the very first line, ahead of any scene. The search stops after "cannot
    // open", so the rest of the message is left free.
    EXPECT_NE(run.lines().front().find(R"("t":0,"frame":0,"event":"warning","message":"store: cannot open)"),
              std::string::npos)
        << run.lines().front();
    // The store still takes and returns values during the run, although there is no file behind
    // it.
    EXPECT_NE(run.events("store").at(0).find(R"("LantagGamePlayed":1)"), std::string::npos);
}

TEST(Driver, ARunThatDrawsAndOneThatDoesNotSeeTheSameGame) {
    // Without drawing, pictures keep only their sizes and none is decoded twice; nothing the
    // game or the bot sees may change with that.
    const std::vector<std::string> args = {"--autoplay", "--seed", "2", "--seconds", "30"};
    const HeadlessRun undrawn = runHeadless(args);
    // A copy of the same arguments plus --draw, so that drawing is the only difference between the
    // runs.
    std::vector<std::string> drawing = args;
    drawing.push_back("--draw");
    const HeadlessRun drawn = runHeadless(drawing);
    // Both must have finished: two runs stopped by the same error could agree without proving
    // anything.
    ASSERT_EQ(undrawn.status, kExitDone) << undrawn.err;
    ASSERT_EQ(drawn.status, kExitDone) << drawn.err;
    EXPECT_GE(undrawn.events("scene").size(), 8u);  // the splash, the menu, the team selection
    EXPECT_EQ(undrawn.trace, drawn.trace);
}

TEST(Driver, ShotSavesAPictureOfTheScreenAndStatsAreWritten) {
    TempDir dir;
    const HeadlessRun run = runHeadless(
        {"--scene", scenes::kCreditsScene, "--draw", "--shots", dir.path(), "--stats", dir.file("stats.json")},
        "wait 2\nshot credits.png\n");
    ASSERT_EQ(run.status, kExitDone) << run.trace << run.err;
    EXPECT_EQ(run.events("shot").size(), 1u);
    // The trace gives the name as the script wrote it, without the temporary folder, whose name
    // changes from run to run.
    EXPECT_TRUE(run.has(R"("event":"shot","file":"credits.png")"));
    const std::string png = readFile(dir.file("credits.png"));
    // A PNG starts with an 8-byte signature, then 8 bytes of chunk length and type, then the width
    // and height at 4 bytes each. Reading the height at 20 therefore needs 24 bytes.
    ASSERT_GT(png.size(), 24u);
    // Starts at 1 because the signature's first byte is not a letter.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores its numbers with the highest byte first. The casts matter where char is signed:
    // the height 480 is stored as 0, 0, 1, 224, and 224 would otherwise turn negative and spoil
    // the sum 256 + 224.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 320);
    EXPECT_EQ(be32(20), 480);
    const std::string stats = readFile(dir.file("stats.json"));
    // Only the frame count is fixed: the script's 2 seconds at 60 frames each. The pattern is
    // anchored at both ends, so a field added to the statistics has to be added here too.
    EXPECT_TRUE(std::regex_search(stats, std::regex(R"re(^\{"frames":120,"frame_ms":\{"p50":[0-9.]+,"p99":[0-9.]+,)re"
                                                    R"re("max":[0-9.]+\},"slowest_frame":[0-9]+,"peak_rss_mb":[0-9.]+,)re"
                                                    R"re("slowest_scene":"CreditsScene","slowest_events":\[.*\],)re"
                                                    R"re("frames_over_ms":\{"8":[0-9]+,"16.7":[0-9]+\},"frame_cpu_ms":\{"p50":[0-9.]+,"p99":[0-9.]+,)re"
                                                    R"re("max":[0-9.]+,"over_8":[0-9]+,"over_16.7":[0-9]+\},"rss_mb":[0-9.]+\}\n$)re")))
        << stats;
    // Without drawing, frames are timed by the wall clock alone.
    const HeadlessRun undrawn = runHeadless({"--scene", scenes::kCreditsScene, "--stats", dir.file("undrawn.json")}, "wait 1\n");
    ASSERT_EQ(undrawn.status, kExitDone) << undrawn.trace << undrawn.err;
    const std::string undrawnStats = readFile(dir.file("undrawn.json"));
    // The figures are the machine's, not the test's to judge: only their form is checked.
    EXPECT_TRUE(std::regex_search(undrawnStats, std::regex(R"re("frames_over_ms":\{"8":[0-9]+,"16.7":[0-9]+\},"rss_mb":)re")))
        << undrawnStats;
    EXPECT_EQ(undrawnStats.find("frame_cpu_ms"), std::string::npos) << "the processor clock is read only when drawing";
}

TEST(Driver, AShotsFolderThatIsMissingIsMadeAndOneThatCannotBeIsABadCommandLine) {
    TempDir dir;
    // None of these three levels exists yet, so the run has to make the parents as well as the
    // last folder.
    const std::string nested = dir.file("pictures/of/today");
    // There is no --draw here, and the shot must still come out as a PNG.
    const HeadlessRun run = runHeadless({"--scene", scenes::kCreditsScene, "--shots", nested}, "wait 1\nshot credits.png\n");
    ASSERT_EQ(run.status, kExitDone) << run.trace << run.err;
    EXPECT_TRUE(run.events("warning").empty()) << run.trace;
    EXPECT_EQ(readFile(nested + "/credits.png").substr(1, 3), "PNG");

    { std::ofstream(dir.file("a-file")) << "not a folder"; }
    // The file is complete by now, as the unnamed stream above closed at the end of its statement.
    // One path is the file itself, the other lies below it, and neither can become a folder.
    for (const std::string& bad : {dir.file("a-file"), dir.file("a-file/below")}) {
        const HeadlessRun refused = runHeadless({"--scene", scenes::kCreditsScene, "--shots", bad}, "wait 1\nshot c.png\n");
        EXPECT_EQ(refused.status, kExitBadCommandLine) << bad;
        EXPECT_NE(refused.err.find("--shots: "), std::string::npos) << refused.err;
        // The folder is tried before the game starts, so a refusal leaves no trace at all instead
        // of failing later at the shot command.
        EXPECT_TRUE(refused.trace.empty()) << refused.trace;
    }
}

}  // namespace
}  // namespace lantag::headless
