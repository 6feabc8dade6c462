// The tagger half's frame on a started run: taps on the taggers' tiles, the tag test over
// all strips, the centre tagger's reach, facing and progress, the home run, the pick-ups.

#include <gtest/gtest.h>

#include <string>

#include "match/PowerUp.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "tagger/TaggerRules.h"
#include "tests/tagger/TaggerFixture.h"

namespace lantag {
namespace {

using platform::Rect;
using platform::Sprite;
using platform::Vec2;

class TaggerUpdateTest : public test::TaggerFixture {
protected:
    /// A started run in which nothing moves by itself: no runner is drawn, no power-up comes,
    /// the opening walks are cut short and every member stands where the test puts it.
    TaggerScene* startStill() {
        TaggerScene* m = enterAndStart<TaggerScene>(taggerHalf());
        m->stopAllActions();  // the first draw of a runner and the first power-up
        for (int k = 1; k <= 5; ++k) {
            m->placeMember(Side::Taggers, k, {court::kTaggerStart[k]});
            m->runners[k]->stopAllActions();
        }
        return m;
    }
    /// Puts runner k in play at `at`, in stage `progress`.
    static void inPlay(TaggerScene* m, int k, Vec2 at, int progress = 1) {
        m->half().activeRunner = k == 5 ? 0 : k;
        put(m, Side::Runners, k, {at});
        m->match().progress[k] = progress;
    }
    int endSounds() const {
        return count(sounds(), assets::sounds::kTag) + count(sounds(), assets::sounds::kHomeRun) +
               count(sounds(), assets::sounds::kTimesUp);
    }
};

// --- Taps ------------------------------------------------------------------------------------

TEST_F(TaggerUpdateTest, AFirstTapOnTaggerOnesTileStartsTheRunAndSendsItThere) {
    TaggerScene* m = enterTaggerHalf();
    tap(280, 35);  // tile 3
    EXPECT_TRUE(m->match().started);
    EXPECT_EQ(m->tapMarker->position(), (Vec2{280, 35}));
    EXPECT_TRUE(waitUntilAt(m->taggers[1], {280, 35}, 1));
}

TEST_F(TaggerUpdateTest, ATapOnAnotherTaggersTileShowsTheMarkerAndMovesNobody) {
    TaggerScene* m = startStill();
    m->player2();
    clearEvents();
    tap(40, 35);  // tile 0, tagger 1's
    EXPECT_EQ(m->tapMarker->position(), (Vec2{40, 35}));
    EXPECT_EQ(m->tapMarker->opacity(), 255);
    step(60);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(m->taggers[k]->position(), court::kTaggerStart[k]) << "tagger " << k;
}

TEST_F(TaggerUpdateTest, ATapOnTheSharedEdgeOfTwoTilesPicksTheLowerOne) {
    TaggerScene* m = startStill();
    put(m, Side::Taggers, 1, {280, 35});  // its roster button would take a tap near the centre
    tap(146, 60);  // the edge of tile 1 (tagger 1) and of tile 4 (the centre tagger)
    EXPECT_EQ(m->tapMarker->position(), (Vec2{116, 35}));
    EXPECT_TRUE(waitUntilAt(m->taggers[1], {116, 35}, 1.5));
}

// --- Tags ------------------------------------------------------------------------------------

// Which places make a tag is the data's rule (TaggerStateTest); the frame reads the bodies,
// and the run ends at the next action step with its sound.
TEST_F(TaggerUpdateTest, TheFrameTagsTheRunnerInPlayWhereItsBodyStands) {
    for (bool tagged : {false, true}) {
        SCOPED_TRACE(tagged ? "tagged" : "short of the line");
        TaggerScene* m = startStill();
        put(m, Side::Taggers, 2, {116, 153});
        inPlay(m, 1, tagged ? Vec2{154, 145} : Vec2{116, 138});
        clearEvents();
        step(2);
        EXPECT_EQ(m->match().halfOver, tagged);
        EXPECT_EQ(m->match().score.message, tagged ? "Tagged!" : "");
        EXPECT_EQ(count(sounds(), assets::sounds::kTag), tagged ? 1 : 0);
    }
}

TEST_F(TaggerUpdateTest, TheEndOfRunPanelNamesTheComputersPointsAsTheClockBarDoes) {
    TaggerScene* m = startStill();
    m->match().score.computer = 30;
    put(m, Side::Taggers, 2, {116, 153});
    inPlay(m, 1, {154, 145}, 1);  // tagged at once, 8 below line 2
    step(2);
    ASSERT_TRUE(m->match().halfOver);
    EXPECT_EQ(m->panels.halfLabel->getString().rfind("CPU Score: ", 0), 0u) << m->panels.halfLabel->getString();
    EXPECT_EQ(m->panels.totalLabel->getString(), "CPU Total: 30");
    wait(3);  // the count runs on into the computer's total
    EXPECT_GT(m->match().score.computer, 30);
    EXPECT_EQ(m->panels.totalLabel->getString(), "CPU Total: " + std::to_string(m->match().score.computer));
    // In the computer's red, not the cyan of the player's own points.
    for (const platform::Label* line : {m->panels.halfLabel, m->panels.totalLabel}) {
        EXPECT_EQ(line->color(), (platform::Color3B{255, 135, 135}));
    }
}

TEST_F(TaggerUpdateTest, AStaleStripIsReachedByTheCentreTaggerAt16And24Only) {
    TaggerScene* m = startStill();
    // Runner 2 ran last to (110, 214) and stopped: its strip stays there.
    inPlay(m, 2, {110, 214});
    step(1);
    ASSERT_EQ(m->match().hitRects.runnerRects[2], (Rect{90, 214, 40, 5}));
    ASSERT_FALSE(m->match().halfOver);
    // Now runner 1 is in play on the left half: the centre tagger reaches left.
    inPlay(m, 1, {32, 8});
    bool passedEight = false;
    for (int f = 0; f < 200 && !m->match().halfOver; ++f) {
        const int reach = m->match().centerReach.reach;  // what the next frame's tag test uses
        step(1);
        if (reach == 8) passedEight = true;
        if (m->match().halfOver) EXPECT_GE(reach, 16);
        else EXPECT_LT(reach, 16);
    }
    EXPECT_TRUE(passedEight);
    EXPECT_TRUE(m->match().halfOver);
    EXPECT_EQ(m->match().score.message, "Tagged!");
    EXPECT_TRUE(m->taggerSprites[5]->isFlipX());  // facing the left half
}

TEST_F(TaggerUpdateTest, BeforeTheFirstDrawRunnerFiveIsInPlay) {
    TaggerScene* m = enterAndStart<TaggerScene>(taggerHalf());
    step(10);  // under 0.5 s: nobody drawn yet
    EXPECT_EQ(m->half().activeRunner, 0);
    EXPECT_EQ(m->match().hitRects.runnerRects[5], taggerRules::runnerStrip({288, 8}, true));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(m->match().hitRects.runnerRects[k], Rect{}) << "runner " << k;
    EXPECT_FALSE(m->taggerSprites[5]->isFlipX());  // runner 5 is on the right
    wait(0.5);
    const int drawn = m->activeRunnerNumber();
    EXPECT_EQ(m->match().hitRects.runnerRects[drawn], taggerRules::runnerStrip(m->runners[drawn]->position(), true));
}

// --- Facing, progress and the home run --------------------------------------------------------

TEST_F(TaggerUpdateTest, LineTaggersTurnAsTheRunnerPassesAndLineFourTurnsItForHome) {
    TaggerScene* m = startStill();
    inPlay(m, 1, {50, 160});
    step(3);  // the update turns it, the next action step starts the animation
    EXPECT_EQ(m->half().taggerFacing[1], 2);
    EXPECT_EQ(m->half().taggerFacing[2], 2);
    EXPECT_EQ(m->half().taggerFacing[3], 1);
    EXPECT_EQ(frameName(m->taggerSprites[2]).substr(0, 8), "team3-2d");
    inPlay(m, 1, {50, 150});
    step(3);
    EXPECT_EQ(m->half().taggerFacing[2], 1);
    EXPECT_EQ(frameName(m->taggerSprites[2]).substr(0, 8), "team3-2c");

    inPlay(m, 1, {50, 405});  // not yet 10 beyond line 4
    step(1);
    EXPECT_EQ(m->half().taggerFacing[4], 1);
    EXPECT_EQ(m->match().progress[1], 1);
    inPlay(m, 1, {50, 405.5});
    step(1);
    EXPECT_EQ(m->half().taggerFacing[4], 2);
    EXPECT_EQ(m->match().progress[1], 2);

    // With tagger 4 already turned, the runner turns for home in its own step instead.
    inPlay(m, 2, {110, 406});
    step(1);
    EXPECT_EQ(m->match().progress[2], 1);
}

TEST_F(TaggerUpdateTest, AReturningRunnerIsBackPastLineOneBelow35AndHomeAt10) {
    TaggerScene* m = startStill();
    inPlay(m, 1, {50, 94}, 2);
    m->move1();  // tagger 1 on the centre line: clear home
    double previous = 94;
    bool sawBack = false;
    while (!m->match().halfOver && time() < 5) {
        step(1);
        const double y = m->runners[1]->position().y;
        if (!sawBack && m->match().progress[1] == 3) {
            sawBack = true;
            EXPECT_LT(y, 35);
            EXPECT_GE(previous, 35);
        }
        if (m->match().score.message == "Home Run!") {
            EXPECT_LE(y, 10);
            EXPECT_GT(previous, 10);
            break;
        }
        EXPECT_EQ(m->match().progress[1], y < 35 ? 3 : 2);
        previous = y;
    }
    EXPECT_TRUE(sawBack);
    EXPECT_EQ(m->match().score.message, "Home Run!");
    step(1);
    EXPECT_TRUE(m->match().halfOver);  // set by the end of the run
    EXPECT_EQ(count(sounds(), assets::sounds::kHomeRun), 1);
}

TEST_F(TaggerUpdateTest, ATagAndAHomeRunInOneFrameEndTheRunOnceAsAHomeRun) {
    TaggerScene* m = startStill();
    inPlay(m, 3, {110, 8}, 3);  // home with the trip done
    m->match().hitRects.runnerRects[2] = taggerRules::lineTaggerStrip(m->taggers[2]->position(), true);  // and a tag
    clearEvents();
    step(1);
    EXPECT_EQ(m->match().score.message, "Home Run!");
    wait(3);
    EXPECT_EQ(endSounds(), 1);
    EXPECT_EQ(count(sounds(), assets::sounds::kHomeRun), 1);
    EXPECT_EQ(m->panels.title->getString(), "Home Run!");
    EXPECT_EQ(m->match().score.computer, 20);  // the runners' side
}

// --- Pick-ups ----------------------------------------------------------------------------------

TEST_F(TaggerUpdateTest, ATaggersStripPicksUpAPowerUpAndARunnerNever) {
    TaggerScene* m = startStill();
    auto place = [&](int kind, Vec2 at) { return m->layPowerUp(kind, -1, at); };
    place(5, {160, 275});  // under tagger 3
    place(6, {32, 8});     // under runner 1, far from every tagger
    const int coins = m->match().score.matchCoins;
    step(3);
    EXPECT_EQ(m->match().score.matchCoins, coins + 10);
    EXPECT_EQ(m->match().courtPowerUps.lying.size(), 1u);
    EXPECT_NE(findByText("+10coins"), nullptr);
    EXPECT_EQ(count(sounds(), assets::sounds::kPowerUpCollected), 1);

    place(1, {160, 153});  // speed, under tagger 2
    step(2);
    EXPECT_TRUE(m->match().powerUps.active);
    EXPECT_EQ(m->match().powerUps.speedDivisor, court::kFastSpeedDivisor);
    m->startMove(m->tiles[0]);  // tagger 1: 120 units at 320 a second
    const double start = time();
    ASSERT_TRUE(waitUntilAt(m->taggers[1], {40, 35}, 1));
    EXPECT_NEAR(time() - start, 120.0 / 320, 2 * kFrame);
}

}  // namespace
}  // namespace lantag
