// The player's taggers on the court: walks to their own tiles only, the sway on arrival, the
// facing animations and the opening formation.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/actions/Action.h"
#include "platform/random/Random.h"
#include "tagger/TaggerRules.h"
#include "tests/tagger/TaggerFixture.h"

namespace lantag {
namespace {

using platform::Vec2;

// Each test drives the scene's own methods on a half that is entered but not started, so nothing
// but the calls in the test moves a tagger. The counts passed to step are frames of 1/60 s.
class TaggerControlTest : public test::TaggerFixture {
protected:
    void SetUp() override {
        m = enterTaggerHalf();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use m without
        // checking it again.
        ASSERT_NE(m, nullptr);
        // The tests hand entries of m->tiles to startMove, so the tiles have to be laid before a
        // test body runs.
        m->setTiles();
        step(1);
    }
    TaggerScene* m = nullptr;
};

TEST_F(TaggerControlTest, ATaggerIsSentOnlyToItsOwnTiles) {
    m->half().currentTagger = 2;
    m->startMove(m->tiles[0]);   // tagger 1's tile
    m->startMove(m->tiles[9]);   // the centre tagger's
    m->startMove(m->tiles[16]);  // tagger 4's
    // One second, long enough for a wrongly accepted walk to show. The action count below also
    // catches a tagger that was set in motion without having left its place.
    step(60);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(m->taggers[k]->position(), court::kTaggerStart[k]) << "tagger " << k;
        EXPECT_EQ(m->taggers[k]->numberOfRunningActions(), 0u) << "tagger " << k;
    }
    m->startMove(m->tiles[7]);  // its own
    EXPECT_TRUE(waitUntilAt(m->taggers[2], {204, 153}, 1));
}

TEST_F(TaggerControlTest, WalkTimeFollowsTheSpeedDivisorReadAtTheStart) {
    for (float divisor : {court::kNormalSpeedDivisor, court::kFastSpeedDivisor}) {
        SCOPED_TRACE("divisor " + std::to_string(divisor));
        // The first pass leaves tagger 1 on tile 3, so each pass puts it back on tile 0 to walk
        // the same 240 units.
        m->placeMember(Side::Taggers, 1, {40, 35});
        m->match().powerUps.speedDivisor = divisor;
        m->startMove(m->tiles[3]);
        // Only the fast pass can show this: if the divisor were read again during the walk, the
        // 240 units would take longer than 0.75 s.
        m->match().powerUps.speedDivisor = court::kNormalSpeedDivisor;  // a change mid-walk does not count
        const double start = time();
        ASSERT_TRUE(waitUntilAt(m->taggers[1], {280, 35}, 3));
        // Arrival is only noticed on a whole frame, hence the tolerance of two frames.
        EXPECT_NEAR(time() - start, divisor == court::kFastSpeedDivisor ? 0.75 : 1.75, 2 * kFrame);
    }
}

TEST_F(TaggerControlTest, ALineTaggerSwaysOnItsTileAndATapThereRestartsTheSway) {
    m->startMove(m->tiles[1]);  // tagger 1, from 160 to 116
    ASSERT_TRUE(waitUntilAt(m->taggers[1], {116, 35}, 1));
    double low = 116, high = 116;
    // A cycle is 2 s or 120 frames, so 130 frames take in both ends of the sway: 116 - 12 = 104
    // and 116 + 12 = 128.
    for (int f = 0; f < 130; ++f) {  // a whole cycle of 4 x 0.5 s
        step(1);
        const Vec2 at = m->taggers[1]->position();
        EXPECT_EQ(at.y, 35);
        low = std::min(low, at.x);
        high = std::max(high, at.x);
    }
    EXPECT_NEAR(low, 104, 0.01);
    EXPECT_NEAR(high, 128, 0.01);

    // About 25 frames into the second cycle, before the first leg of 30 frames ends, so the tagger
    // is on its way out from the centre.
    step(15);  // somewhere off the tile's centre
    ASSERT_NE(m->taggers[1]->position().x, 116);
    m->startMove(m->tiles[1]);
    // The limit is short on purpose: the old sway would need over half a second to come back
    // through 116 by itself, so only a new walk gets there in time.
    ASSERT_TRUE(waitUntilAt(m->taggers[1], {116, 35}, 0.2));  // back to the centre ...
    step(10);
    EXPECT_NE(m->taggers[1]->position().x, 116);  // ... and swaying again
}

TEST_F(TaggerControlTest, TheCentreTaggerStandsWhereItArrives) {
    m->half().currentTagger = 5;
    m->startMove(m->tiles[14]);
    ASSERT_TRUE(waitUntilAt(m->taggers[5], {160, 335}, 1.5));
    // One more frame lets whatever follows the walk take effect before the actions are counted.
    step(1);
    EXPECT_EQ(m->taggers[5]->numberOfRunningActions(), 0u);
    wait(2);
    EXPECT_EQ(m->taggers[5]->position(), (Vec2{160, 335}));
}

TEST_F(TaggerControlTest, AfterTheRunEndsNobodyWalksOrSways) {
    m->match().halfOver = true;
    // Tile 2 belongs to tagger 1, the tagger in hand, so the end of the run is the only reason to
    // refuse the walk.
    m->startMove(m->tiles[2]);
    step(2);
    EXPECT_EQ(m->taggers[1]->numberOfRunningActions(), 0u);
    // No frame passes between starting this sway and tmove, so the tagger is still exactly on its
    // starting place. A sway that went on would carry it off within the 10 frames below.
    m->startMotion(Side::Taggers, 2, taggerRules::sway(2, true));
    m->tmove(2);  // arriving after the end: it stops
    step(10);
    EXPECT_EQ(m->taggers[2]->position(), court::kTaggerStart[2]);
}

TEST_F(TaggerControlTest, FacingAnimationsLookBothWaysThroughFramesEightToFourteen) {
    struct Case {
        bool up;
        char pose;
    };
    // Both poses run on the same sprite, so the second pass also shows that the new animation
    // replaces the old: a leftover 'c' frame would break the comparison of the sets.
    for (const Case c : {Case{false, 'c'}, Case{true, 'd'}}) {
        SCOPED_TRACE(std::string("pose ") + c.pose);
        platform::Sprite* figure = m->taggerSprites[2];
        c.up ? m->changeSprite2(figure) : m->changeSprite1(figure);
        std::set<std::string> shown;
        std::set<bool> flips;
        // 2.8 s is 168 frames, so 170 cover one full cycle.
        for (int f = 0; f < 170; ++f) {  // 2.8 s a cycle
            step(1);
            shown.insert(frameName(figure));
            flips.insert(figure->isFlipX());
        }
        std::set<std::string> expected;
        for (int frame = 8; frame <= 14; ++frame)
            expected.insert("team3-2" + std::string(1, c.pose) + std::to_string(frame) + ".png");
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(flips.size(), 2u);
    }
    m->match().halfOver = true;
    m->changeSprite1(m->taggerSprites[2]);  // no change once the run is over
    EXPECT_GT(m->taggerSprites[2]->numberOfRunningActions(), 0u);
}

TEST_F(TaggerControlTest, TheOpeningSendsEveryTaggerToItsPlace) {
    // A copy, so drawing from it leaves the director's own sequence where it was. The formation
    // must be drawn before the station, in the order the opening uses them.
    platform::Random draws = director().random();  // the same draws the opening will make
    const PerLine<Vec2>& formation = taggerRules::openingFormation(draws.next());
    const Vec2 station = taggerRules::centerStation(draws.next());

    m->openingMoves();
    PerLine<bool> arrived{};
    const bool allArrived = stepUntil([&] {
        bool all = true;
        for (int line = 1; line <= 4; ++line) {
            // An arrival is remembered, because a tagger that has reached its place starts to sway
            // and leaves the exact spot while others are still walking.
            arrived[line] = arrived[line] || m->taggers[line]->position() == formation[line];
            all = all && arrived[line];
        }
        return all;
    }, 3);
    ASSERT_TRUE(allArrived);
    step(30);  // then each sways on its tile
    for (int line = 1; line <= 4; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        // The single action left is the sway; the walk is over.
        EXPECT_EQ(m->taggers[line]->numberOfRunningActions(), 1u);
        EXPECT_NEAR(m->taggers[line]->position().x, formation[line].x, taggerRules::kSway[line].amplitude);
        // Eight characters cover "team3-", the line and the pose letter 'c', leaving out the frame
        // number, which keeps changing.
        EXPECT_EQ(frameName(m->taggerSprites[line]).substr(0, 8), "team3-" + std::to_string(line) + "c");
    }
    // The centre tagger does not sway, so it still stands at its station if it arrived during the
    // waits above.
    EXPECT_TRUE(waitUntilAt(m->taggers[5], station, 2));
}

}  // namespace
}  // namespace lantag
