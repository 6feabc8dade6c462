// Runner control: where a tap may send the current runner (the band rule), how fast it
// walks, and how a refused or an accepted tap treats a walk under way.

#include <gtest/gtest.h>

#include <string>

#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "runner/RunnerRules.h"
#include "runner/RunnerScene.h"
#include "tests/match/MatchFixture.h"

namespace lantag {
namespace {

using platform::Node;
using platform::Sprite;
using platform::Vec2;

class RunnerControlTest : public test::MatchFixture {
protected:
    /// A started run whose frame update is off, so that nothing but the walks moves runners.
    RunnerScene* quietRun() {
        RunnerScene* m = enterAndStart<RunnerScene>();
        step(1);  // the tiles
        m->unscheduleUpdate();
        return m;
    }
    static Vec2 tileAt(const RunnerScene& m, int i) { return m.tiles[static_cast<std::size_t>(i)]->position(); }
};

// Tiles: 0..3 at y 68, 4..7 at 122, 12..15 at 244, 16..19 at 308, 24..27 at 414, 28..32 home.
TEST_F(RunnerControlTest, TheBandRuleKeepsARunnerFromGoingBackBehindTheLineItCrossedLast) {
    struct Case {
        const char* what;
        int progress;
        Vec2 from;
        int tile;
        bool allowed;
    };
    const Case cases[] = {
        {"outbound between lines 1 and 2, to the home row", 1, {120, 100}, 28, false},
        {"outbound between lines 1 and 2, just above line 1", 1, {120, 100}, 0, true},
        {"outbound between lines 1 and 2, across lines 2, 3 and 4", 1, {120, 100}, 25, true},
        {"outbound on line 2, back below it", 1, {120, 153}, 5, false},
        {"outbound between lines 3 and 4, above line 3", 1, {120, 300}, 17, true},
        {"outbound between lines 3 and 4, below line 3", 1, {120, 300}, 13, false},
        {"returning between lines 2 and 3, to a home tile", 2, {120, 200}, 30, true},
        {"returning between lines 2 and 3, below line 2", 2, {120, 200}, 5, true},
        {"returning between lines 2 and 3, just below line 3", 2, {120, 200}, 13, true},
        {"returning between lines 2 and 3, above line 3", 2, {120, 200}, 17, false},
        {"returning between lines 1 and 2, above line 2", 3, {120, 100}, 9, false},
        {"outbound on the home row, anywhere", 1, {32, 8}, 24, true},
        {"returning on the home row, anywhere", 3, {32, 8}, 24, true},
        {"outbound beyond line 4, home", 1, {120, 414}, 28, true},
        {"returning beyond line 4, to the first row", 2, {120, 414}, 0, true},
    };
    RunnerScene* m = quietRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* body = m->runners[1];
        m->placeMember(Side::Runners, 1, c.from);
        m->match().progress[1] = c.progress;
        EXPECT_EQ(runner::walkAllowed(c.progress == 1, c.from.y, tileAt(*m, c.tile).y), c.allowed);
        m->startMove(m->tiles[static_cast<std::size_t>(c.tile)]);
        EXPECT_EQ(body->numberOfRunningActions() > 0, c.allowed);
        if (c.allowed) {
            // Straight there, across however many lines.
            step(300);
            EXPECT_EQ(body->position(), tileAt(*m, c.tile));
        }
    }
}

TEST_F(RunnerControlTest, ARunnerWalks137UnitsASecondAnd320UnderTheSpeedPowerUp) {
    struct Case {
        float divisor;
        double unitsPerSecond;
    };
    for (const Case& c : {Case{3.5f, 480 / 3.5}, Case{1.5f, 320}}) {
        SCOPED_TRACE(c.divisor);
        RunnerScene* m = quietRun();
        m->match().powerUps.speedDivisor = c.divisor;
        put(m, Side::Runners, 1, {tileAt(*m, 1)});  // (120, 68)
        m->startMove(m->tiles[25]);                 // (120, 414)
        step(1);  // the walk's first step moves nothing
        EXPECT_EQ(m->runners[1]->position().y, 68);
        step(60);
        EXPECT_NEAR(m->runners[1]->position().y, 68 + c.unitsPerSecond, 1e-6);
        // The figure runs in its outbound pose while it walks, and stands when it arrives.
        EXPECT_GT(m->runnerSprites[1]->numberOfRunningActions(), 0u);
        m->match().powerUps.speedDivisor = 3.5f;  // a walk keeps the speed it started with
        step(30);
        EXPECT_NEAR(m->runners[1]->position().y, std::min(414.0, 68 + 1.5 * c.unitsPerSecond), 1e-6);
    }
}

TEST_F(RunnerControlTest, ARefusedTapLeavesTheWalkAloneAndAnAcceptedOneTurnsTheRunnerAtOnce) {
    RunnerScene* m = quietRun();
    Sprite* body = m->runners[1];
    put(m, Side::Runners, 1, {120, 100});
    tap(tileAt(*m, 25));  // (120, 414), straight up
    step(60);             // now between lines 2 and 3
    const double y = body->position().y;
    ASSERT_GT(y, 153);
    ASSERT_LT(y, 275);

    tap(tileAt(*m, 5));  // back below line 2: refused, the walk goes on up
    EXPECT_EQ(m->tapMarker->position(), tileAt(*m, 5));  // the marker shows all the same
    step(10);
    EXPECT_GT(body->position().y, y);
    EXPECT_EQ(body->position().x, 120);

    tap(tileAt(*m, 14));  // (200, 244): accepted, the runner turns towards it at once
    const Vec2 turned = body->position();
    step(5);
    EXPECT_GT(body->position().x, turned.x);
    step(120);
    EXPECT_EQ(body->position(), tileAt(*m, 14));
}

TEST_F(RunnerControlTest, TapsMoveOnlyTheCurrentRunnerAndNothingOnceTheRunHasEnded) {
    RunnerScene* m = quietRun();
    tapNode(m->roster.buttons[3]->items()[0]);  // the button over runner 3 takes the tap
    EXPECT_EQ(m->half().currentRunner, 3);
    EXPECT_EQ(m->runners[1]->numberOfRunningActions(), 0u);
    tap(tileAt(*m, 2));  // (200, 68)
    step(120);
    EXPECT_EQ(m->runners[3]->position(), tileAt(*m, 2));
    EXPECT_EQ(m->runners[1]->position(), (Vec2{32, 8}));

    m->match().halfOver = true;
    tap(tileAt(*m, 6));
    step(120);
    EXPECT_EQ(m->runners[3]->position(), tileAt(*m, 2));
}

}  // namespace
}  // namespace lantag
