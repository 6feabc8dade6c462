// The runner half's frame rules on plain data, without a scene: the strips, the tag, the
// computer taggers' roles by zone, and the runner's trip out and back to the home run.

#include <gtest/gtest.h>

#include "runner/RunnerState.h"

namespace lantag {
namespace {

using platform::Rect;
using platform::Vec2;

struct HalfRun {
    MatchState match;
    runner::HalfState half;
    HalfRun() {
        match.resetRun();  // everyone in their starting places
        half.reset(0);
    }
    void placeRunner(Vec2 where) { match.runners[half.currentRunner].placeAt(where); }
    void placeTagger(int k, Vec2 where) { match.taggers[k].placeAt(where); }
    /// The current runner at `where` in `stage`: this frame's strips and tag test.
    bool frame(Vec2 where, int stage) {
        placeRunner(where);
        match.progress[half.currentRunner] = stage;
        runner::refreshStrips(match, half);
        return runner::testTag(match, half);
    }
};

// Line tagger 2 stands at (160, 153): an outbound runner is caught up to 10 below its line,
// a returning one up to 10 above it, either within 36 across.
TEST(RunnerHalf, ARunnerIsTaggedWithinTenOfTheLineOnItsSideAndThirtySixAcross) {
    struct Case {
        Vec2 at;
        int stage;
        bool tagged;
    };
    const Case cases[] = {
        {{196, 143}, 1, true},      // outbound, 10 below the line, 36 across
        {{196, 142.99}, 1, false},  // 10.01 below
        {{196.01, 143}, 1, false},  // 36.01 across
        {{124, 153}, 1, true},      // on the line, 36 to the left
        {{160, 153.01}, 1, false},  // outbound runners are caught below the line only
        {{160, 163}, 2, true},      // returning, 10 above the line
        {{160, 163.01}, 2, false},
        {{160, 152.99}, 3, false},  // returning runners are caught above it only
    };
    for (const Case& c : cases) {
        HalfRun r;
        r.half.tagCount = 2;
        EXPECT_EQ(r.frame(c.at, c.stage), c.tagged) << c.at.x << "," << c.at.y << " stage " << c.stage;
        EXPECT_EQ(r.match.halfOver, c.tagged);
        EXPECT_EQ(r.match.score.message, c.tagged ? "Tagged!" : "");
        EXPECT_EQ(r.half.tagCount, c.tagged ? 3 : 2);
    }
}

TEST(RunnerHalf, TheStripsFollowTheCurrentRunnerAndTheCentreTaggerReachesTowardsIt) {
    HalfRun r;
    r.match.centerReach.reach = 16;
    r.placeRunner({100, 60});
    EXPECT_TRUE(runner::refreshStrips(r.match, r.half));  // on the left
    const court::HitRects& strips = r.match.hitRects;
    EXPECT_EQ(strips.runnerRects[1], (Rect{82, 60, 36, 5}));
    EXPECT_EQ(strips.taggerRects[2], (Rect{142, 148, 36, 5}));
    EXPECT_EQ(strips.taggerRects[5], (Rect{160 - 31, 211.5, 31, 5}));
    EXPECT_EQ(r.half.runnerSide, 1);
    EXPECT_EQ(strips.runnerRects[2], Rect{});  // never current: empty at the origin

    r.placeRunner({161, 60});
    r.match.progress[1] = stage::kReturning;
    EXPECT_FALSE(runner::refreshStrips(r.match, r.half));
    EXPECT_EQ(strips.runnerRects[1], (Rect{143, 55, 36, 5}));
    EXPECT_EQ(strips.taggerRects[2].y, 153);
    EXPECT_EQ(strips.taggerRects[5], (Rect{160, 211.5, 31, 5}));
    EXPECT_EQ(r.half.runnerSide, 2);
}

// A runner that stops being current keeps its strip where it was then: it is not tagged at
// its real place, but it can be tagged at the old one.
TEST(RunnerHalf, AStaleStripStaysWhereItsRunnerStoppedBeingCurrentAndCanBeTaggedThere) {
    HalfRun r;
    r.placeTagger(2, {40, 153});
    r.half.currentRunner = 2;
    EXPECT_FALSE(r.frame({240, 145}, 1));

    r.half.currentRunner = 1;
    r.placeTagger(3, {160, 275});  // runner 2 may now stand right under it: not current
    EXPECT_FALSE(r.frame(court::kRunnerStart[1], 1));

    r.placeTagger(2, {250, 153});  // over the old strip
    EXPECT_TRUE(r.frame(court::kRunnerStart[1], 1));
}

TEST(RunnerHalf, TheTripOutAndBackEndsInAHomeRun) {
    HalfRun r;
    auto track = [&](double y) {
        r.placeRunner({32, y});
        return runner::trackStage(r.match, r.half);
    };
    struct Step {
        double y;
        int stage;
        bool homeRun;
    };
    const Step trip[] = {
        {405, 1, false},   // not beyond 405 yet
        {406, 2, false},   // the far side
        {35, 2, false},    // line 1 itself is not past it
        {34, 3, false},    // back past line 1
        {8.01, 3, false},  // not yet on the home row
        {8, 3, true},
    };
    for (const Step& s : trip) {
        EXPECT_EQ(track(s.y), s.homeRun) << "y " << s.y;
        EXPECT_EQ(r.match.progress[1], s.stage) << "y " << s.y;
    }
    EXPECT_EQ(r.match.score.message, "Home Run!");
    EXPECT_FALSE(r.match.halfOver);  // the end of the run sets it
}

TEST(RunnerHalf, AnotherRunnerOnTheHomeRowCompletesTheHomeRunOfOneBackPastLineOne) {
    HalfRun r;
    r.match.progress[4] = stage::kBackPastLine1;
    EXPECT_TRUE(runner::trackStage(r.match, r.half));  // runner 1 on its starting place
    EXPECT_EQ(r.match.progress[1], stage::kOutbound);
}

// Line tagger j guards an outbound runner in zone j - 1 and a returning one in zone j; the
// centre tagger stations in the runner's zone 1 to 3.
TEST(RunnerHalf, EachZoneHasItsGuardAndItsStationOnTheWayOutAndBack) {
    struct Case {
        int zone;
        bool outbound;
        int guard;  // 0: nobody
        int station;
    };
    const Case cases[] = {
        {0, true, 1, 0},  {1, true, 2, 1},  {2, true, 3, 2},  {3, true, 4, 3},  {4, true, 0, 0},
        {4, false, 4, 0}, {3, false, 3, 3}, {2, false, 2, 2}, {1, false, 1, 1}, {0, false, 0, 0},
    };
    for (const Case& c : cases) {
        const runner::Roles roles = runner::rolesFor(c.zone, c.outbound);
        EXPECT_EQ(roles.guardLine, c.guard) << "zone " << c.zone << (c.outbound ? " out" : " back");
        EXPECT_EQ(roles.station, c.station) << "zone " << c.zone << (c.outbound ? " out" : " back");
    }
}

// The centre tagger widens its reach by 8 on three steps of every twenty: a runner standing
// just beyond its usual reach is tagged on the cycle's fourteenth step, not before.
TEST(RunnerHalf, TheCentreTaggersWiderReachTagsARunnerJustBeyondItsUsualReach) {
    HalfRun r;
    const Vec2 at{121, 214};  // 6 short of the usual reach on the left (160 - 15 - 18 = 127)
    int taggedAt = 0;
    for (int step = 1; step <= 20 && taggedAt == 0; ++step) {
        r.match.centerReach.step();
        if (r.frame(at, stage::kOutbound)) taggedAt = step;
    }
    EXPECT_EQ(taggedAt, 14);
    EXPECT_EQ(r.match.centerReach.reach, 8);
    EXPECT_EQ(court::findTag(r.match.hitRects).tagger, court::kCenterTagger);
}

// The current runner's walk played on the data: it is tagged in the first frame that brings
// its strip within 10 below the guard's line, wherever the frames fall.
TEST(RunnerHalf, AWalkingRunnerIsTaggedInTheFrameItComesWithinReach) {
    HalfRun r;
    r.placeRunner({160, 100});
    r.match.runners[1].start(runner::runnerWalk({160, 214}, court::playerWalkTime({160, 100}, {160, 214}, 3.5f)));
    double before = 0;
    bool tagged = false;
    for (int frame = 0; frame < 120 && !tagged; ++frame) {
        before = r.match.runners[1].place.y;
        r.match.runners[1].step(1.0 / 60, [](int) {});
        runner::refreshStrips(r.match, r.half);
        tagged = runner::testTag(r.match, r.half);
    }
    ASSERT_TRUE(tagged);
    EXPECT_LT(before, 143);
    EXPECT_GE(r.match.runners[1].place.y, 143);
    EXPECT_EQ(court::findTag(r.match.hitRects).tagger, 2);
    EXPECT_EQ(r.match.score.message, "Tagged!");
}

}  // namespace
}  // namespace lantag
