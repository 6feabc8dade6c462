// The start of a run, its clock, the touches both halves share and the pause pop-up, on the
// director frame by frame.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "match/MatchScene.h"
#include "platform/actions/Action.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "runner/RunnerScene.h"
#include "shell/StoredState.h"
#include "tagger/TaggerScene.h"
#include "tests/match/MatchFixture.h"

namespace lantag {
namespace {

using platform::Node;
using platform::Sprite;
using platform::Vec2;

class MatchStartTest : public test::MatchFixture {};

TEST_F(MatchStartTest, AFreshHalfsClockTicksEverySecondAndSkipsTheLastSecondOfAMinute) {
    RunnerScene* m = enter<RunnerScene>();
    clearEvents();
    tap(test::kOffTiles);
    EXPECT_EQ(sounds(), std::vector<std::string>{assets::sounds::kGo});
    // The clock fades in still showing its first texts, and shows 01:59 from the first tick.
    step(59);
    EXPECT_EQ(clockOf(*m), "02:00");
    EXPECT_EQ(m->clockPanel.panel->opacity(), 255);
    step(1);
    EXPECT_EQ(clockOf(*m), "01:59");

    // The seconds wrap at 0: 01:02, 01:01, then 00:59.
    step(60 * 57);
    EXPECT_EQ(clockOf(*m), "01:02");
    step(60);
    EXPECT_EQ(clockOf(*m), "01:01");
    step(60);
    EXPECT_EQ(clockOf(*m), "00:59");
    step(60 * 57);
    EXPECT_EQ(clockOf(*m), "00:02");
    step(60);
    EXPECT_EQ(clockOf(*m), "00:01");
    EXPECT_FALSE(m->match().halfOver);

    // So the time is up on the 119th tick.
    const int tagsBefore = store().getInt(keys::kTag);
    step(60);
    EXPECT_EQ(clockOf(*m), "00:00");
    EXPECT_TRUE(m->match().halfOver);
    EXPECT_EQ(m->match().score.message, "Time is Up!");
    EXPECT_EQ(store().getInt(keys::kTag), tagsBefore + 1);
    step(1);  // getScore
    EXPECT_EQ(count(sounds(), assets::sounds::kTimesUp), 1);
    step(120);
    EXPECT_EQ(clockOf(*m), "00:00");  // the clock is not scheduled again
}

TEST_F(MatchStartTest, AContinuationShowsItsClockAtOnceAndStartsWithoutThePrompt) {
    RunnerScene* m = enter<RunnerScene>({.continuation = true, .minutes = 1, .seconds = 20});
    EXPECT_EQ(clockOf(*m), "01:20");
    EXPECT_EQ(m->panels.instruction, nullptr);
    EXPECT_EQ(m->panels.goButton, nullptr);
    EXPECT_TRUE(m->match().started);
    step(1);  // startFunc
    EXPECT_EQ(sounds(), std::vector<std::string>{});
    EXPECT_EQ(m->clockPanel.panel->opacity(), 255);
    step(59);
    EXPECT_EQ(clockOf(*m), "01:20");
    step(1);
    EXPECT_EQ(clockOf(*m), "01:19");
}

TEST_F(MatchStartTest, StartingTheRunMarksMemberOneBuildsTheHiddenPopupAndSchedulesThePlay) {
    TaggerScene* m = enterAndStart<TaggerScene>();
    EXPECT_EQ(m->half().currentTagger, 1);
    EXPECT_FALSE(m->paused);
    for (Sprite* marker : {m->roster.glow[1], m->roster.ring[1], m->roster.arrow[1]}) EXPECT_EQ(marker->opacity(), 255);
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(m->roster.ring[k]->opacity(), 0);
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(m->roster.buttons[k]->isEnabled());
    ASSERT_NE(m->panels.popup, nullptr);
    EXPECT_EQ(m->panels.popup->position(), (Vec2{-320, 240}));
    EXPECT_EQ(m->panels.popup->zOrder(), 484);
    EXPECT_FALSE(m->panels.pauseShade->isVisible());
    EXPECT_EQ(m->panels.pauseShade->zOrder(), 482);
    EXPECT_EQ(m->panels.pauseMenu->items().size(), 3u);
    EXPECT_TRUE(m->isScheduled(&MatchScene::timer));
    EXPECT_TRUE(m->isScheduled(&MatchScene::updateRect));
    // The centre tagger runs on the spot, turned by the first frame towards the runner in
    // play (runner 5, on the right).
    EXPECT_FALSE(m->taggerSprites[5]->isFlipX());
    EXPECT_GT(m->taggerSprites[5]->numberOfRunningActions(), 0u);
    step(1);
    EXPECT_EQ(m->tiles.size(), 19u);
    EXPECT_EQ(m->match().centerReach.tick, 1);  // the reach cycle's first call came at once
    // The instruction panel slides off to the right, the prompt shrinks away.
    step(30);
    EXPECT_EQ(m->panels.instruction->position(), (Vec2{664, 400}));
    EXPECT_EQ(m->panels.goButton->scaleX(), 0);
}

// A touch that travels more than 70 points is a swipe: it pauses a started run and does
// nothing else; a shorter one is a tap.
TEST_F(MatchStartTest, ADragOfSeventyIsATapAndALongerOneASwipe) {
    struct Case {
        double distance;
        bool starts;
    };
    for (const Case& c : {Case{70, true}, Case{70.01, false}}) {
        SCOPED_TRACE(c.distance);
        RunnerScene* m = enter<RunnerScene>();
        clearEvents();
        press(100, 240);
        release(100 + c.distance, 240);
        step(2);
        EXPECT_EQ(m->match().started, c.starts);
        EXPECT_EQ(m->panels.popup != nullptr, c.starts);
        EXPECT_FALSE(m->paused);
        // Nothing else at all happens before the run starts.
        EXPECT_EQ(sounds().empty(), !c.starts);
        EXPECT_EQ(m->tiles.empty(), !c.starts);
    }
}

TEST_F(MatchStartTest, ASwipeOnAStartedRunPausesItAndMovesNobody) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    step(5);
    const Vec2 runner = m->runners[1]->position();
    clearEvents();
    press(100, 300);
    release(100, 100);
    step(1);
    EXPECT_TRUE(m->paused);
    EXPECT_EQ(sounds(), std::vector<std::string>{assets::sounds::kButton});
    EXPECT_EQ(m->runners[1]->position(), runner);
}

// A first tap starts the run and, when it lands on a tile, sends runner 1 there, although
// the run makes its tiles only afterwards; a tap on no tile (the top corners of the screen)
// only starts the run.
TEST_F(MatchStartTest, TheFirstTapStartsTheRunAndSendsRunnerOneToTheTileItHits) {
    struct Case {
        Vec2 at;
        bool onTile;
        Vec2 runnerEnds;
    };
    const Case cases[] = {
        {{42, 68}, true, {42, 68}},      {{0, 0}, true, {32, 8}},      {{319.5, 0.5}, true, {288, 8}},
        {{320, 480}, false, {32, 8}},    {{0, 480}, false, {32, 8}},   {{160, 240}, false, {32, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        RunnerScene* m = enter<RunnerScene>();
        tap(c.at);
        EXPECT_TRUE(m->match().started);
        step(150);
        EXPECT_EQ(m->runners[1]->position(), c.runnerEnds);
        EXPECT_EQ(m->tapMarker->opacity(), c.onTile ? 255 : 0);
        if (c.onTile) {
            EXPECT_EQ(m->tapMarker->position(), c.runnerEnds);
        }
        EXPECT_EQ(m->tiles.size(), 33u);  // made once
    }
}

struct Frozen {
    std::vector<Vec2> taggers;
    Vec2 ring;
    std::string clock;
    int reachTick;
};

Frozen snapshot(const MatchScene& m) {
    Frozen f;
    for (int k = 1; k <= 5; ++k) f.taggers.push_back(m.taggers[k]->position());
    f.ring = {m.roster.ring[1]->scaleX(), m.roster.arrow[1]->position().y};
    f.clock = test::MatchFixture::clockOf(m);
    f.reachTick = m.match().centerReach.tick;
    return f;
}

void expectSame(const Frozen& a, const Frozen& b) {
    EXPECT_EQ(a.taggers, b.taggers);
    EXPECT_EQ(a.ring, b.ring);
    EXPECT_EQ(a.clock, b.clock);
    EXPECT_EQ(a.reachTick, b.reachTick);
}

TEST_F(MatchStartTest, PauseFreezesClockUpdateReachAndTheThirtyNodesAndResumeGoesOnFromThere) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    EXPECT_EQ(m->pausables.size(), 30u);
    wait(1.8);
    clearEvents();
    back();  // the back key asks for the pause at the next action step
    const Frozen before = snapshot(*m);
    EXPECT_TRUE(m->paused);
    EXPECT_EQ(sounds(), std::vector<std::string>{assets::sounds::kButton});
    EXPECT_TRUE(m->panels.pauseShade->isVisible());
    EXPECT_EQ(m->panels.title->getString(), "Pause!");
    EXPECT_FALSE(m->isTouchEnabled());
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(m->roster.buttons[k]->isEnabled());

    wait(3);
    expectSame(before, snapshot(*m));
    EXPECT_EQ(m->panels.popup->position(), (Vec2{165, 240}));
    // The back key and touches on the court do nothing while paused.
    back();
    tap(42, 68);
    EXPECT_EQ(count(sounds(), assets::sounds::kButton), 1);
    expectSame(before, snapshot(*m));

    tapNode(m->panels.pauseMenu->items()[0]);  // resume
    EXPECT_FALSE(m->paused);
    EXPECT_FALSE(m->panels.pauseShade->isVisible());
    EXPECT_TRUE(m->isTouchEnabled());
    // The clock goes on from where it stood: the tick that was 0.2 s away comes 0.2 s later.
    const std::string clockAtResume = clockOf(*m);
    step(8);
    EXPECT_EQ(clockOf(*m), clockAtResume);
    step(6);
    EXPECT_NE(clockOf(*m), clockAtResume);
    EXPECT_NE(snapshot(*m).reachTick, before.reachTick);
    wait(0.5);
    EXPECT_EQ(m->panels.popup->position(), (Vec2{485, 240}));
}

// The runner half's spawn step stops the scene's own pending actions; a pause asked for in
// the same frame (the back key or a swipe) is not lost with them.
TEST_F(MatchStartTest, APauseAskedForInTheFrameOfASpawnStepStillPauses) {
    for (bool byBackKey : {true, false}) {
        SCOPED_TRACE(byBackKey ? "back key" : "swipe");
        RunnerScene* m = enterAndStart<RunnerScene>();
        step(1);
        m->stopAllActions();
        if (!byBackKey) press(100, 300);
        // The spawn step comes due in the next action step, ahead of the pause.
        m->runAction(platform::CallFuncN::create([m](Node* s) { m->addPowerUp(s); }));
        if (byBackKey) {
            back();
        } else {
            release(100, 100);
        }
        ASSERT_EQ(m->match().courtPowerUps.lying.size(), 1u);  // the spawn step ran
        step(1);
        EXPECT_TRUE(m->paused);
        EXPECT_TRUE(m->panels.pauseShade->isVisible());
        EXPECT_EQ(m->panels.title->getString(), "Pause!");
    }
}

TEST_F(MatchStartTest, TheBackKeyBeforeTheFirstTapAndThePauseAfterTheEndDoNothing) {
    RunnerScene* m = enter<RunnerScene>();
    clearEvents();
    back();
    step(2);
    EXPECT_FALSE(m->paused);
    EXPECT_TRUE(sounds().empty());

    tap(test::kOffTiles);
    m->match().halfOver = true;  // as a tag leaves it
    clearEvents();
    back();
    step(2);
    EXPECT_FALSE(m->paused);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(m->panels.pauseShade->isVisible());
}

TEST_F(MatchStartTest, RestartClearsTheMatchsCoinsAndGoesBackToTheVersusIntro) {
    RunnerScene* m = enterAndStart<RunnerScene>({.coins = 35});
    back();
    wait(0.6);
    tapNode(m->panels.pauseMenu->items()[1]);  // restart
    EXPECT_EQ(store().getInt(keys::kGameTovikcoins), 0);
    EXPECT_TRUE(waitForScene(scenes::kVersusScene, 1));
}

TEST_F(MatchStartTest, MainMenuFadesOutClearsTheMatchsCoinsAndLeavesThroughTheLoadingScene) {
    TaggerScene* m = enterAndStart<TaggerScene>({.coins = 12});
    back();
    wait(0.6);
    clearEvents();
    tapNode(m->panels.pauseMenu->items()[2]);  // main menu: a cover fades in first
    ASSERT_NE(m->panels.exitCover, nullptr);
    EXPECT_EQ(m->panels.exitCover->zOrder(), 960);
    EXPECT_EQ(store().getInt(keys::kGameTovikcoins), 12);
    EXPECT_TRUE(waitForScene(scenes::kLoadingScene, 1));
    EXPECT_EQ(store().getInt(keys::kGameTovikcoins), 0);
    EXPECT_EQ(count(sounds(), assets::sounds::kButton), 1);
}

TEST_F(MatchStartTest, LeavingTheSceneMidRunRemovesEverythingItMade) {
    RunnerScene* m = enterAndStart<RunnerScene>();
    wait(8);  // a power-up or two on the court, taggers under way
    platform::RefPtr<Node> keep(m);
    director().replaceScene(TaggerScene::scene());
    step(1);
    EXPECT_TRUE(m->children().empty());
    EXPECT_TRUE(m->pausables.empty());
    EXPECT_TRUE(m->match().courtPowerUps.lying.empty());
    EXPECT_FALSE(m->isScheduled(&MatchScene::timer));
    EXPECT_EQ(m->numberOfRunningActions(), 0u);
}

// The clock's range is the data's rule (MatchClock); the scene reads it from the store, shows
// it and ends the run when it runs out.
TEST_F(MatchStartTest, AStoredClockOutsideAHalfIsKeptWithinItAndRunsOut) {
    constexpr int kMax = std::numeric_limits<int>::max();
    RunnerScene* m = enter<RunnerScene>({.continuation = true, .minutes = kMax, .seconds = -5});
    EXPECT_EQ(clockOf(*m), "01:01");
    step(1 + 60 * 59);
    EXPECT_FALSE(m->match().halfOver);
    step(60);
    EXPECT_EQ(m->match().score.message, "Time is Up!");
    EXPECT_EQ(clockOf(*m), "00:00");
}

}  // namespace
}  // namespace lantag
