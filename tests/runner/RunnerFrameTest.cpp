// The runner half's frame: the hit strips and the tag test, the stages of a runner's trip
// and the home run, the drawing order.

#include <gtest/gtest.h>

#include <string>

#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "runner/RunnerScene.h"
#include "shell/StoredState.h"
#include "tests/match/MatchFixture.h"

namespace lantag {
namespace {

using platform::Rect;
using platform::Vec2;

class RunnerFrameTest : public test::MatchFixture {
protected:
    /// A started run whose update the test runs itself, one call at a time, with every body
    /// standing where the test puts it.
    RunnerScene* heldRun(const test::MatchStart& s = {}) {
        RunnerScene* m = enterAndStart<RunnerScene>(s);
        step(1);
        m->unscheduleUpdate();
        for (int k = 1; k <= 5; ++k) {
            m->taggers[k]->stopAllActions();
            m->runners[k]->stopAllActions();
        }
        m->taggers[5]->setPosition(160, 214);
        return m;
    }
    /// Puts line tagger 2 at (160, 153) and the current runner at `at`, and runs one update.
    void oneFrameWith(RunnerScene& m, Vec2 at, int stage) {
        m.taggers[2]->setPosition(160, 153);
        m.runners[m.currentRunner]->setPosition(at);
        m.match().progress[m.currentRunner] = stage;
        m.update(0);
    }
};

TEST_F(RunnerFrameTest, ARunnerIsTaggedWithinTenOfTheLineOnItsSideAndThirtySixAcross) {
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
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " stage " << c.stage);
        RunnerScene* m = heldRun();
        const int tags = store().getInt(keys::kTag);
        clearEvents();
        oneFrameWith(*m, c.at, c.stage);
        EXPECT_EQ(m->match().halfOver, c.tagged);
        if (!c.tagged) continue;
        EXPECT_EQ(m->match().score.message, "Tagged!");
        EXPECT_EQ(store().getInt(keys::kTag), tags + 1);
        step(1);  // getScore, at the next action step
        EXPECT_EQ(sounds(), std::vector<std::string>{"tag_sfx.mp3"});
        EXPECT_EQ(m->panels.title->getString(), "Tagged!");
    }
}

TEST_F(RunnerFrameTest, TheRelaxedSettingNarrowsTheLineTaggersReachFromThirtySixToTwentyEight) {
    struct Case {
        double across;  // the runner's distance from line tagger 2, sideways
        bool relaxed;
        bool tagged;
    };
    const Case cases[] = {
        {30, false, true},    // the rules as written reach 36
        {36, false, true},
        {30, true, false},    // relaxed: 28
        {28, true, true},
        {28.01, true, false},
        {-28, true, true},    // on either side
        {-30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across << (c.relaxed ? " relaxed" : " as written"));
        setStoredBool(keys::kRelaxedReach, c.relaxed);
        RunnerScene* m = heldRun();
        EXPECT_EQ(m->relaxedReach, c.relaxed);
        oneFrameWith(*m, {160 + c.across, 148}, 1);
        EXPECT_EQ(m->match().halfOver, c.tagged);
        // The centre tagger's reach is the same either way.
        EXPECT_EQ(m->match().hitRects.taggerRects[5].width, 15);
    }
}

TEST_F(RunnerFrameTest, TheStartPanelSaysWhenTheRelaxedSettingIsOn) {
    for (const bool relaxed : {false, true}) {
        SCOPED_TRACE(relaxed ? "relaxed" : "as written");
        setStoredBool(keys::kRelaxedReach, relaxed);
        RunnerScene* m = enter<RunnerScene>();
        step(1);
        const auto notes = findAll([](const platform::Node* n) {
            const auto* label = dynamic_cast<const platform::Label*>(n);
            return label && label->getString() == RunnerScene::kRelaxedNote;
        });
        // The note and its outline, on the start panel, which takes them away with it.
        EXPECT_EQ(notes.empty(), !relaxed);
        for (const platform::Node* note : notes) {
            const platform::Node* up = note->parent();
            while (up && up != m->panels.instruction) up = up->parent();
            EXPECT_EQ(up, m->panels.instruction);
        }
    }
}

TEST_F(RunnerFrameTest, TheStripsFollowTheCurrentRunnerAndTheCentreTaggerReachesTowardsIt) {
    RunnerScene* m = heldRun();
    m->match().centerReach.reach = 16;
    oneFrameWith(*m, {100, 60}, 1);
    EXPECT_EQ(m->match().hitRects.runnerRects[1], (Rect{82, 60, 36, 5}));
    EXPECT_EQ(m->match().hitRects.taggerRects[2], (Rect{142, 148, 36, 5}));
    EXPECT_EQ(m->match().hitRects.taggerRects[5], (Rect{160 - 31, 211.5, 31, 5}));
    EXPECT_EQ(m->runnerSide, 1);
    EXPECT_TRUE(m->taggerSprites[5]->isFlipX());
    EXPECT_EQ(m->match().hitRects.runnerRects[2], Rect{});  // never current: empty at the origin

    m->runners[1]->setPosition(161, 60);
    m->match().progress[1] = 2;
    m->update(0);
    EXPECT_EQ(m->match().hitRects.runnerRects[1], (Rect{143, 55, 36, 5}));
    EXPECT_EQ(m->match().hitRects.taggerRects[2].y, 153);
    EXPECT_EQ(m->match().hitRects.taggerRects[5], (Rect{160, 211.5, 31, 5}));
    EXPECT_EQ(m->runnerSide, 2);
    EXPECT_FALSE(m->taggerSprites[5]->isFlipX());
}

// A runner that stops being current keeps its strip where it was then: it is not tagged at
// its real place, but it can be tagged at the old one.
TEST_F(RunnerFrameTest, AStaleStripStaysWhereItsRunnerStoppedBeingCurrentAndCanBeTaggedThere) {
    RunnerScene* m = heldRun();
    m->taggers[2]->setPosition(40, 153);
    m->currentRunner = 2;
    m->runners[2]->setPosition(240, 145);
    m->update(0);
    EXPECT_FALSE(m->match().halfOver);

    m->currentRunner = 1;
    m->runners[2]->setPosition(160, 270);  // right under line tagger 3, but not current
    m->taggers[3]->setPosition(160, 275);
    m->update(0);
    EXPECT_FALSE(m->match().halfOver);

    m->taggers[2]->setPosition(250, 153);  // over the old strip
    m->update(0);
    EXPECT_TRUE(m->match().halfOver);
    EXPECT_EQ(m->match().score.message, "Tagged!");
}

TEST_F(RunnerFrameTest, TheTripOutAndBackEndsInAHomeRunThatClearsTheTagCount) {
    RunnerScene* m = heldRun({.playerScore = 7});
    setStored(keys::kTag, 3);
    Vec2 far{32, 406};
    m->runners[1]->setPosition({32, 405});
    m->update(0);
    EXPECT_EQ(m->match().progress[1], 1);  // not beyond 405 yet
    m->runners[1]->setPosition(far);
    m->update(0);
    EXPECT_EQ(m->match().progress[1], 2);
    m->runners[1]->setPosition(32, 35);
    m->update(0);
    EXPECT_EQ(m->match().progress[1], 2);  // line 1 itself is not past it
    m->runners[1]->setPosition(32, 34);
    m->update(0);
    EXPECT_EQ(m->match().progress[1], 3);
    m->runners[1]->setPosition(32, 8.01);
    m->update(0);
    EXPECT_EQ(m->match().score.message, "");
    m->runners[1]->setPosition(32, 8);
    clearEvents();
    m->update(0);
    EXPECT_EQ(m->match().score.message, "Home Run!");
    EXPECT_FALSE(m->match().halfOver);  // left to getScore
    EXPECT_EQ(store().getInt(keys::kTag), 0);
    step(1);
    EXPECT_TRUE(m->match().halfOver);
    EXPECT_EQ(sounds(), std::vector<std::string>{"homerun_sfx.mp3"});
    EXPECT_EQ(m->panels.halfLabel->getString(), "Score: 20");
    EXPECT_EQ(m->panels.totalLabel->getString(), "Total: 7");
}

TEST_F(RunnerFrameTest, AnotherRunnerOnTheHomeRowCompletesTheHomeRunOfOneBackPastLineOne) {
    RunnerScene* m = heldRun();
    m->match().progress[4] = 3;
    m->runners[4]->setPosition(224, 20);
    m->update(0);  // runner 1, current, stands on its home tile
    EXPECT_EQ(m->match().score.message, "Home Run!");
}

TEST_F(RunnerFrameTest, OnTheFrameOfATagTheDepthsTaggersAndStagesStillRunAndTheEndComesOnce) {
    RunnerScene* m = heldRun();
    m->runners[3]->setPosition(100, 200.7);
    m->tapMarker->setPosition(120, 68);
    m->match().progress[2] = 3;  // runner 1 on the home row will complete a home run this frame
    m->match().hitRects.runnerRects[4] = Rect{150, 31, 36, 5};  // and runner 4's strip reaches line tagger 1
    clearEvents();
    m->update(0);
    EXPECT_TRUE(m->match().halfOver);
    EXPECT_EQ(m->match().score.message, "Home Run!");  // the later ending names the run
    EXPECT_EQ(m->runners[3]->zOrder(), 279);
    EXPECT_EQ(m->tapMarker->zOrder(), 413);
    EXPECT_FALSE(m->patrolling[1]);  // the tagger step made line tagger 1 the guard
    step(3);
    EXPECT_EQ(sounds(), std::vector<std::string>{"homerun_sfx.mp3"});
    EXPECT_EQ(m->panels.halfLabel->getString(), "Score: 20");
}

}  // namespace
}  // namespace lantag
