// The rules of a run on the match's own data, without a scene or a director: the clock, the
// points of a run and their count, the power-ups' effects and the centre tagger's reach.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "match/MatchState.h"

namespace lantag {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

std::string shown(const MatchClock& c) { return c.minutesText() + c.secondsText(); }

/// Ticks until the clock runs out; the ticks it took (0 when it never does within `limit`).
int ticksToRunOut(MatchClock c, int limit = 1000) {
    for (int t = 1; t <= limit; ++t)
        if (c.tick()) return t;
    return 0;
}

// --- The clock ------------------------------------------------------------------------------

TEST(MatchClock, AHalfShowsItsLastSecondOfAMinuteAsTheNextMinutes59AndRunsOutOnTick119) {
    MatchClock c = MatchClock::fromStored(1, 60);
    std::vector<std::string> seen;
    for (int t = 1; t <= 119; ++t) {
        const bool out = c.tick();
        EXPECT_EQ(out, t == 119) << "tick " << t;
        seen.push_back(shown(c));
    }
    EXPECT_EQ(seen[0], "01:59");
    EXPECT_EQ(seen[57], "01:02");
    EXPECT_EQ(seen[58], "01:01");
    EXPECT_EQ(seen[59], "00:59");  // 01:00 never shows
    EXPECT_EQ(seen[117], "00:01");
    EXPECT_EQ(seen[118], "00:00");
}

// A stored clock outside a half's range is kept within it, so it still runs out.
TEST(MatchClock, AStoredClockIsKeptWithinAHalf) {
    const struct {
        int minutes, seconds;
        const char* shown;
        int ticksToTimeUp;
    } cases[] = {
        {1, 20, "01:20", 79},  {kMin, kMin, "00:01", 1}, {0, 0, "00:01", 1},   {0, -5, "00:01", 1},
        {-3, 30, "00:30", 30}, {1, 61, "01:60", 119},    {5, 10, "01:10", 69}, {kMax, kMax, "01:60", 119},
    };
    for (const auto& c : cases) {
        const MatchClock clock = MatchClock::fromStored(c.minutes, c.seconds);
        EXPECT_EQ(shown(clock), c.shown) << c.minutes << ":" << c.seconds;
        EXPECT_EQ(ticksToRunOut(clock), c.ticksToTimeUp) << c.minutes << ":" << c.seconds;
    }
}

TEST(MatchState, TheClockRunningOutEndsTheRunAsTimeUp) {
    MatchState s;
    s.clock = MatchClock::fromStored(0, 2);
    EXPECT_FALSE(s.tickClock());
    EXPECT_FALSE(s.halfOver);
    EXPECT_TRUE(s.tickClock());
    EXPECT_TRUE(s.halfOver);
    EXPECT_EQ(s.score.message, "Time is Up!");
    EXPECT_EQ(runEndOf(s.score.message), RunEnd::TimeUp);
}

// --- Points ---------------------------------------------------------------------------------

TEST(Points, ByHowFarTheRunnerGotOutOrBack) {
    struct Case {
        int y;
        int outbound;
        int returning;
    };
    const Case cases[] = {
        {-3, 0, 0},  {8, 0, 0},    {15, 0, 0},   {16, 0, 14},  {55, 0, 14},  {56, 2, 14},  {133, 2, 14},
        {134, 2, 12}, {173, 2, 12}, {174, 4, 12}, {255, 4, 12}, {256, 4, 10}, {295, 4, 10}, {296, 6, 10},
        {375, 6, 10}, {376, 6, 8},  {415, 6, 8},  {416, 0, 0},  {470, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outboundPoints(c.y), c.outbound) << "y " << c.y;
        EXPECT_EQ(returningPoints(c.y), c.returning) << "y " << c.y;
    }
}

// A tag or the time-up scores the best runner's points by its stage; a home run is worth 20
// wherever the runners stand; a run with no ending leaves the points alone.
TEST(MatchState, ARunScoresItsBestRunnerOrTwentyForAHomeRun) {
    const PerMember<int> y{{8, 200, 8, 120, 420}};
    struct Case {
        RunEnd end;
        int half;
    };
    for (const Case& c : {Case{RunEnd::Tagged, 14}, Case{RunEnd::TimeUp, 14}, Case{RunEnd::HomeRun, 20},
                          Case{RunEnd::None, 3}}) {
        MatchState s;
        s.resetRun();
        s.progress[4] = stage::kReturning;
        s.score.half = 3;
        s.scoreRun(c.end, y);
        EXPECT_EQ(s.score.half, c.half) << messageOf(c.end);
        if (c.end == RunEnd::Tagged) {
            EXPECT_EQ(s.score.runnerPoints[2], 4);   // outbound at 200
            EXPECT_EQ(s.score.runnerPoints[4], 14);  // on the way back at 120
            EXPECT_EQ(s.score.runnerPoints[5], 0);   // beyond line 4, still outbound
        }
    }
}

// The count moves the run's points (and the bonus still pending) one by one into the
// runners' score: the player's in the runner half, the computer's in the tagger half.
TEST(MatchState, TheCountMovesTheRunsPointsIntoTheRunnersScore) {
    for (bool playerRuns : {true, false}) {
        MatchState s;
        s.playerRuns = playerRuns;
        s.score.player = 30;
        s.score.computer = 5;
        s.score.half = 20;
        s.powerUps.points = 3;
        s.startCount();
        EXPECT_EQ(s.powerUps.points, 0);
        int moved = 0;
        while (s.countOnePoint()) ++moved;
        EXPECT_EQ(moved, 23);
        EXPECT_TRUE(s.countDone());
        EXPECT_EQ(s.score.player, playerRuns ? 53 : 30);
        EXPECT_EQ(s.score.computer, playerRuns ? 5 : 28);
    }
}

TEST(MatchState, ScoresAndCoinsStayAtTheTopOfTheirRange) {
    MatchState s;
    s.score.player = kMax - 1;
    s.score.half = 5;
    while (s.countOnePoint()) {}
    EXPECT_EQ(s.score.player, kMax);
    s.score.player = kMax - 1;
    s.powerUps.points = 4;
    while (s.addBonusPoint()) {}
    EXPECT_EQ(s.score.player, kMax);
    s.score.matchCoins = kMax - 3;
    s.collectPowerUp(5);
    EXPECT_EQ(s.score.matchCoins, kMax);
}

// --- Power-ups ------------------------------------------------------------------------------

TEST(MatchState, EachPowerUpKindChangesWhatItShould) {
    struct Case {
        int kind;
        bool active;
        float speedDivisor;
        int points;
        int coins;
    };
    const Case cases[] = {
        {1, true, 1.5f, 0, 0},  {2, true, 3.5f, 0, 0},   {3, false, 3.5f, 10, 0}, {4, false, 3.5f, 20, 0},
        {5, false, 3.5f, 0, 10}, {6, false, 3.5f, 0, 5}, {7, false, 3.5f, 0, 2},
        {0, false, 3.5f, 0, 2},  // a power-up of no known kind counts as kind 7
    };
    for (const Case& c : cases) {
        MatchState s;
        s.resetRun();
        const powerups::Kind& kind = s.collectPowerUp(c.kind);
        EXPECT_STREQ(kind.name, c.kind == 0 ? "PowerUp7" : powerups::kKinds[c.kind].name);
        EXPECT_EQ(s.powerUps.active, c.active) << c.kind;
        EXPECT_FLOAT_EQ(s.powerUps.speedDivisor, c.speedDivisor) << c.kind;
        EXPECT_EQ(s.powerUps.points, c.points) << c.kind;
        EXPECT_EQ(s.score.matchCoins, c.coins) << c.kind;
        EXPECT_EQ(s.score.player, 0) << c.kind;  // bonus points come in one by one
    }
}

TEST(MatchState, BonusPointsComeInOneByOneAndTheSpeedEndsWithItsBanner) {
    MatchState s;
    s.resetRun();
    s.collectPowerUp(3);
    int added = 0;
    while (s.addBonusPoint()) ++added;
    EXPECT_EQ(added, 10);
    EXPECT_EQ(s.score.player, 10);
    s.collectPowerUp(1);
    s.endSpeed();
    EXPECT_FLOAT_EQ(s.powerUps.speedDivisor, 3.5f);
}

// --- The centre tagger's reach --------------------------------------------------------------

TEST(ReachCycle, WidensOnThreeStepsInTwentyAndRepeats) {
    ReachCycle cycle;
    std::vector<int> reach;
    for (int call = 1; call <= 40; ++call) {
        cycle.step();
        reach.push_back(cycle.reach);
    }
    std::vector<int> expected(40, 0);
    for (int first : {14, 34}) {
        expected[first - 1] = 8;
        expected[first] = 16;
        expected[first + 1] = 24;
    }
    EXPECT_EQ(reach, expected);
    EXPECT_EQ(cycle.tick, 20);
    cycle.restart();
    EXPECT_EQ(cycle.reach, 0);
    EXPECT_EQ(cycle.tick, 0);
}

// --- Endings --------------------------------------------------------------------------------

TEST(RunEnd, MessagesAndWhatFollows) {
    for (RunEnd end : {RunEnd::HomeRun, RunEnd::Tagged, RunEnd::TimeUp}) EXPECT_EQ(runEndOf(messageOf(end)), end);
    EXPECT_EQ(runEndOf(""), RunEnd::None);
    EXPECT_EQ(runEndOf("Pause!"), RunEnd::None);
    EXPECT_TRUE(continuesHalf(RunEnd::HomeRun));
    EXPECT_TRUE(continuesHalf(RunEnd::Tagged));
    EXPECT_FALSE(continuesHalf(RunEnd::TimeUp));
    EXPECT_FALSE(continuesHalf(RunEnd::None));
}

}  // namespace
}  // namespace lantag
