// The end of a run: the points, the count into the match score, the one `getScore` every
// ended run reaches, the centre tagger's reach cycle, and where the tap after the count
// leads.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "match/MatchScene.h"
#include "match/PowerUp.h"
#include "platform/actions/Action.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "runner/RunnerScene.h"
#include "shell/StoredState.h"
#include "tagger/TaggerScene.h"
#include "tests/match/MatchFixture.h"

namespace lantag {
namespace {

using platform::Node;
using platform::Vec2;

class ScoringTest : public test::MatchFixture {
protected:
    /// Ends the run of `m` with `message` as the frame update or the clock would, and steps
    /// until the count is over and the panel waits for the tap.
    void endAndCount(MatchScene& m, const char* message) {
        m.match().score.message = message;
        m.requestScore();
        ASSERT_TRUE(stepUntil([&] { return m.awaitingTap; }, 10));
    }
};

TEST_F(ScoringTest, ATagScoresTheBestRunnersPointsAndAHomeRunTwentyWhereverTheRunnersStand) {
    struct Case {
        const char* message;
        int points;
    };
    for (const Case& c : {Case{"Tagged!", 14}, Case{"Time is Up!", 14}, Case{"Home Run!", 20}}) {
        SCOPED_TRACE(c.message);
        RunnerScene* m = enterAndStart<RunnerScene>({.playerScore = 30});
        put(m, Side::Runners, 2, {40, 200.9});
        put(m, Side::Runners, 4, {224, 120});
        m->match().progress[4] = 2;
        m->match().score.message = c.message;
        m->requestScore();
        step(1);
        EXPECT_EQ(m->panels.halfLabel->getString(), "Score: " + std::to_string(c.points));
        EXPECT_EQ(m->panels.totalLabel->getString(), "Total: 30");
        if (c.points == 14) {
            EXPECT_EQ(m->match().score.runnerPoints[2], 4);
            EXPECT_EQ(m->match().score.runnerPoints[4], 14);
        }
        ASSERT_TRUE(stepUntil([&] { return m->awaitingTap; }, 5));
        EXPECT_EQ(m->match().score.player, 30 + c.points);
        EXPECT_EQ(m->clockPanel.playerScoreLabel->getString(), "0" + std::to_string(30 + c.points));
    }
}

TEST_F(ScoringTest, TheCountAddsOnePointEveryTwentiethOfASecondAfterThePanelArrives) {
    TaggerScene* m = enterAndStart<TaggerScene>({.computerScore = 5});
    m->match().score.message = "Home Run!";
    m->requestScore();
    step(1);
    EXPECT_TRUE(m->match().halfOver);
    EXPECT_FALSE(m->panels.pauseMenu->isVisible());
    EXPECT_EQ(m->panels.title->getString(), "Home Run!");
    // The panel slides in for 0.5 s and rests 0.5 s; then the count starts.
    std::vector<int> changes;
    int last = m->match().score.computer;
    for (int f = 1; f <= 150 && !m->awaitingTap; ++f) {
        step(1);
        if (m->match().score.computer != last) changes.push_back(f);
        last = m->match().score.computer;
    }
    ASSERT_EQ(changes.size(), 20u);
    EXPECT_NEAR(changes.front(), 60 + 3, 2);
    for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 3) << i;
    EXPECT_EQ(m->match().score.computer, 25);
    EXPECT_EQ(m->clockPanel.computerScoreLabel->getString(), "025");  // the runners' side is the computer's here
    EXPECT_EQ(m->clockPanel.playerScoreLabel->getString(), "000");
    // The computer's points, named as the clock bar names them.
    EXPECT_EQ(m->panels.totalLabel->getString(), "CPU Total: 25");
    EXPECT_EQ(m->panels.halfLabel->getString(), "CPU Score: 20");  // it keeps what the panel arrived with
    EXPECT_NE(findByText("Tap to Continue..."), nullptr);
}

TEST_F(ScoringTest, TimeUpWithEveryoneHomeScoresNothingAndAsksForTheTapAtOnce) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    m->match().halfOver = true;  // as the clock leaves it
    m->match().score.message = "Time is Up!";
    m->requestScore();
    step(1);
    EXPECT_EQ(m->panels.halfLabel->getString(), "Score: 0");
    wait(1.0);  // the panel's slide and rest
    ASSERT_TRUE(stepUntil([&] { return m->awaitingTap; }, 4.0 / 60));
    Node* next = findByText("Tap to Continue...");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->parent(), m->panels.popup);
    EXPECT_EQ(next->scaleX(), 0);  // it grows in
    wait(0.9);
    EXPECT_EQ(next->scaleX(), 1);
    EXPECT_TRUE(m->isTouchEnabled());
}

// The bonus points still being counted when the run ends join the run's points.
TEST_F(ScoringTest, PendingBonusPointsJoinTheRunsPointsInTheCount) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    m->match().powerUps.points = 7;
    endAndCount(*m, "Home Run!");
    EXPECT_EQ(m->match().score.player, 27);
    EXPECT_EQ(m->panels.halfLabel->getString(), "Score: 20");
}

// The scene steps the reach cycle every 0.09 s from the start of the run.
TEST_F(ScoringTest, TheSceneStepsTheReachCycleEveryNineHundredthsOfASecond) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    step(1);
    EXPECT_EQ(m->match().centerReach.tick, 1);  // the first step came at once
    wait(0.09 * 14);
    EXPECT_NEAR(m->match().centerReach.tick, 15, 1);
    ReachCycle expected;
    while (expected.tick != m->match().centerReach.tick) expected.step();
    EXPECT_EQ(m->match().centerReach.reach, expected.reach);
}

// Every run that ends reaches `getScore` once, at the next action step: a spawn step due
// with it places nothing (and so stops nothing), a pick-up that stops the scene's own actions
// after the end was asked for does not lose it, and a second request (a tag and a home run in
// the same frame) adds nothing.
TEST_F(ScoringTest, AnEndedRunReachesGetScoreOnceWhateverStopsTheScenesActions) {
    struct Case {
        const char* what;
        bool spawnFirst;
        bool pickUpAfter;
        bool secondRequest;
    };
    const Case cases[] = {
        {"a spawn step due in the same action step", true, false, false},
        {"a speed pick-up right after the request", false, true, false},
        {"a tag and a home run in the same frame", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerScene* m = enterAndStart<RunnerScene>();
        step(1);
        m->stopAllActions();
        clearEvents();
        if (c.spawnFirst) m->runAction(platform::CallFuncN::create([m](Node* s) { m->addPowerUp(s); }));
        m->match().score.message = "Home Run!";
        m->requestScore();
        if (c.secondRequest) {
            m->match().score.message = "Tagged!";
            m->requestScore();
            m->match().score.message = "Home Run!";
            m->requestScore();
        }
        if (c.pickUpAfter) {
            m->layPowerUp(1, -1, m->placeOf(Side::Runners, 1));
            PerMember<platform::Rect> strips{};
            strips[1] = {0, 0, 320, 480};
            m->collectPowerUps(strips);
            EXPECT_TRUE(m->match().powerUps.active);
        }
        step(1);  // getScore, at the next action step
        EXPECT_TRUE(m->match().halfOver);
        // The spawn step due with it places nothing behind the end-of-run panel.
        EXPECT_TRUE(m->match().courtPowerUps.lying.empty());
        EXPECT_EQ(count(sounds(), assets::sounds::kPowerUpAppears), 0);
        step(2);
        EXPECT_EQ(count(sounds(), assets::sounds::kHomeRun), 1);
        EXPECT_EQ(count(sounds(), assets::sounds::kTag), 0);
        EXPECT_EQ(m->panels.title->getString(), "Home Run!");
        ASSERT_TRUE(stepUntil([&] { return m->awaitingTap; }, 5));
        EXPECT_EQ(m->match().score.player, 20);
    }
}

// --- Routing ----------------------------------------------------------------------------------

TEST_F(ScoringTest, AContinuationAfterATagKeepsTheClockScoresAndCoinsAndSkipsTheOpening) {
    RunnerScene* m = enterAndStart<RunnerScene>({.minutes = 0, .seconds = 45, .playerScore = 3, .computerScore = 9,
                                                 .coins = 4});
    m->match().score.matchCoins = 14;
    put(m, Side::Runners, 1, {32, 100});  // 2 points
    endAndCount(*m, "Tagged!");
    tap(test::kOffTiles);
    EXPECT_TRUE(store().getBool(keys::kCTap));
    EXPECT_EQ(store().getInt(keys::kMin), 0);
    EXPECT_EQ(store().getInt(keys::kSec), 45);
    EXPECT_EQ(store().getInt(keys::kPlayerScore), 5);
    EXPECT_EQ(store().getInt(keys::kComputerScore), 9);
    EXPECT_EQ(store().getInt(keys::kGameTovikcoins), 14);
    ASSERT_TRUE(waitForScene(scenes::kRunnerScene, 1));
    step(1);
    RunnerScene* next = layer<RunnerScene>();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, m);
    EXPECT_EQ(clockOf(*next), "00:45");
    EXPECT_EQ(next->clockPanel.playerScoreLabel->getString(), "005");
    EXPECT_EQ(next->clockPanel.computerScoreLabel->getString(), "009");
    EXPECT_EQ(next->match().score.matchCoins, 14);
    EXPECT_EQ(next->panels.instruction, nullptr);
    EXPECT_TRUE(next->match().started);
}

TEST_F(ScoringTest, TheTimeUpLeadsToTheOtherHalfOrTheEndOfTheMatch) {
    struct Case {
        const char* what;
        bool runnerHalf;
        const char* role;
        int gamePlayed;
        int playerScore, computerScore;
        const char* next;
    };
    const Case cases[] = {
        {"the runner half first", true, "Runner", 1, 10, 0, scenes::kTaggerScene},
        {"the tagger half first", false, "Tagger", 2, 0, 10, scenes::kRunnerScene},
        {"the runner half second", true, "Tagger", 2, 10, 0, scenes::kResultScene},
        {"the tagger half second", false, "Runner", 1, 0, 10, scenes::kResultScene},
        {"the fifth match won", true, "Tagger", 5, 30, 20, scenes::kFinalResultScene},
        {"the fifth match drawn", true, "Tagger", 5, 20, 20, scenes::kResultScene},
        {"the fifth match lost", false, "Runner", 5, 10, 20, scenes::kResultScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::MatchStart start{.minutes = 0, .seconds = 1, .playerScore = c.playerScore,
                                     .computerScore = c.computerScore, .coins = 6, .role = c.role,
                                     .gamePlayed = c.gamePlayed};
        MatchScene* m = c.runnerHalf ? static_cast<MatchScene*>(enterAndStart<RunnerScene>(start))
                                     : static_cast<MatchScene*>(enterAndStart<TaggerScene>(start));
        // The clock's end scores where the runners got in one second (nothing on the home row).
        ASSERT_TRUE(stepUntil([&] { return m->awaitingTap; }, 5));
        EXPECT_EQ(m->match().score.message, "Time is Up!");
        if (c.runnerHalf) {
            EXPECT_EQ(m->match().score.player, c.playerScore);
        }
        const int playerScore = m->match().score.player, computerScore = m->match().score.computer;
        tap(test::kOffTiles);
        EXPECT_EQ(store().getInt(keys::kMin), 1);
        EXPECT_EQ(store().getInt(keys::kSec), 60);
        EXPECT_FALSE(store().getBool(keys::kCTap));
        EXPECT_EQ(store().getInt(keys::kPlayerScore), playerScore);
        EXPECT_EQ(store().getInt(keys::kComputerScore), computerScore);
        EXPECT_EQ(store().getInt(keys::kGameTovikcoins), 6);
        ASSERT_TRUE(waitForScene(c.next, 1));
        step(40);  // through the fade
    }
}

TEST_F(ScoringTest, AScoreAndATagCountAtTheTopOfTheirRangeStayThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    setStored(keys::kTag, kMax);
    RunnerScene* m = enter<RunnerScene>({.continuation = true, .minutes = 0, .seconds = 1, .playerScore = kMax - 3});
    m->match().powerUps.points = 7;  // joins the run's points
    ASSERT_TRUE(stepUntil([&] { return m->awaitingTap; }, 5));
    EXPECT_EQ(m->match().score.message, "Time is Up!");
    EXPECT_EQ(m->match().score.player, kMax);
    EXPECT_EQ(store().getInt(keys::kTag), kMax);
}

}  // namespace
}  // namespace lantag
