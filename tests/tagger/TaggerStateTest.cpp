// The tagger half's frame rules on plain data, without a scene: the strips of the runner in
// play, the tag from the side it comes from, the line taggers' turns with the runner's trip,
// and the home run.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tagger/TaggerRules.h"
#include "tagger/TaggerState.h"

namespace lantag {
namespace {

using platform::Rect;
using platform::Vec2;

struct HalfRun {
    MatchState match;
    taggerRules::HalfState half;
    HalfRun() {
        match.playerRuns = false;
        match.resetRun();  // everyone in their starting places
        half.reset();
    }
    void placeInPlay(Vec2 where) { match.runners[half.activeRunnerNumber()].placeAt(where); }
    /// Runner k in play at `where` in `stage`: this frame's strips and tag test.
    bool frame(int k, Vec2 where, int stage) {
        half.activeRunner = k == 5 ? 0 : k;
        placeInPlay(where);
        match.progress[k] = stage;
        taggerRules::refreshStrips(match, half);
        return taggerRules::testTag(match);
    }
    bool homeRunAt(Vec2 where) {
        placeInPlay(where);
        return taggerRules::testHomeRun(match, half);
    }
};

TEST(TaggerHalf, TheRunnerInPlayIsTaggedFromTheSideItComesFrom) {
    struct Case {
        const char* what;
        int tagger;
        Vec2 taggerAt;
        int runner;
        Vec2 runnerAt;
        int stage;
        bool tagged;
    };
    const Case cases[] = {
        {"outbound, 8 below line 2 and 38 aside", 2, {116, 153}, 1, {154, 145}, 1, true},
        {"outbound at the approach point 15 short", 2, {116, 153}, 1, {116, 138}, 1, false},
        {"outbound just past the line", 2, {116, 153}, 1, {116, 153.5}, 1, false},
        {"returning, 9 above line 2", 2, {116, 153}, 1, {100, 162}, 2, true},
        {"returning just below the line", 2, {116, 153}, 1, {116, 152.5}, 2, false},
        // A returning runner at the approach point above line 4 reaches tagger 4 from y = 400.
        {"tagger 4 at 264", 4, {264, 395}, 5, {270, 405}, 2, true},
        {"tagger 4 at 310", 4, {310, 395}, 5, {270, 405}, 2, true},
        {"tagger 4 at 310.01", 4, {310.01, 395}, 5, {270, 405}, 2, false},
    };
    for (const Case& c : cases) {
        HalfRun r;
        r.match.taggers[c.tagger].placeAt(c.taggerAt);
        EXPECT_EQ(r.frame(c.runner, c.runnerAt, c.stage), c.tagged) << c.what;
        EXPECT_EQ(r.match.halfOver, c.tagged) << c.what;
        EXPECT_EQ(r.match.score.message, c.tagged ? "Tagged!" : "") << c.what;
    }
}

// Only the runner in play gets a fresh strip; the centre tagger reaches towards its half and
// catches a stale strip in its way once its reach is 16 or more.
TEST(TaggerHalf, AStaleStripIsReachedByTheCentreTaggerAt16And24Only) {
    HalfRun r;
    EXPECT_FALSE(r.frame(2, {110, 214}, 1));
    ASSERT_EQ(r.match.hitRects.runnerRects[2], (Rect{90, 214, 40, 5}));
    for (int reach : {0, 8, 16, 24}) {
        r.match.centerReach.reach = reach;
        EXPECT_EQ(r.frame(1, {32, 8}, 1), reach >= 16) << "reach " << reach;
        EXPECT_EQ(r.match.hitRects.runnerRects[2], (Rect{90, 214, 40, 5}));
        r.match.halfOver = false;
    }
    r.match.centerReach.reach = 24;
    EXPECT_FALSE(r.frame(1, {161, 8}, 1));  // runner 1 on the right: the centre tagger reaches right
}

TEST(TaggerHalf, LineTaggersTurnAsTheRunnerPassesAndLineFourTurnsItForHome) {
    HalfRun r;
    r.half.activeRunner = 1;
    auto advance = [&](Vec2 at) {
        r.placeInPlay(at);
        return taggerRules::faceAndAdvance(r.match, r.half);
    };
    auto turns = advance({50, 160});
    ASSERT_EQ(turns.size(), 2u);  // lines 1 and 2 turn to look up the court, in line order
    EXPECT_EQ(turns[0].line, 1);
    EXPECT_EQ(turns[1].line, 2);
    EXPECT_EQ(turns[1].facing, taggerRules::facing::kUp);
    EXPECT_EQ(r.half.taggerFacing[3], taggerRules::facing::kDown);
    EXPECT_TRUE(advance({50, 160}).empty());  // already turned
    turns = advance({50, 150});
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].line, 2);
    EXPECT_EQ(turns[0].facing, taggerRules::facing::kDown);

    advance({50, 405});  // not yet 10 beyond line 4
    EXPECT_EQ(r.half.taggerFacing[4], taggerRules::facing::kDown);
    EXPECT_EQ(r.match.progress[1], stage::kOutbound);
    advance({50, 405.5});
    EXPECT_EQ(r.half.taggerFacing[4], taggerRules::facing::kUp);
    EXPECT_EQ(r.match.progress[1], stage::kReturning);

    // With tagger 4 already turned, another runner beyond it turns for home in its own step.
    r.half.activeRunner = 2;
    advance({110, 406});
    EXPECT_EQ(r.match.progress[2], stage::kOutbound);

    // Coming home: below line 1 it is back past it.
    r.half.activeRunner = 1;
    advance({50, 35});
    EXPECT_EQ(r.match.progress[1], stage::kReturning);
    advance({50, 34.5});
    EXPECT_EQ(r.match.progress[1], stage::kBackPastLine1);
}

TEST(TaggerHalf, AHomeRunAtTenOnceARunnerIsBackPastLineOne) {
    HalfRun r;
    EXPECT_FALSE(r.homeRunAt({50, 8}));  // nobody has made the trip
    r.match.progress[3] = stage::kBackPastLine1;
    EXPECT_FALSE(r.homeRunAt({50, 10.01}));
    EXPECT_TRUE(r.homeRunAt({50, 10}));
    EXPECT_EQ(r.match.score.message, "Home Run!");
    EXPECT_FALSE(r.match.halfOver);  // the end of the run sets it
}

TEST(TaggerHalf, ATagAndAHomeRunInOneFrameNameTheRunAHomeRun) {
    HalfRun r;
    r.match.hitRects.runnerRects[2] = taggerRules::lineTaggerStrip(r.match.taggers[2].place, true);
    EXPECT_TRUE(r.frame(3, {110, 8}, stage::kBackPastLine1));
    EXPECT_TRUE(r.homeRunAt({110, 8}));
    EXPECT_EQ(r.match.score.message, "Home Run!");
}

// A computer runner's step played on the data frame by frame: before a guarded line it stops
// short, out of the guard's reach, and turns back into its other lane; over a clear line it
// crosses, and the line's tagger turns to look up after it.
TEST(TaggerHalf, ARunnerTurnsBackShortOfAGuardedLineAndCrossesAClearOne) {
    struct Case {
        double guardX;  // line tagger 2
        Vec2 end;
        std::vector<int> cues;
        double highest;
        bool line2Turns;
    };
    const Case cases[] = {
        {46, {110, 94}, {runnerRules::cue::kStand, runnerRules::cue::kNextRunner}, 138, false},
        {160, {50, 214}, {runnerRules::cue::kStepOn}, 214, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guardX);
        HalfRun r;
        r.half.activeRunner = 1;
        r.match.runners[1].placeAt({50, 94});
        r.match.taggers[2].placeAt({c.guardX, 153});
        PerLine<double> taggerX{};
        for (int line = 1; line <= 4; ++line) taggerX[line] = r.match.taggers[line].place.x;
        const runnerRules::StepPlan plan =
            runnerRules::planStep(1, r.match.runners[1].place, stage::kOutbound, 1, runnerRules::StepForm::Continued, taggerX);
        r.match.runners[1].start(runnerRules::stepMotion(plan));

        std::vector<int> cues;
        double highest = 0;
        bool line2Turned = false;
        for (int frame = 0; frame < 120 && cues.empty(); ++frame) {
            r.match.runners[1].step(1.0 / 60, [&](int cue) { cues.push_back(cue); });
            highest = std::max(highest, r.match.runners[1].place.y);
            taggerRules::refreshStrips(r.match, r.half);
            EXPECT_FALSE(taggerRules::testTag(r.match)) << "frame " << frame;
            for (const taggerRules::Turn& turn : taggerRules::faceAndAdvance(r.match, r.half))
                line2Turned = line2Turned || turn.line == 2;
        }
        EXPECT_EQ(cues, c.cues);
        EXPECT_EQ(r.match.runners[1].place, c.end);
        // The frame in which the approach ends already starts the walk back.
        EXPECT_LE(highest, c.highest);
        EXPECT_GT(highest, c.highest - court::kWalkUnitsPerSecond / 60);
        EXPECT_EQ(line2Turned, c.line2Turns);
    }
}

}  // namespace
}  // namespace lantag
