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
        put(m, Side::Taggers, 5, {160, 214});
        return m;
    }
    /// Puts line tagger 2 at (160, 153) and the current runner at `at`, and runs one update.
    void oneFrameWith(RunnerScene& m, Vec2 at, int stage) {
        put(&m, Side::Taggers, 2, {160, 153});
        put(&m, Side::Runners, m.half().currentRunner, {at});
        m.match().progress[m.half().currentRunner] = stage;
        m.update(0);
    }
};

// Which places make a tag is the data's rule (RunnerStateTest); the frame stores the count,
// and the run ends at the next action step with its sound and panel.
TEST_F(RunnerFrameTest, ATagInTheFrameStoresTheCountAndEndsTheRun) {
    RunnerScene* m = heldRun();
    const int tags = store().getInt(keys::kTag);
    oneFrameWith(*m, {196, 142.99}, 1);  // just out of reach
    EXPECT_FALSE(m->match().halfOver);
    clearEvents();
    oneFrameWith(*m, {196, 143}, 1);
    EXPECT_TRUE(m->match().halfOver);
    EXPECT_EQ(m->match().score.message, "Tagged!");
    EXPECT_EQ(store().getInt(keys::kTag), tags + 1);
    EXPECT_EQ(flushCount(), 1);
    step(1);  // getScore, at the next action step
    EXPECT_EQ(sounds(), std::vector<std::string>{assets::sounds::kTag});
    EXPECT_EQ(m->panels.title->getString(), "Tagged!");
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
        EXPECT_EQ(m->half().relaxedReach, c.relaxed);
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

// The frame reads the current runner's body and turns the centre tagger towards it.
TEST_F(RunnerFrameTest, TheStripsFollowTheCurrentRunnersBodyAndTheCentreTaggerFacesIt) {
    RunnerScene* m = heldRun();
    oneFrameWith(*m, {100, 60}, 1);
    EXPECT_EQ(m->match().hitRects.runnerRects[1], (Rect{82, 60, 36, 5}));
    EXPECT_TRUE(m->taggerSprites[5]->isFlipX());
    put(m, Side::Runners, 1, {161, 60});
    m->update(0);
    EXPECT_EQ(m->match().hitRects.runnerRects[1].x, 143);
    EXPECT_FALSE(m->taggerSprites[5]->isFlipX());
}

// The trip's stages are the data's rule (RunnerStateTest); the frame follows the current
// runner's body there, and a home run clears the stored tag count and ends the run.
TEST_F(RunnerFrameTest, TheTripOutAndBackEndsInAHomeRunThatClearsTheTagCount) {
    RunnerScene* m = heldRun({.playerScore = 7});
    setStored(keys::kTag, 3);
    for (double y : {406.0, 34.0}) {
        put(m, Side::Runners, 1, {32, y});
        m->update(0);
    }
    EXPECT_EQ(m->match().progress[1], 3);
    put(m, Side::Runners, 1, {32, 8});
    clearEvents();
    m->update(0);
    EXPECT_EQ(m->match().score.message, "Home Run!");
    EXPECT_FALSE(m->match().halfOver);  // left to getScore
    EXPECT_EQ(store().getInt(keys::kTag), 0);
    step(1);
    EXPECT_TRUE(m->match().halfOver);
    EXPECT_EQ(sounds(), std::vector<std::string>{assets::sounds::kHomeRun});
    EXPECT_EQ(m->panels.halfLabel->getString(), "Score: 20");
    EXPECT_EQ(m->panels.totalLabel->getString(), "Total: 7");
}

TEST_F(RunnerFrameTest, OnTheFrameOfATagTheDepthsTaggersAndStagesStillRunAndTheEndComesOnce) {
    RunnerScene* m = heldRun();
    put(m, Side::Runners, 3, {100, 200.7});
    m->tapMarker->setPosition(120, 68);
    m->match().progress[2] = 3;  // runner 1 on the home row will complete a home run this frame
    m->match().hitRects.runnerRects[4] = Rect{150, 31, 36, 5};  // and runner 4's strip reaches line tagger 1
    clearEvents();
    m->update(0);
    EXPECT_TRUE(m->match().halfOver);
    EXPECT_EQ(m->match().score.message, "Home Run!");  // the later ending names the run
    EXPECT_EQ(m->runners[3]->zOrder(), 279);
    EXPECT_EQ(m->tapMarker->zOrder(), 413);
    EXPECT_FALSE(m->half().patrolling[1]);  // the tagger step made line tagger 1 the guard
    step(3);
    EXPECT_EQ(sounds(), std::vector<std::string>{assets::sounds::kHomeRun});
    EXPECT_EQ(m->panels.halfLabel->getString(), "Score: 20");
}

}  // namespace
}  // namespace lantag
