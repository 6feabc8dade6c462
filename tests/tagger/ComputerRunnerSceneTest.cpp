// The computer's runners on the court: a clear run, a turn-back at a guarded line, runner 3's
// straight turn-back, the turn for home past line 4, and one runner in motion at a time.

#include <gtest/gtest.h>

#include <string>

#include "tests/tagger/TaggerFixture.h"

namespace lantag {
namespace {

using platform::Vec2;

class ComputerRunnerSceneTest : public test::TaggerFixture {
protected:
    void SetUp() override {
        m = enterTaggerHalf();
        ASSERT_NE(m, nullptr);
        step(1);
    }
    /// Steps until runner k stands at `at`; the seconds it took, or -1.
    double secondsUntilAt(int k, Vec2 at, double maxSeconds = 2) {
        const double start = time();
        return waitUntilAt(m->runners[k], at, maxSeconds) ? time() - start : -1;
    }
    /// Steps until runner k stops going up; when and where it turned.
    struct Turn {
        double seconds;
        Vec2 at;
    };
    Turn untilItTurns(int k, double maxSeconds = 2) {
        const double start = time();
        Vec2 last = m->runners[k]->position();
        Turn turn{-1, last};
        stepUntil([&] {
            const Vec2 now = m->runners[k]->position();
            if (now.y < last.y) return true;
            turn = {time() - start, now};
            last = now;
            return false;
        }, maxSeconds);
        return turn;
    }
    int runnersInMotion() const {
        int moving = 0;
        for (int k = 1; k <= 5; ++k) moving += m->runners[k]->numberOfRunningActions() > 0;
        return moving;
    }
    TaggerScene* m = nullptr;
};

TEST_F(ComputerRunnerSceneTest, AClearRunCrossesTheLineAndTheRunnerDecidesAgain) {
    put(m, Side::Taggers, 1, {116, 35});
    m->stepRunner(1, runnerRules::StepForm::Drawn);
    EXPECT_NEAR(secondsUntilAt(1, {50, 94}), 0.595, 2 * kFrame);
    // Tagger 2 stands on the centre line: on through zone 2.
    EXPECT_NEAR(secondsUntilAt(1, {50, 214}), 120 / court::kWalkUnitsPerSecond, 2 * kFrame);
    EXPECT_EQ(m->match().progress[1], 1);
    EXPECT_EQ(frameName(m->runnerSprites[1]).substr(0, 8), "team5-1b");  // running out
}

TEST_F(ComputerRunnerSceneTest, AGuardedLineTurnsTheRunnerBackIntoItsOtherLane) {
    put(m, Side::Runners, 1, {50, 94});
    put(m, Side::Taggers, 2, {46, 153});
    m->move1();
    // Up to the approach point 15 short of line 2 (to within a frame's walk) ...
    const Turn turn = untilItTurns(1);
    EXPECT_NEAR(turn.seconds, 44 / court::kWalkUnitsPerSecond, 2 * kFrame);
    EXPECT_NEAR(turn.at.y, 138, 2.5);
    EXPECT_EQ(m->half().runnerLane[1], 2);
    // ... and back, diagonally, into lane 110.
    EXPECT_NEAR(secondsUntilAt(1, {110, 94}), Vec2(50, 138).distanceTo({110, 94}) / court::kWalkUnitsPerSecond,
                3 * kFrame);
    step(2);
    // It stands, and the turn has passed to a runner drawn at random.
    EXPECT_EQ(frameName(m->runnerSprites[1]).substr(0, 8), "team5-1f");
    EXPECT_EQ(runnersInMotion(), 1);
    for (int f = 0; f < 600; ++f) {
        step(1);
        ASSERT_LE(runnersInMotion(), 1) << "frame " << f;
    }
}

TEST_F(ComputerRunnerSceneTest, RunnerThreeTurnsBackAlongItsLaneInTwoEqualLegs) {
    m->half().runnerLane[3] = 1;
    put(m, Side::Runners, 3, {110, 94});
    put(m, Side::Taggers, 2, {116, 153});
    m->stepRunner(3, runnerRules::StepForm::Drawn);
    const Turn turn = untilItTurns(3);
    EXPECT_NEAR(turn.seconds, 0.30, 2 * kFrame);
    EXPECT_NEAR(turn.at.y, 138, 2.5);
    EXPECT_EQ(turn.at.x, 110);
    EXPECT_NEAR(secondsUntilAt(3, {110, 94}), 0.30, 2 * kFrame);
    EXPECT_EQ(m->half().runnerLane[3], 1);
}

TEST_F(ComputerRunnerSceneTest, PastLineFourTheRunnerTurnsForHome) {
    put(m, Side::Runners, 1, {50, 335});
    m->move1();
    ASSERT_GT(secondsUntilAt(1, {50, 408}), 0);
    EXPECT_EQ(m->match().progress[1], 2);  // decided in the step that follows its arrival
    step(2);
    EXPECT_EQ(frameName(m->runnerSprites[1]).substr(0, 8), "team5-1a");
    EXPECT_GT(secondsUntilAt(1, {50, 335}), 0);  // tagger 4 is on the centre line: clear
}

TEST_F(ComputerRunnerSceneTest, BeforeTheFirstDrawRunnerFiveIsInPlay) {
    EXPECT_EQ(m->half().activeRunner, 0);
    EXPECT_EQ(m->activeRunnerNumber(), 5);
    m->randomMove(m);
    EXPECT_EQ(runnersInMotion(), 1);
    EXPECT_GT(m->runners[m->activeRunnerNumber()]->numberOfRunningActions(), 0u);
}

TEST_F(ComputerRunnerSceneTest, AfterTheRunEndsNoRunnerIsDrawnOrChangesItsLook) {
    step(30);
    m->match().halfOver = true;
    m->randomMove(m);
    step(1);
    EXPECT_EQ(runnersInMotion(), 0);
    const std::string before = frameName(m->runnerSprites[2]);
    m->runnerSprites[2]->stopAllActions();
    m->move(2);
    m->changeSprite3(m->runnerSprites[2]);
    step(30);
    EXPECT_EQ(frameName(m->runnerSprites[2]), before);
}

}  // namespace
}  // namespace lantag
