// The tagger half and a whole match through the headless driver (scripts/): the traces must
// tell their stories.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generated/Names.h"
#include "hosts/headless/Driver.h"

namespace lantag {
namespace {

struct Trace {
    std::vector<std::string> lines;

    static std::string field(const std::string& line, const std::string& name) {
        std::smatch m;
        const std::regex pattern("\"" + name + "\":(\"([^\"]*)\"|[-0-9.a-z]+)");
        if (!std::regex_search(line, m, pattern)) return "";
        return m[2].matched ? m[2].str() : m[1].str();
    }
    static bool is(const std::string& line, const std::string& event) {
        return line.find("\"event\":\"" + event + "\"") != std::string::npos;
    }
    /// The scenes entered, in order, with runs of the same class counted.
    struct Stretch {
        std::string scene;
        int entries;
    };
    std::vector<Stretch> sceneStretches() const {
        std::vector<Stretch> out;
        for (const std::string& line : lines) {
            if (!is(line, "scene") || field(line, "phase") != "enter") continue;
            const std::string name = field(line, "name");
            if (!out.empty() && out.back().scene == name)
                ++out.back().entries;
            else
                out.push_back({name, 1});
        }
        return out;
    }
    /// The last value written to `key` before the first entry of `scene` ("" if none).
    std::string storedBefore(const std::string& key, const std::string& scene) const {
        std::string value;
        for (const std::string& line : lines) {
            if (is(line, "scene") && field(line, "name") == scene && field(line, "phase") == "enter") break;
            if (is(line, "set") && field(line, "key") == key) value = field(line, "value");
        }
        return value;
    }
    /// Sounds played while a scene of class `scene` was the one running.
    int soundsIn(const std::string& scene, const std::string& file) const {
        std::string running;
        int n = 0;
        for (const std::string& line : lines) {
            if (is(line, "scene") && field(line, "phase") == "enter") running = field(line, "name");
            n += running == scene && is(line, "sound") && field(line, "file") == file;
        }
        return n;
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& line : lines) n += is(line, event);
        return n;
    }
};

/// Runs the driver with `args` and the script `name`; fails the test unless it ends well.
Trace play(std::vector<std::string> args, const std::string& name) {
    args.push_back("--script");
    args.push_back(std::string(LANTAG_TAGGER_SCRIPTS) + "/" + name);
    std::istringstream in;
    std::ostringstream out, err;
    const int status = headless::runDriver(args, in, out, err);
    EXPECT_EQ(status, headless::kExitDone) << err.str();
    Trace trace;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) trace.lines.push_back(line);
    EXPECT_EQ(trace.count("error"), 0);
    EXPECT_EQ(trace.count("warning"), 0);  // every picture, frame and sound of the match exists
    return trace;
}

// The player's taggers against the computer's runners, from the start prompt until the roles
// swap: a change of tagger and a pause on the way, runs ended by tags and home runs.
TEST(TaggerHalfScript, RunsFollowOneAnotherUntilTheClockEndsTheHalf) {
    const Trace trace = play({"--scene", scenes::kTaggerScene, "--set", "LantagPlayerRole=Tagger", "--set",
                              "LantagPlayerSelect=3", "--set", "LantagComputerSelect=5", "--set", "LantagMin=1",
                              "--set", "LantagSec=60"},
                             "tagger_half.script");
    const auto stretches = trace.sceneStretches();
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].scene, scenes::kTaggerScene);
    EXPECT_GT(stretches[0].entries, 3);
    EXPECT_EQ(stretches[1].scene, scenes::kRunnerScene);

    EXPECT_EQ(trace.soundsIn(scenes::kTaggerScene, assets::sounds::kGo), 1);  // continuations start at once
    EXPECT_EQ(trace.soundsIn(scenes::kTaggerScene, "t1p2a.mp3") + trace.soundsIn(scenes::kTaggerScene, "t1p2b.mp3"), 1);
    EXPECT_EQ(trace.soundsIn(scenes::kTaggerScene, assets::sounds::kButton), 2);  // pause and resume
    EXPECT_GT(trace.soundsIn(scenes::kTaggerScene, assets::sounds::kTag), 0);
    EXPECT_EQ(trace.soundsIn(scenes::kTaggerScene, assets::sounds::kTimesUp), 1);

    EXPECT_GT(std::stoi(trace.storedBefore("LantagComputerScore", scenes::kRunnerScene)), 0);
    EXPECT_EQ(trace.storedBefore("LantagPlayerScore", scenes::kRunnerScene), "0");
    EXPECT_EQ(trace.storedBefore("LantagCTap", scenes::kRunnerScene), "false");
    EXPECT_EQ(trace.storedBefore("LantagSec", scenes::kRunnerScene), "60");
}

/// Where the body of the player's tagger `k` of team `team` stands in a `tree` line: the body is
/// the sprite of frame "i.png" whose children hold the figure "team<team>-<k>...", and a node's
/// own fields come before its children.
struct Place {
    double x, y;
};
std::optional<Place> taggerIn(const std::string& tree, int team, int k) {
    const std::string figure = "\"frame\":\"team" + std::to_string(team) + "-" + std::to_string(k);
    const std::size_t at = tree.find(figure);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t body = tree.rfind("\"frame\":\"i.png\"", at);
    if (body == std::string::npos) return std::nullopt;
    const std::size_t fields = tree.rfind("\"x\":", body);
    std::smatch m;
    const std::string from = tree.substr(fields, body - fields);
    if (!std::regex_search(from, m, std::regex("\"x\":([-0-9.e]+),\"y\":([-0-9.e]+)"))) return std::nullopt;
    return Place{std::stod(m[1].str()), std::stod(m[2].str())};
}

// The controls as the README gives them: a tap on a spot of a line moves that line's tagger
// only once the player has taken it by tapping it; before, only the marker shows. With seed 1
// the opening formation has tagger 1 at x = 116 on line 1 and tagger 3 at x = 50 on line 3.
TEST(TaggerHalfScript, ATaggerTakenByATapWalksToTheSpotTappedOnItsLine) {
    const Trace trace = play({"--seed", "1", "--scene", scenes::kTaggerScene, "--set", "LantagPlayerRole=Tagger", "--set",
                              "LantagPlayerSelect=3", "--set", "LantagComputerSelect=5", "--set", "LantagMin=1",
                              "--set", "LantagSec=60"},
                             "take_a_tagger.script");
    std::vector<std::string> trees;
    for (const std::string& line : trace.lines)
        if (Trace::is(line, "tree")) trees.push_back(line);
    ASSERT_EQ(trees.size(), 4u);
    // Line taggers sway about their spot: 12 either side on line 1, 8 on line 3.
    struct Expected {
        const char* when;
        double tagger1, tagger3;
    };
    const Expected dumps[] = {
        {"the formation", 116, 50},
        {"a spot on line 3 tapped while tagger 1 is current", 116, 50},
        {"tagger 3 taken and sent to the spot", 116, 204},
        {"tagger 1 taken again and sent to the right end of line 1", 280, 204},
    };
    for (std::size_t i = 0; i < trees.size(); ++i) {
        SCOPED_TRACE(dumps[i].when);
        const auto one = taggerIn(trees[i], 3, 1), three = taggerIn(trees[i], 3, 3);
        ASSERT_TRUE(one && three);
        EXPECT_EQ(one->y, 35);
        EXPECT_LE(std::fabs(one->x - dumps[i].tagger1), 12);
        EXPECT_EQ(three->y, 275);
        EXPECT_LE(std::fabs(three->x - dumps[i].tagger3), 8);
    }
    // Taking a tagger calls it by its number; the half went on without a tag or a pause.
    EXPECT_EQ(trace.soundsIn(scenes::kTaggerScene, "t1p3a.mp3") + trace.soundsIn(scenes::kTaggerScene, "t1p3b.mp3"), 1);
    EXPECT_EQ(trace.soundsIn(scenes::kTaggerScene, "t1p1a.mp3") + trace.soundsIn(scenes::kTaggerScene, "t1p1b.mp3"), 1);
    EXPECT_EQ(trace.soundsIn(scenes::kTaggerScene, assets::sounds::kTag), 0);
    EXPECT_EQ(trace.soundsIn(scenes::kTaggerScene, assets::sounds::kButton), 0);
}

// A whole match: the versus intro tosses for the roles (with seed 1 the player's team tags
// first), each side's runners score run after run until the clock runs out, the roles swap,
// and the match ends in the result scene.
TEST(WholeMatchScript, BothHalvesScoreAndTheMatchEndsInTheResultScene) {
    const Trace trace = play({"--scene", scenes::kVersusScene, "--set", "LantagComputerSelect=2"}, "whole_match.script");

    // Versus intro, one half run after run, the other half run after run, the result.
    const auto stretches = trace.sceneStretches();
    ASSERT_EQ(stretches.size(), 4u);
    EXPECT_EQ(stretches[0].scene, scenes::kVersusScene);
    EXPECT_EQ(stretches[3].scene, scenes::kResultScene);
    const std::string first = stretches[1].scene;
    const std::string second = stretches[2].scene;
    EXPECT_EQ((std::set<std::string>{first, second}), (std::set<std::string>{scenes::kTaggerScene, scenes::kRunnerScene}));
    EXPECT_GT(stretches[1].entries, 3);  // runs ended by home runs and tags, continued
    EXPECT_GT(stretches[2].entries, 3);
    EXPECT_EQ(trace.storedBefore("LantagPlayerRole", first), first == scenes::kTaggerScene ? "Tagger" : "Runner");

    // Each half ends when its clock runs out; the runs before end by home runs or tags.
    for (const std::string& half : {first, second}) {
        SCOPED_TRACE(half);
        EXPECT_EQ(trace.soundsIn(half, assets::sounds::kTimesUp), 1);
        EXPECT_GT(trace.soundsIn(half, assets::sounds::kHomeRun) + trace.soundsIn(half, assets::sounds::kTag), 0);
    }

    // The computer's runners score in the tagger half, the player's in the runner half.
    const std::string firstRunners = first == scenes::kTaggerScene ? "LantagComputerScore" : "LantagPlayerScore";
    const std::string secondRunners = first == scenes::kTaggerScene ? "LantagPlayerScore" : "LantagComputerScore";
    const int afterFirstHalf = std::stoi(trace.storedBefore(firstRunners, second));
    EXPECT_GT(afterFirstHalf, 0);
    EXPECT_EQ(trace.storedBefore(secondRunners, second), "0");
    EXPECT_GT(std::stoi(trace.storedBefore(secondRunners, scenes::kResultScene)), 0);
    EXPECT_EQ(std::stoi(trace.storedBefore(firstRunners, scenes::kResultScene)), afterFirstHalf);
    // The second half got a fresh clock, and the match ended without a continuation.
    EXPECT_EQ(trace.storedBefore("LantagCTap", scenes::kResultScene), "false");
    EXPECT_EQ(trace.storedBefore("LantagMin", scenes::kResultScene), "1");
    EXPECT_EQ(trace.storedBefore("LantagSec", scenes::kResultScene), "60");
}

}  // namespace
}  // namespace lantag
