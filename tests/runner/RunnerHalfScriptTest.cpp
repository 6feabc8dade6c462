// A whole runner half through the headless driver: scripts/runner_half.script plays a home
// run, a tag and the time-up of a first half, then moves on to the tagger half. The trace
// must tell that story: the endings' sounds, the stored counts and scores at each step, the
// panels' texts, and the switch to the second half with a fresh clock.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "generated/Names.h"
#include "hosts/headless/Driver.h"
#include "tests/support/TraceLines.h"

namespace lantag {
namespace {

struct Trace : test::TraceLines {
    /// The effects played, leaving out the voice lines and the power-ups' sounds.
    std::vector<std::string> endingSounds() const {
        std::vector<std::string> out;
        const std::regex file("\"file\":\"([a-z_]+sfx\\.mp3)\"");
        for (const auto& line : named("sound")) {
            std::smatch m;
            if (std::regex_search(line, m, file) && m[1].str().find("powerup") == std::string::npos)
                out.push_back(m[1].str());
        }
        return out;
    }
    /// Every value written under `key`, in order, as JSON text.
    std::vector<std::string> writes(const std::string& key) const {
        std::vector<std::string> out;
        const std::regex value("\"key\":\"" + key + "\",\"value\":([^}]+)\\}");
        for (const auto& line : named("set")) {
            std::smatch m;
            if (std::regex_search(line, m, value)) out.push_back(m[1].str());
        }
        return out;
    }
    static bool shows(const std::string& tree, const std::string& text) {
        return tree.find("\"text\":\"" + text + "\"") != std::string::npos;
    }
};

TEST(RunnerHalfScriptTest, AHomeRunATagAndTheTimeUpThenTheTaggerHalf) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = headless::runDriver(
        {"--scene", scenes::kRunnerScene, "--seed", "1", "--set", "LantagPlayerSelect=1", "--set", "LantagComputerSelect=2",
         "--set", "LantagMin=1", "--set", "LantagSec=60", "--set", "LantagPlayerRole=Runner", "--set",
         "LantagGamePlayed=1", "--script", std::string(LANTAG_RUNNER_SCRIPTS) + "/runner_half.script"},
        in, out, err);
    ASSERT_EQ(status, headless::kExitDone) << err.str() << out.str();
    const Trace trace{test::TraceLines::of(out.str())};
    EXPECT_TRUE(trace.named("error").empty());

    // Three runs of the runner scene, each a fresh instance, then the tagger half.
    EXPECT_EQ(trace.scenes(), (std::vector<std::string>{"enter RunnerScene", "enter RunnerScene", "exit RunnerScene",
                                                        "enter RunnerScene", "exit RunnerScene", "enter TaggerScene",
                                                        "exit RunnerScene"}));
    EXPECT_EQ(trace.endingSounds(),
              (std::vector<std::string>{assets::sounds::kGo, assets::sounds::kHomeRun, assets::sounds::kTag, assets::sounds::kTimesUp}));

    // The runner half's count: cleared by the home run, raised by the tag and by the clock.
    EXPECT_EQ(trace.writes("LantagTag"), (std::vector<std::string>{"0", "0", "1", "2"}));
    // The scores the continuations and the next half start from: 20 for the home run, 2 for
    // the tag (runner 1 caught below line 2), nothing for the time-up with everyone home.
    EXPECT_EQ(trace.writes("LantagPlayerScore"), (std::vector<std::string>{"20", "22", "22"}));
    EXPECT_EQ(trace.writes("LantagComputerScore"), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(trace.writes("LantagCTap"), (std::vector<std::string>{"true", "true", "false"}));
    // The continuations keep the time left; the next half starts at 1:60.
    const auto minutes = trace.writes("LantagMin");
    const auto seconds = trace.writes("LantagSec");
    ASSERT_EQ(minutes.size(), 4u);  // the launch's, the two continuations', the next half's
    EXPECT_EQ(minutes.back(), "1");
    EXPECT_EQ(seconds.back(), "60");
    EXPECT_LT(std::stoi(seconds[2]), std::stoi(seconds[1]));

    // The panels as the dumps saw them.
    const auto trees = trace.named("tree");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_TRUE(Trace::shows(trees[0], "Home Run!"));
    EXPECT_TRUE(Trace::shows(trees[0], "Score: 20"));
    EXPECT_TRUE(Trace::shows(trees[1], "Tagged!"));
    EXPECT_TRUE(Trace::shows(trees[1], "Score: 2"));
    EXPECT_TRUE(Trace::shows(trees[1], "Total: 22"));
    EXPECT_TRUE(Trace::shows(trees[1], "022"));  // the player's score on the clock panel
    EXPECT_TRUE(Trace::shows(trees[1], "Tap to Continue..."));
    EXPECT_TRUE(Trace::shows(trees[2], "Time is Up!"));
    EXPECT_TRUE(Trace::shows(trees[2], "Score: 0"));
    EXPECT_TRUE(Trace::shows(trees[2], "Total: 22"));
    EXPECT_TRUE(Trace::shows(trees[2], "00:"));

    // The store as the tagger half found it.
    const auto store = trace.named("store");
    ASSERT_EQ(store.size(), 1u);
    for (const char* kept : {"\"LantagPlayerScore\":22", "\"LantagComputerScore\":0", "\"LantagCTap\":false",
                             "\"LantagMin\":1", "\"LantagSec\":60", "\"LantagTag\":2",
                             "\"LantagPlayerRole\":\"Runner\""})
        EXPECT_NE(store[0].find(kept), std::string::npos) << kept;
}

}  // namespace
}  // namespace lantag
