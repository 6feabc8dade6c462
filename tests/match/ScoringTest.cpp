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
        EXPECT_EQ(MatchScene::convertPoint1ToScore(c.y), c.outbound) << "y " << c.y;
        EXPECT_EQ(MatchScene::convertPoint2ToScore(c.y), c.returning) << "y " << c.y;
    }
}

class ScoringTest : public test::MatchFixture {
protected:
    /// Ends the run of `m` with `message` as the frame update or the clock would, and steps
    /// until the count is over and the panel waits for the tap.
    void endAndCount(MatchScene& m, const char* message) {
        m.score.message = message;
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
        m->runners[2]->setPosition(40, 200.9);
        m->runners[4]->setPosition(224, 120);
        m->progress[4] = 2;
        m->score.message = c.message;
        m->requestScore();
        step(1);
        EXPECT_EQ(m->score.halfLabel->getString(), "Score: " + std::to_string(c.points));
        EXPECT_EQ(m->score.totalLabel->getString(), "Total: 30");
        if (c.points == 14) {
            EXPECT_EQ(m->score.runnerPoints[2], 4);
            EXPECT_EQ(m->score.runnerPoints[4], 14);
        }
        ASSERT_TRUE(stepUntil([&] { return m->awaitingTap; }, 5));
        EXPECT_EQ(m->score.player, 30 + c.points);
        EXPECT_EQ(m->score.playerLabel->getString(), "0" + std::to_string(30 + c.points));
    }
}

TEST_F(ScoringTest, TheCountAddsOnePointEveryTwentiethOfASecondAfterThePanelArrives) {
    TaggerScene* m = enterAndStart<TaggerScene>({.computerScore = 5});
    m->score.message = "Home Run!";
    m->requestScore();
    step(1);
    EXPECT_TRUE(m->halfOver);
    EXPECT_FALSE(m->panels.pauseMenu->isVisible());
    EXPECT_EQ(m->panels.title->getString(), "Home Run!");
    // The panel slides in for 0.5 s and rests 0.5 s; then the count starts.
    std::vector<int> changes;
    int last = m->score.computer;
    for (int f = 1; f <= 150 && !m->awaitingTap; ++f) {
        step(1);
        if (m->score.computer != last) changes.push_back(f);
        last = m->score.computer;
    }
    ASSERT_EQ(changes.size(), 20u);
    EXPECT_NEAR(changes.front(), 60 + 3, 2);
    for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 3) << i;
    EXPECT_EQ(m->score.computer, 25);
    EXPECT_EQ(m->score.computerLabel->getString(), "025");  // the runners' side is the computer's here
    EXPECT_EQ(m->score.playerLabel->getString(), "000");
    EXPECT_EQ(m->score.totalLabel->getString(), "Total: 25");
    EXPECT_EQ(m->score.halfLabel->getString(), "Score: 20");  // it keeps what the panel arrived with
    EXPECT_NE(findByText("Tap to Continue..."), nullptr);
}

TEST_F(ScoringTest, TimeUpWithEveryoneHomeScoresNothingAndAsksForTheTapAtOnce) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    m->halfOver = true;  // as the clock leaves it
    m->score.message = "Time is Up!";
    m->requestScore();
    step(1);
    EXPECT_EQ(m->score.halfLabel->getString(), "Score: 0");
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
    m->powerUps.points = 7;
    endAndCount(*m, "Home Run!");
    EXPECT_EQ(m->score.player, 27);
    EXPECT_EQ(m->score.halfLabel->getString(), "Score: 20");
}

TEST_F(ScoringTest, TheReachCycleWidensThreeCallsInTwentyAndRepeats) {
    RunnerScene* m = enter<RunnerScene>();
    m->reachTick = 0;
    m->centerReach = 0;
    std::vector<int> reach;
    for (int call = 1; call <= 40; ++call) {
        m->updateRect(0);
        reach.push_back(m->centerReach);
    }
    std::vector<int> expected(40, 0);
    for (int first : {14, 34}) {
        expected[first - 1] = 8;
        expected[first] = 16;
        expected[first + 1] = 24;
    }
    EXPECT_EQ(reach, expected);
    EXPECT_EQ(m->reachTick, 20);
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
        m->score.message = "Home Run!";
        m->requestScore();
        if (c.secondRequest) {
            m->score.message = "Tagged!";
            m->requestScore();
            m->score.message = "Home Run!";
            m->requestScore();
        }
        if (c.pickUpAfter) {
            PowerUp* speed = PowerUp1::powerup();
            speed->setPosition(m->runners[1]->position());
            m->addChild(speed);
            m->powerUps.onCourt.emplace_back(speed);
            PerMember<platform::Rect> strips{};
            strips[1] = {0, 0, 320, 480};
            m->collectPowerUps(strips);
            EXPECT_TRUE(m->powerUps.active);
        }
        step(1);  // getScore, at the next action step
        EXPECT_TRUE(m->halfOver);
        // The spawn step due with it places nothing behind the end-of-run panel.
        EXPECT_TRUE(m->powerUps.onCourt.empty());
        EXPECT_EQ(count(sounds(), assets::sounds::kPowerUpAppears), 0);
        step(2);
        EXPECT_EQ(count(sounds(), assets::sounds::kHomeRun), 1);
        EXPECT_EQ(count(sounds(), assets::sounds::kTag), 0);
        EXPECT_EQ(m->panels.title->getString(), "Home Run!");
        ASSERT_TRUE(stepUntil([&] { return m->awaitingTap; }, 5));
        EXPECT_EQ(m->score.player, 20);
    }
}

// --- Routing ----------------------------------------------------------------------------------

TEST_F(ScoringTest, AContinuationAfterATagKeepsTheClockScoresAndCoinsAndSkipsTheOpening) {
    RunnerScene* m = enterAndStart<RunnerScene>({.minutes = 0, .seconds = 45, .playerScore = 3, .computerScore = 9,
                                                 .coins = 4});
    m->score.matchCoins = 14;
    m->runners[1]->setPosition(32, 100);  // 2 points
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
    EXPECT_EQ(next->score.playerLabel->getString(), "005");
    EXPECT_EQ(next->score.computerLabel->getString(), "009");
    EXPECT_EQ(next->score.matchCoins, 14);
    EXPECT_EQ(next->panels.instruction, nullptr);
    EXPECT_TRUE(next->started);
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
        EXPECT_EQ(m->score.message, "Time is Up!");
        if (c.runnerHalf) {
            EXPECT_EQ(m->score.player, c.playerScore);
        }
        const int playerScore = m->score.player, computerScore = m->score.computer;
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
    m->powerUps.points = 7;  // joins the run's points
    ASSERT_TRUE(stepUntil([&] { return m->awaitingTap; }, 5));
    EXPECT_EQ(m->score.message, "Time is Up!");
    EXPECT_EQ(m->score.player, kMax);
    EXPECT_EQ(store().getInt(keys::kTag), kMax);
}

}  // namespace
}  // namespace lantag
