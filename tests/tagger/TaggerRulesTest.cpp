// The player's taggers: their tiles, walking times, sway, opening places and hit strips.

#include <gtest/gtest.h>

#include <string>

#include "match/Court.h"
#include "tagger/TaggerRules.h"

namespace lantag {
namespace {

using platform::Rect;
using platform::Vec2;
using namespace taggerRules;

TEST(TaggerRules, EachTaggerOwnsOnlyTheTilesOfItsLine) {
    // Indexed by tile: four tiles for each line tagger, with the centre tagger's tiles 4, 9 and 14
    // between the lines.
    const int owners[19] = {1, 1, 1, 1, 5, 2, 2, 2, 2, 5, 3, 3, 3, 3, 5, 4, 4, 4, 4};
    for (int tile = 0; tile < 19; ++tile)
        for (int tagger = 1; tagger <= 5; ++tagger)
            EXPECT_EQ(ownsTile(tagger, tile), owners[tile] == tagger) << "tile " << tile << " tagger " << tagger;
    EXPECT_FALSE(ownsTile(1, -1));  // no tile
    EXPECT_FALSE(ownsTile(4, 19));
}

TEST(TaggerRules, WalkTimeDependsOnTheSpeedDivisor) {
    // From tile 0 to tile 3: 240 units.
    EXPECT_NEAR(court::playerWalkTime({40, 35}, {280, 35}, court::kNormalSpeedDivisor), 1.75, 1e-6);
    // 240 units at 320 a second.
    EXPECT_NEAR(court::playerWalkTime({40, 35}, {280, 35}, court::kFastSpeedDivisor), 0.75, 1e-6);
}

TEST(TaggerRules, SwayPerLine) {
    const double amplitude[] = {12, 10, 8, 6};
    const double leg[] = {0.5, 0.45, 0.35, 0.3};
    for (int line = 1; line <= 4; ++line) {
        // lineAt turns a line's height back into its number. The tables above start at 0 and the
        // lines at 1, hence line - 1 below.
        EXPECT_EQ(lineAt(court::kLineY[line]), line);
        EXPECT_EQ(kSway[line].amplitude, amplitude[line - 1]);
        EXPECT_EQ(kSway[line].legSeconds, leg[line - 1]);
    }
}

TEST(TaggerRules, OpeningFormationsAndCentreStations) {
    struct Formation {
        uint32_t draw;
        Vec2 t1, t2, t3, t4;
    };
    // A draw of 7 has the low bits 3, so its row repeats the one for 3.
    const Formation formations[] = {
        {1, {116, 35}, {204, 153}, {50, 275}, {264, 395}},
        {2, {40, 35}, {274, 153}, {116, 275}, {204, 395}},
        {3, {280, 35}, {46, 153}, {204, 275}, {116, 395}},
        {0, {204, 35}, {116, 153}, {270, 275}, {56, 395}},
        {7, {280, 35}, {46, 153}, {204, 275}, {116, 395}},  // only the low two bits count
    };
    for (const Formation& f : formations) {
        SCOPED_TRACE("draw " + std::to_string(f.draw));
        const PerLine<Vec2>& at = openingFormation(f.draw);
        EXPECT_EQ(at[1], f.t1);
        EXPECT_EQ(at[2], f.t2);
        EXPECT_EQ(at[3], f.t3);
        EXPECT_EQ(at[4], f.t4);
        // Every place is one of that tagger's own tiles.
        for (int line = 1; line <= 4; ++line) {
            bool onOwnTile = false;
            // Ownership is checked together with the position: a place on another tagger's tile
            // would be one startMove refuses. For draw 1, tagger 1's (116, 35) is tile 1, which is
            // its own.
            for (std::size_t tile = 0; tile < court::kTaggerTiles.size(); ++tile)
                onOwnTile |= court::kTaggerTiles[tile].position == at[line] && ownsTile(line, static_cast<int>(tile));
            EXPECT_TRUE(onOwnTile) << "line " << line;
        }
    }
    EXPECT_EQ(centerStation(1), (Vec2{160, 94}));
    EXPECT_EQ(centerStation(2), (Vec2{160, 214}));
    EXPECT_EQ(centerStation(0), (Vec2{160, 335}));
    // 5 gives the same station as 2, its remainder after division by three. Its low two bits, as
    // used for the formations, would be 1 and give y = 94.
    EXPECT_EQ(centerStation(5), (Vec2{160, 214}));
    EXPECT_EQ(thirdRunnerLane(3), 1);
    EXPECT_EQ(thirdRunnerLane(4), 2);
}

/// Whether a runner at `runner` is tagged by a line tagger at `tagger`.
bool lineTag(Vec2 runner, Vec2 tagger, bool outbound) {
    // Both strips need the same direction. Outbound, the runner's strip rises 5 from its place and
    // the tagger's hangs 5 below the line; on the way home both are mirrored.
    return runnerStrip(runner, outbound).intersects(lineTaggerStrip(tagger, outbound));
}

// Both strips are 40 wide and 5 high, and touching edges count. Two half widths make the 40
// across, two heights the 10 before the line.
TEST(TaggerRules, ALineTaggerTagsWithinFortyAcrossAndTenBeforeItsLine) {
    struct Case {
        const char* what;
        Vec2 runner;
        bool outbound, tagged;
    };
    const Vec2 tagger{116, 153};
    // For the tagger at (116, 153) outbound, the strip spans x 96 to 136 and y 148 to 153. A
    // runner at (156, 143) has x 136 to 176 and y 143 to 148, so the two meet at one corner. At
    // the approach point, y = 138, the runner's strip ends at 143, 5 short.
    const Case cases[] = {
        {"outbound on the line", {116, 153}, true, true},
        {"outbound 10 below, 40 aside", {156, 143}, true, true},
        {"outbound 10.01 below", {116, 142.99}, true, false},
        {"outbound 40.01 aside", {156.01, 150}, true, false},
        {"outbound just past the line", {116, 153.01}, true, false},
        {"outbound at the approach point 15 short", {110, 138}, true, false},
        {"returning on the line", {76, 153}, false, true},
        {"returning 10 above", {116, 163}, false, true},
        {"returning 10.01 above", {116, 163.01}, false, false},
        {"returning just below the line", {116, 152.99}, false, false},
        {"returning at the approach point 15 short", {116, 168}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lineTag(c.runner, tagger, c.outbound), c.tagged);
    }
}

TEST(TaggerRules, AReturningRunnerStoppedAboveLineFourTouchesTaggerFourAt400) {
    // The runner's strip hangs from 405 to 400 and the tagger's rises from 395 to 400, so they
    // share only an edge.
    const Rect runner = runnerStrip({270, 405}, false);
    EXPECT_EQ(runner.minY(), 400);
    EXPECT_EQ(lineTaggerStrip({264, 395}, false).maxY(), 400);
    EXPECT_TRUE(runner.intersects(lineTaggerStrip({264, 395}, false)));
    EXPECT_TRUE(runner.intersects(lineTaggerStrip({310, 395}, false)));   // 40 aside
    // The tagger's strip now begins at x = 290.01, just beyond the runner's right edge at 270 + 20
    // = 290.
    EXPECT_FALSE(runner.intersects(lineTaggerStrip({310.01, 395}, false)));
}

TEST(TaggerRules, TheCentreTaggerReachesTowardsTheRunnersHalf) {
    const Rect stale{90, 214, 40, 5};  // left by a runner that stopped near (110, 214)
    const Vec2 center{160, 214};
    EXPECT_FALSE(stale.intersects(centerTaggerStrip(center, 0, true)));
    // The strip is 15 wide plus the reach, so at 8 it starts at x = 160 - 23 = 137, still right of
    // the stale strip's edge at 90 + 40 = 130.
    EXPECT_FALSE(stale.intersects(centerTaggerStrip(center, 8, true)));
    EXPECT_TRUE(stale.intersects(centerTaggerStrip(center, 16, true)));   // from x = 129
    EXPECT_TRUE(stale.intersects(centerTaggerStrip(center, 24, true)));   // from x = 121
    EXPECT_FALSE(stale.intersects(centerTaggerStrip(center, 24, false)));  // reaching right
    // Reaching right, the strip starts at the tagger's x and grows away from it; reaching left, it
    // ends there.
    EXPECT_EQ(centerTaggerStrip(center, 8, false), (Rect{160, 211.5, 23, 5}));
    EXPECT_EQ(centerTaggerStrip(center, 0, true), (Rect{145, 211.5, 15, 5}));
}

TEST(TaggerRules, TheTagTestTakesTheFirstPairRunnerByRunner) {
    court::HitRects strips;  // runners never active: empty at the origin
    for (int j = 1; j <= 4; ++j) strips.taggerRects[j] = lineTaggerStrip({40, court::kLineY[j]}, true);
    strips.taggerRects[5] = centerTaggerStrip({160, 94}, 24, true);
    // Runner 0 means no tag. The line taggers' strips begin at x = 20 and the centre one at x =
    // 121, so none reaches the origin.
    EXPECT_EQ(court::findTag(strips).runner, 0);  // empty strips touch nothing here

    // Two pairs touch at once. Going through the taggers first would find tagger 2 with runner 4;
    // going through the runners first finds runner 2 with tagger 5, whichever strip was set first.
    strips.runnerRects[4] = runnerStrip({50, 150}, true);   // tagger 2
    // This strip spans x 100 to 140 and y 92 to 97, and the centre tagger's x 121 to 160 and y
    // 91.5 to 96.5, so they overlap.
    strips.runnerRects[2] = runnerStrip({120, 92}, true);   // the centre tagger
    const court::TagPair tag = court::findTag(strips);
    EXPECT_EQ(tag.runner, 2);
    EXPECT_EQ(tag.tagger, 5);
}

}  // namespace
}  // namespace lantag
