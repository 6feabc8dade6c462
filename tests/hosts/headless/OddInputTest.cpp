// The driver given odd input from outside: touches far off the screen, stored values of the
// wrong type, bytes that are not UTF-8, files that are not what they are named as, paths that
// lead out of the shots folder, and a trace or stats file that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <codecvt>
#include <locale>
#include <regex>

#include "generated/Names.h"
#include "hosts/gamerunner/EventLog.h"
#include "hosts/gamerunner/FrameTimes.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "tests/hosts/headless/HeadlessRun.h"
#include "tests/platform/store/StoreHeldElsewhere.h"

namespace lantag::headless {
namespace {

namespace fs = std::filesystem;
using runs::HeadlessRun;
using runs::runHeadless;

/// A folder of its own, removed with everything in it.
class Folder {
public:
    // mkdtemp fills in the six X's in place and creates the folder, so it needs a writable buffer,
    // hence the non-const string. Two Folders in one test therefore get different paths.
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "lantag-odd-input-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor. Symbolic
    // links inside are removed as links, so what they point to is left alone.
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Only builds the path and creates nothing, so a test can also use it to name a file that must
    // not exist.
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// Every byte sequence of `text` is well-formed UTF-8.
bool isUtf8(const std::string& text) {
    try {
        // Built without an error string, the converter throws std::range_error at the first
        // malformed sequence. The converted text itself is not needed.
        std::wstring_convert<std::codecvt_utf8<char32_t>, char32_t>().from_bytes(text);
        return true;
    } catch (const std::range_error&) {
        return false;
    }
}

// Two sides of the reach limit: a coordinate past it stops the script before it plays, while
// coordinates just inside it, such as 99999, have to be survived by the selection scene.
TEST(OddInput, TouchesBeyondReachAreABadLineAndAnyStoredInsetIsHandled) {
    const HeadlessRun far = runHeadless({"--scene", scenes::kSelectionScene}, "wait 1\npress 160 -3e9\nrelease 160 100\n");
    EXPECT_EQ(far.status, kExitScriptFailed);
    ASSERT_EQ(far.events("error").size(), 1u) << far.trace;
    // The message gives the number in full, not as the script wrote it: -3e9 comes back as
    // -3000000000.
    EXPECT_NE(far.events("error")[0].find(R"("message":"press: -3000000000 is beyond the reach of a touch)"),
              std::string::npos);
    EXPECT_NE(far.events("error")[0].find(R"("line":2})"), std::string::npos);
    EXPECT_TRUE(far.events("scene").empty()) << "nothing plays before the bad line is reported";

    // The largest and the smallest int as the stored value. The drags then pull the scene far both
    // ways, and the check is that the script still runs to its end.
    for (const char* inset : {"2147483647", "-2147483648"}) {
        const HeadlessRun run = runHeadless({"--set", std::string("LantagYAxis=") + inset, "--scene", scenes::kSelectionScene},
                                            "wait 2\ndrag 160 100 160 99999 0.5\nwait 1\ndrag 160 -99999 160 300 0.5\n"
                                            "wait 1\ndump\n");
        EXPECT_EQ(run.status, kExitDone) << inset << run.trace;
    }
}

// The type of a known key decides what --set accepts, not the look of the value: 1 is no bool, an
// empty value is no int, and 2147483648 is one more than an int holds.
TEST(OddInput, ASetOfTheWrongTypeForAKeyOfTheGameIsABadCommandLine) {
    const struct {
        const char* setting;
        const char* says;
    } cases[] = {
        {"LantagTovikCoins=2147483648", "LantagTovikCoins takes an int (a whole number from -2147483648 to 2147483647), not \"2147483648\""},
        {"LantagTovikCoins=abc", "LantagTovikCoins takes an int"},
        {"LantagTovikCoins=true", "LantagTovikCoins takes an int"},
        {"LantagTovikCoins=", "LantagTovikCoins takes an int"},
        {"LantagTeam3Unlock=1", "LantagTeam3Unlock takes a bool (true or false), not \"1\""},
        {"LantagCTap=yes", "LantagCTap takes a bool"},
    };
    for (const auto& c : cases) {
        const HeadlessRun run = runHeadless({"--set", c.setting, "--scene", scenes::kCreditsScene});
        EXPECT_EQ(run.status, kExitBadCommandLine) << c.setting;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.setting << ": " << run.err;
        // An empty trace shows that the refusal came before the game produced its first event.
        EXPECT_TRUE(run.trace.empty()) << c.setting;
    }
    // A key's own type is taken as it is: a string key keeps digits as text; other keys are
    // written by what the value looks like.
    const HeadlessRun good = runHeadless({"--set", "LantagPlayerRole=12", "--set", "LantagTeam3Unlock=true", "--set",
                                          "LantagTovikCoins=-2147483648", "--set", "SomethingElse=1", "--scene",
                                          scenes::kCreditsScene},
                                         "store\n");
    ASSERT_EQ(good.status, kExitDone) << good.err;
    // Quotes in the dump tell the types apart: "12" was stored as a string, while -2147483648, the
    // lowest int, and the unknown key's 1 were stored as numbers.
    for (const char* entry : {R"("LantagPlayerRole":"12")", R"("LantagTeam3Unlock":true)",
                              R"("LantagTovikCoins":-2147483648)", R"("SomethingElse":1)"}) {
        EXPECT_TRUE(good.has(entry)) << entry;
    }
}

TEST(OddInput, AStoredValueOfTheWrongTypeWarnsOnceAtStartUp) {
    Folder folder;
    const std::string storeFile = folder.file("store.sqlite");
    {
        // The inner scope closes this store before the driver opens the same file.
        platform::SqliteStore store(storeFile);
        store.setString("LantagTovikCoins", "5000");
        store.setInt("LantagTeam2Unlock", 1);
        store.setInt("LantagYAxis", 30);  // the right type: no warning
        store.flush();
    }
    const HeadlessRun run = runHeadless({"--store", storeFile, "--scene", scenes::kCreditsScene}, "wait 1\n");
    ASSERT_EQ(run.status, kExitDone) << run.err;
    // Warnings are expected in key order, not in the order of the writes above: LantagTeam2Unlock
    // comes before LantagTovikCoins although it was stored second.
    const auto warnings = run.events("warning");
    ASSERT_EQ(warnings.size(), 2u) << run.trace;
    // The backslashes are part of the searched text, since the key's quotes are escaped inside the
    // JSON message.
    EXPECT_NE(warnings[0].find(R"(\"LantagTeam2Unlock\" holds an int where the game keeps a bool)"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find(R"(\"LantagTovikCoins\" holds a string where the game keeps an int; it reads as 0)"),
              std::string::npos)
        << warnings[1];
}

// Bad bytes enter by three ways, a stored entry, a --set argument and a script line, and each has
// to come out escaped.
TEST(OddInput, TheTraceIsValidUtf8JsonWhateverBytesGoIn) {
    Folder folder;
    const std::string storeFile = folder.file("store.sqlite");
    {
        platform::SqliteStore store(storeFile);
        // C3 opens a two-byte sequence that never continues, and FF and FE cannot occur in UTF-8
        // at all.
        store.setString("Stored\xC3", "bad \xFF\xFE");
        store.flush();
    }
    const HeadlessRun run = runHeadless({"--store", storeFile, "--set", "Name\x80=\xED\xA0\x80", "--scene",
                                         scenes::kCreditsScene},
                                        "store\nwait 1\nuntil-scene Caf\xE9 0.5\n");
    // The failure is intended: no scene has that name, so until-scene gives up after 0.5 s and its
    // message carries the bad byte into the trace.
    EXPECT_EQ(run.status, kExitScriptFailed);
    EXPECT_TRUE(isUtf8(run.trace));
    // The surrogate's three bytes are escaped one by one, not as a single character.
    EXPECT_TRUE(run.has(R"("Name\u0080":"\u00ed\u00a0\u0080")"));
    EXPECT_TRUE(run.has(R"("Stored\u00c3":"bad \u00ff\u00fe")"));
    EXPECT_TRUE(run.has(R"(until-scene: no Caf\u00e9 within 0.5 s)"));
    // And the bad line of a script that does not parse.
    const HeadlessRun bad = runHeadless({}, "wait 1\nj\xF0\x9F\x8E\xB2mp \xC0\n");
    EXPECT_TRUE(isUtf8(bad.trace));
    // The four-byte character is well formed, so it is kept as it is, even in a message about a
    // bad line.
    EXPECT_TRUE(bad.has("unknown command \\\"j\xF0\x9F\x8E\xB2mp\\\""));
}

// /dev/full can be opened but fails on writing, so those cases test the check made after output.
// The missing folder and the path that is itself a folder fail when the file is opened.
TEST(OddInput, ATraceOrStatsFileThatCannotBeWrittenIsABadCommandLine) {
    Folder folder;
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--trace", "/dev/full"}, "--trace: could not write the trace to \"/dev/full\""},
        {{"--stats", "/dev/full"}, "--stats: could not write \"/dev/full\""},
        {{"--stats", "/nonexistent/folder/stats.json"}, "--stats: cannot write"},
        {{"--stats", folder.path().string()}, "--stats: cannot write"},
    };
    for (const auto& c : cases) {
        for (const char* how : {"--scene", "--autoplay"}) {  // a script's run and the bot's
            std::vector<std::string> args = c.args;
            args.push_back(how);
            // Only --scene takes a value; --autoplay is followed directly by --seconds.
            if (std::string(how) == "--scene") args.push_back(scenes::kCreditsScene);
            for (const char* a : {"--seconds", "0.5"}) args.push_back(a);
            const HeadlessRun run = runHeadless(args);
            EXPECT_EQ(run.status, kExitBadCommandLine) << c.args[1] << " " << how;
            // Only the first 24 characters are compared, which is just enough for "--stats: could
            // not write". The shorter "--stats: cannot write" is compared whole, as substr stops
            // at the end of the string.
            EXPECT_NE(run.err.find(c.says.substr(0, 24)), std::string::npos) << c.args[1] << ": " << run.err;
        }
    }
}

TEST(OddInput, FilesThatAreNotWhatTheyAreNamedAsAreABadCommandLine) {
    Folder folder;
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--script", folder.path().string()}, "--script: cannot read"},
        {{"--assets", folder.file("no-such-pack")}, "--assets: \""},
        {{"--assets", "/dev/null"}, "is not a folder"},
        {{"--store", "/dev/null"}, "--store: \"/dev/null\" is not a file a store can be kept in"},
        {{"--store", folder.path().string()}, "is not a file a store can be kept in"},
        {{"--seconds", "1e8"}, "--seconds: \"1e8\" is not a number of seconds from 0 to 10000000"},
    };
    for (const auto& c : cases) {
        // With no script text passed, the helper adds no --script of its own, so the folder given
        // in the first case is the only script named.
        const HeadlessRun run = runHeadless(c.args);
        EXPECT_EQ(run.status, kExitBadCommandLine) << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args[1] << ": " << run.err;
        // Each of these is found while starting up, before any event is traced.
        EXPECT_TRUE(run.trace.empty()) << c.args[1];
    }
}

// A second run on a store another running game holds would overwrite its payments: refused.
TEST(OddInput, ASecondRunOnAStoreInUseIsABadCommandLine) {
    Folder folder;
    const std::string storeFile = folder.file("store.sqlite");
    // Holds the store with 60000 coins in it, the amount looked for at the end.
    test::StoreHeldElsewhere first(storeFile, 60000);
    ASSERT_TRUE(first.isHolding());
    const HeadlessRun second = runHeadless({"--store", storeFile, "--scene", scenes::kCreditsScene, "--set",
                                            "LantagTovikCoins=65000"},
                                           "store\n");
    EXPECT_EQ(second.status, kExitBadCommandLine);
    EXPECT_NE(second.err.find("--store: \"" + storeFile + "\" is in use by another running game"), std::string::npos)
        << second.err;
    // The refused run must not even get to its store command, which would have traced an event.
    EXPECT_TRUE(second.trace.empty());
    // The hold has to end before the next run, which would otherwise be refused in the same way.
    first.release();
    const HeadlessRun after = runHeadless({"--store", storeFile, "--scene", scenes::kCreditsScene}, "store\n");
    EXPECT_EQ(after.status, kExitDone) << after.err;
    // Still 60000, not the 65000 of the refused run: its --set never reached the file.
    EXPECT_TRUE(after.has(R"("LantagTovikCoins":60000)"));
}

// The mark before the first command is skipped, and 1e-400 underflows to a wait of zero, not to an
// error.
TEST(OddInput, AByteOrderMarkAndNumbersTooSmallToHoldStillPlay) {
    const HeadlessRun run = runHeadless({"--scene", scenes::kCreditsScene}, "\xEF\xBB\xBFwait 1e-400\nwait 1\nstore\n");
    EXPECT_EQ(run.status, kExitDone) << run.trace;
    EXPECT_EQ(run.events("store").size(), 1u);
    // Only the one-second wait counts, 60 frames at 60 a second. The comma in the searched text
    // keeps a frame such as 600 from matching.
    EXPECT_NE(run.events("store")[0].find(R"("frame":60,)"), std::string::npos) << "1e-400 s is no frame";
}

// A shot is judged by where its path leads, not by whether it uses a link: way-in stays inside the
// folder and is allowed, way-out is not.
TEST(OddInput, AShotCannotLeaveTheShotsFolderThroughALink) {
    Folder outside;
    Folder shots;
    // The target does not exist, so a check that only looked for existing files would miss it, and
    // saving through the link would create taken.png outside.
    fs::create_symlink(outside.file("taken.png"), shots.file("points-out.png"));  // to nothing yet
    fs::create_symlink(outside.path(), shots.file("way-out"));
    fs::create_directory(shots.file("inner"));
    fs::create_symlink(shots.file("inner"), shots.file("way-in"));
    const struct {
        const char* file;
        bool saved;
    } cases[] = {
        {"points-out.png", false},
        {"way-out/picture.png", false},
        {"way-in/picture.png", true},
        {"inner/../picture.png", false},  // refused as written
        {"plain.png", true},
    };
    for (const auto& c : cases) {
        const HeadlessRun run = runHeadless({"--scene", scenes::kCreditsScene, "--shots", shots.path().string()},
                                            std::string("wait 0.5\nshot ") + c.file + "\n");
        EXPECT_EQ(run.status, c.saved ? kExitDone : kExitScriptFailed) << c.file << run.trace;
        if (!c.saved) {
            // at() throws when there is no error event, so a missing one fails the test instead of
            // reading past the end.
            EXPECT_NE(run.events("error").at(0).find("the shots folder"), std::string::npos) << c.file;
        }
    }
    // The exit status alone would not show a file written before the refusal, so the outside
    // folder itself is checked.
    EXPECT_TRUE(fs::is_empty(outside.path()));
    // The shot named way-in/picture.png arrives here, through the link.
    EXPECT_TRUE(fs::exists(shots.file("inner/picture.png")));
    EXPECT_TRUE(fs::exists(shots.file("plain.png")));
}

// A long run keeps neither its events nor its frame times: the trace takes each event as it
// happens, and frame times go into a histogram of fixed size.
TEST(OddInput, ALongRunKeepsNoEventsAndFrameTimesInFixedSpace) {
    EventLog log;
    std::vector<std::string> heard;
    log.setListener([&](const Event& e) { heard.push_back(e.name); });
    // Turning keeping off empties events() but neither silences the listener nor stops the short
    // recent history that since() reads.
    log.setKeeping(false);
    for (int i = 0; i < 1000; ++i) log.add(i % 2 ? "tree" : "store");
    EXPECT_TRUE(log.events().empty());
    EXPECT_EQ(heard.size(), 1000u);
    // The argument is the number of events to skip, counted from the first one ever added: 1000
    // minus 998 leaves two. Asking from 0 gives only the latest kRecent.
    EXPECT_EQ(log.since(998).size(), 2u);
    EXPECT_EQ(log.since(0).size(), EventLog::kRecent);

    FrameTimes times;
    // Of these 100000 times, 100 are 40 and the rest run evenly from 1.00 to 1.99. The single 250
    // comes last.
    for (int i = 1; i <= 100000; ++i) times.add(i % 1000 == 0 ? 40.0 : 1.0 + (i % 100) / 100.0);
    times.add(250);
    EXPECT_EQ(times.count(), 100001u);
    // The histogram gives a percentile only to within its bucket, hence the relative tolerance of
    // 1.1 percent.
    EXPECT_NEAR(times.percentile(0.5), 1.5, 1.5 * 0.011);
    EXPECT_NEAR(times.percentile(0.99), 1.99, 1.99 * 0.011);
    // The slowest 101 frames are about 0.1 percent of all, so 0.99 still falls among the 1.99s,
    // while 0.9995, near rank 99951 of 100001, falls among the 40s.
    EXPECT_NEAR(times.percentile(0.9995), 40, 40 * 0.011);
    // The maximum is kept exactly, apart from the buckets. slowest() is the index of that frame
    // counted from 0, so the last of 100001 frames is 100000.
    EXPECT_EQ(times.max(), 250);
    EXPECT_EQ(times.slowest(), 100000u);
    EXPECT_EQ(FrameTimes().percentile(0.5), 0);
}

}  // namespace
}  // namespace lantag::headless
