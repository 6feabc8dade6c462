// The computer's taggers in the runner half: who guards, who patrols, where the centre
// tagger stands, and the shapes of their patterns, on the director frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "match/Court.h"
#include "platform/nodes/Sprite.h"
#include "platform/random/Random.h"
#include "runner/RunnerScene.h"
#include "tests/match/MatchFixture.h"

namespace lantag {
namespace {

using platform::Node;
using platform::Vec2;

class ComputerTaggersTest : public test::MatchFixture {
protected:
    /// A started run with the current runner held at `at` (the update keeps running).
    RunnerScene* runWithRunnerAt(Vec2 at, int runner = 1, int stage = 1) {
        RunnerScene* m = enterAndStart<RunnerScene>();
        if (runner != 1) m->half().currentRunner = runner;
        put(m, Side::Runners, runner, {at});
        m->match().progress[runner] = stage;
        return m;
    }
    /// Steps until `done` or `seconds` pass; the frames stepped.
    int framesUntil(const std::function<bool()>& done, double seconds) {
        int frames = 0;
        while (!done() && frames < seconds * 60) {
            step(1);
            ++frames;
        }
        return frames;
    }
    struct Span {
        double low = 1e9, high = -1e9;
    };
    Span xSpan(const Node* body, int frames) {
        Span s;
        for (int i = 0; i < frames; ++i) {
            step(1);
            s.low = std::min(s.low, body->position().x);
            s.high = std::max(s.high, body->position().x);
        }
        return s;
    }
};

TEST_F(ComputerTaggersTest, AnOutboundRunnerOnTheHomeRowIsGuardedByLineTaggerOneOnItsSide) {
    struct Case {
        int runner;
        double spot;
    };
    for (const Case& c : {Case{1, 65}, Case{4, 255}}) {
        SCOPED_TRACE(c.runner);
        RunnerScene* m = runWithRunnerAt(court::kRunnerStart[c.runner], c.runner);
        Node* guard = m->taggers[1];
        // It walks there at 147.69 units a second: 95 units in about 0.64 s.
        const int walk = framesUntil([&] { return guard->position().x == c.spot; }, 2);
        EXPECT_NEAR(walk / 60.0, 95 / 147.6923, 3.0 / 60);
        EXPECT_FALSE(m->half().patrolling[1]);
        EXPECT_EQ(guard->position().y, 35);
        // Then it swings 45 to each side of the spot, 0.5 s a leg: 2 s a cycle.
        const int out = framesUntil([&] { return std::abs(guard->position().x - c.spot) > 44.99; }, 1);
        EXPECT_NEAR(out, 31, 2);
        const int back = framesUntil([&] { return std::abs(guard->position().x - c.spot) < 0.01; }, 1);
        EXPECT_EQ(back, 30);
        const Span swing = xSpan(guard, 120);
        EXPECT_NEAR(swing.low, c.spot - 45, 0.01);
        EXPECT_NEAR(swing.high, c.spot + 45, 0.01);
    }
}

TEST_F(ComputerTaggersTest, TheGuardTurnsAtOnceWhenTheRunnerCrossesTheCentreLine) {
    RunnerScene* m = runWithRunnerAt({150, 8});
    wait(2);
    EXPECT_FALSE(m->half().guardOnRight);
    const double x = m->taggers[1]->position().x;
    ASSERT_LT(x, 160);
    put(m, Side::Runners, 1, {170, 8});
    step(1);  // the update sends it off
    EXPECT_TRUE(m->half().guardOnRight);
    step(2);
    EXPECT_GT(m->taggers[1]->position().x, x);
    framesUntil([&] { return m->taggers[1]->position().x == 255; }, 3);
    EXPECT_EQ(m->taggers[1]->position(), (Vec2{255, 35}));
}

TEST_F(ComputerTaggersTest, CrossingLineOneHandsTheGuardToLineTaggerTwoAndCallsTheCentreTaggerDown) {
    RunnerScene* m = runWithRunnerAt({32, 8});
    wait(1.5);  // line tagger 1 guards on the left
    put(m, Side::Runners, 1, {100, 40});  // zone 1, outbound
    step(1);
    EXPECT_TRUE(m->half().patrolling[1]);
    EXPECT_FALSE(m->half().patrolling[2]);
    EXPECT_EQ(m->half().centerZone, 1);
    // Line tagger 1 goes to the patrol start on its half and sweeps right first.
    framesUntil([&] { return m->taggers[1]->position().x == 60; }, 1.5);
    EXPECT_EQ(m->taggers[1]->position(), (Vec2{60, 35}));
    wait(0.5);
    EXPECT_GT(m->taggers[1]->position().x, 100);
    wait(2.5);
    // Line tagger 2 guards around (70, 153), the centre tagger bobs around (160, 94).
    EXPECT_LE(std::abs(m->taggers[2]->position().x - 70), 44 + 1e-6);
    EXPECT_EQ(m->taggers[5]->position().x, 160);
    EXPECT_LE(std::abs(m->taggers[5]->position().y - 94), 60 + 1e-6);
}

// One trip out and back, step by step: the tagger step follows the roles of each zone
// (runner::rolesFor, tested on its own) — the line tagger ahead guards, the others patrol,
// the centre tagger stations in zones 1 to 3 and otherwise stays where it was.
TEST_F(ComputerTaggersTest, EachZoneHasItsGuardAndItsStationOnTheWayOutAndBack) {
    EXPECT_EQ(court::zoneOf(35), 0);
    EXPECT_EQ(court::zoneOf(153), 1);
    EXPECT_EQ(court::zoneOf(153.01), 2);
    EXPECT_EQ(court::zoneOf(395.01), 4);
    struct Place {
        double y;
        int stage;
    };
    RunnerScene* m = enterAndStart<RunnerScene>();
    m->unscheduleUpdate();
    int station = m->half().centerZone;
    for (const Place& p : {Place{8, 1}, {153, 1}, {200, 1}, {300, 1}, {420, 1}, {420, 2}, {300, 2}, {200, 2},
                           {100, 2}, {20, 3}}) {
        SCOPED_TRACE(testing::Message() << p.y << " stage " << p.stage);
        put(m, Side::Runners, 1, {100, p.y});
        m->match().progress[1] = p.stage;
        m->taggerStep();
        const runner::Roles roles = runner::rolesFor(court::zoneOf(p.y), p.stage == 1);
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(m->half().patrolling[j], j != roles.guardLine) << "line tagger " << j;
        if (roles.station != 0) station = roles.station;
        EXPECT_EQ(m->half().centerZone, station);
    }
}

TEST_F(ComputerTaggersTest, PatrolSweepsStartTowardsTheCentreAndCoverTheirLegs) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    m->unscheduleUpdate();
    struct Case {
        int line;
        double from;
        double reach;  // a + b + c
    };
    for (const Case& c : {Case{1, 60, 200}, Case{4, 260, -170}}) {
        SCOPED_TRACE(c.line);
        Node* body = m->taggers[c.line];
        m->placeMember(Side::Taggers, c.line, {c.from, court::kLineY[c.line]});
        m->move2(c.line);
        EXPECT_EQ(m->half().sweepSide, c.from <= 160 ? 1 : 2);
        const Span sweep = xSpan(body, 3 * 60 + 12);  // one 3.2 s cycle
        EXPECT_NEAR(c.reach > 0 ? sweep.high : sweep.low, c.from + c.reach, 1e-6);
        EXPECT_NEAR(c.reach > 0 ? sweep.low : sweep.high, c.from, 1e-6);
    }
}

// The centre tagger's bob goes 60 up first for a draw & 3 of 1 or 3, 60 down for 0 or 2, and
// comes back to where it started after its two legs.
TEST_F(ComputerTaggersTest, TheCentreTaggerBobsTheWayItsDrawSays) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    m->unscheduleUpdate();
    Node* center = m->taggers[5];
    for (uint32_t low : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "draw & 3 = " << low);
        uint64_t seed = 1;
        while ((platform::Random(seed).next() & 3u) != low) ++seed;
        director().random().seed(seed);
        m->placeMember(Side::Taggers, 5, court::kCenterStations[2]);
        m->move3();
        step(1 + 24);  // from the next action step on, one 0.4 s leg
        const double up = low == 1 || low == 3 ? 1 : -1;
        EXPECT_NEAR(center->position().y, 214 + up * 60, 1e-6);
        EXPECT_EQ(center->position().x, 160);
        step(24);
        EXPECT_NEAR(center->position().y, 214, 1e-6);
    }
}

// At a run's first tap the taggers of lines 2, 3 and 4 step aside by 95, 90 and 85 in half a
// second, lines 2 and 4 one way and line 3 the other, the way drawn once for all three.
TEST_F(ComputerTaggersTest, TheOpeningStepsOfLinesTwoToFourHaveTheirOwnLengths) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        director().random().seed(seed);
        RunnerScene* m = enterAndStart<RunnerScene>();
        m->unscheduleUpdate();
        double from[5] = {};
        for (int line = 2; line <= 4; ++line) from[line] = m->taggers[line]->position().x;
        step(31);  // the tap's frame steps it by nothing, then thirty frames: half a second
        const double side = m->taggers[2]->position().x < from[2] ? 1 : -1;
        const double expected[5] = {0, 0, -95, 90, -85};
        for (int line = 2; line <= 4; ++line) {
            EXPECT_NEAR(m->taggers[line]->position().x - from[line], side * expected[line], 1e-6) << line;
        }
    }
}

TEST_F(ComputerTaggersTest, OnceTheRunHasEndedAPatternStopsItsTaggerWhereItStands) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    m->unscheduleUpdate();
    m->match().halfOver = true;
    for (int j : {1, 3}) {
        m->move1(j);
        m->move2(j);
    }
    m->move3();
    const Vec2 before = m->taggers[3]->position();
    step(60);
    EXPECT_EQ(m->taggers[3]->position(), before);
    EXPECT_EQ(m->taggers[5]->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace lantag
