// The court's fixed data: tiles and tap rectangles, starting places, depths, tags, arrow
// heights, the walking time and the clock panel's numbers.

#include <gtest/gtest.h>

#include <vector>

#include "match/Court.h"
#include "match/Scoreboard.h"

namespace lantag {
namespace {

using platform::Rect;
using platform::Vec2;

// The auto parameter makes this a template, so it takes both the runner and the tagger tables.
// Order is kept: the index of a rectangle is the index of its tile.
std::vector<Rect> tapRectsOf(const auto& spots) {
    std::vector<Rect> rects;
    for (const auto& spot : spots) rects.push_back(court::tapRectAt(spot.position, spot));
    return rects;
}

TEST(Court, ZonesAndHalvesIncludeTheirUpperLine) {
    struct Case { double y; int zone; };
    // The bounds 35, 153, 275 and 395 are also the heights at which the first four taggers start.
    // A point right on one belongs to the zone below it, so 35 is in zone 0 and 35.01 in zone 1.
    for (Case c : {Case{8, 0}, {35, 0}, {35.01, 1}, {153, 1}, {154, 2}, {275, 2}, {276, 3}, {395, 3}, {396, 4}})
        EXPECT_EQ(court::zoneOf(c.y), c.zone) << "y " << c.y;
    EXPECT_TRUE(court::isLeftHalf(160));
    EXPECT_FALSE(court::isLeftHalf(160.5));
}

TEST(Court, StartingPlacesAndTheirDepths) {
    const Vec2 runners[] = {{32, 8}, {96, 8}, {160, 8}, {224, 8}, {288, 8}};
    const Vec2 taggers[] = {{160, 35}, {160, 153}, {160, 275}, {160, 395}, {160, 214}};
    const int taggerDepths[] = {445, 327, 205, 85, 266};
    // Members are numbered from 1 and the plain arrays here from 0, hence k - 1.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(court::kRunnerStart[k], runners[k - 1]);
        // Depth is 480 less y, so a figure lower on the screen has the greater depth: 480 - 8 =
        // 472 for each runner, and 480 - 35 = 445 for the first tagger.
        EXPECT_EQ(court::depthAt(court::kRunnerStart[k].y), 472);
        EXPECT_EQ(court::kTaggerStart[k], taggers[k - 1]);
        EXPECT_EQ(court::depthAt(court::kTaggerStart[k].y), taggerDepths[k - 1]);
    }
    // Depth truncates towards zero, below and above the screen's top alike.
    EXPECT_EQ(court::depthAt(100.9), 379);
    // 480 - 480.5 is -0.5, which truncates to 0; rounding down would give -1.
    EXPECT_EQ(court::depthAt(480.5), 0);
    EXPECT_EQ(court::depthAt(481.5), -1);
}

TEST(Court, NumberedArraysRefuseNumbersOutsideTheirRange) {
    PerMember<int> values;
    values[5] = 3;
    EXPECT_EQ(values[5], 3);
    // Slots run from 1 to 5, so 0 is refused as well as 6, and merely reading is enough to throw.
    EXPECT_THROW(values[0], std::out_of_range);
    EXPECT_THROW(values[6], std::out_of_range);
}

TEST(Court, FigureTagsNameTeamAndPlayer) {
    EXPECT_EQ(court::figureTag(true, 3), 3);
    // The computer's figures follow the player's five, so its member 3 has tag 5 + 3 = 8, and tag
    // 7 goes back to member 2.
    EXPECT_EQ(court::figureTag(false, 3), 8);
    EXPECT_FALSE(court::isPlayersFigure(7));
    EXPECT_EQ(court::memberOfFigure(7), 2);  // player 2 of the computer's team
    EXPECT_TRUE(court::isPlayersFigure(5));
    EXPECT_EQ(court::memberOfFigure(5), 5);
    EXPECT_EQ(court::teamFrameName(4, 3, court::pose::kStand, 2), "team4-3e2.png");
}

TEST(Court, RunnerTapRectanglesFollowTheirTable) {
    const auto rects = tapRectsOf(court::kRunnerTiles);
    // Seven rows of four tiles make 28, and the five starting places follow as tiles 28 to 32.
    ASSERT_EQ(rects.size(), 33u);
    // One tile of each row, corner by corner.
    EXPECT_EQ(rects[0], (Rect{12, 43, 69, 52}));
    EXPECT_EQ(rects[5], (Rect{82.5, 95, 67.5, 52}));
    EXPECT_EQ(rects[11], (Rect{236, 163, 66, 53}));
    EXPECT_EQ(rects[13], (Rect{85.5, 216, 64.5, 53}));
    EXPECT_EQ(rects[19], (Rect{233, 283, 63, 51.5}));
    EXPECT_EQ(rects[22], (Rect{170, 334.5, 61.5, 51.5}));
    EXPECT_EQ(rects[27], (Rect{231.5, 404, 61.5, 70}));
    // Tile 30 is the third starting place, (160, 8). Its 64 by 50 rectangle is centred there, so
    // the lower edge is 8 - 25 = -17, below the screen.
    EXPECT_EQ(rects[30], (Rect{128, -17, 64, 50}));
    // Rows run from the bottom, four tiles a row, left to right.
    for (int i = 0; i < 28; ++i) {
        // The last tile of a row is left out, because the next index begins a new row at the left
        // again.
        if (i % 4 != 3) {
            EXPECT_LT(court::kRunnerTiles[i].position.x, court::kRunnerTiles[i + 1].position.x);
        }
        if (i >= 4) {
            EXPECT_GT(court::kRunnerTiles[i].position.y, court::kRunnerTiles[i - 4].position.y);
        }
    }
    // Tile 28 pairs with start 1 and tile 32 with start 5, so i - 27 gives the member's number.
    for (int i = 28; i < 33; ++i) EXPECT_EQ(court::kRunnerTiles[i].position, court::kRunnerStart[i - 27]);
}

TEST(Court, TaggerTilesLieOnTheLinesAndTheCentreLine) {
    const auto rects = tapRectsOf(court::kTaggerTiles);
    ASSERT_EQ(rects.size(), 19u);
    EXPECT_EQ(rects[1], (Rect{78, 10, 68, 50}));
    EXPECT_EQ(rects[4], (Rect{130, 60, 60, 68}));
    EXPECT_EQ(rects[8], (Rect{239, 128, 65, 50}));
    EXPECT_EQ(rects[9], (Rect{130, 178, 60, 72}));
    EXPECT_EQ(rects[13], (Rect{237, 250, 63, 50}));
    EXPECT_EQ(rects[14], (Rect{130, 300, 60, 70}));
    EXPECT_EQ(rects[18], (Rect{234, 370, 60, 50}));
    for (std::size_t i = 0; i < court::kTaggerTiles.size(); ++i) {
        // The guard names the tagger a tile belongs to and serves as the index into kLineY, except
        // for the centre tagger, whose tiles share an x and not a y.
        const int guard = court::kTaggerTileGuard[i];
        const Vec2 at = court::kTaggerTiles[i].position;
        if (guard == court::kCenterTagger)
            EXPECT_EQ(at.x, court::kCenterX) << "tile " << i;
        else
            EXPECT_EQ(at.y, court::kLineY[guard]) << "tile " << i;
    }
}

TEST(Court, ATapPicksTheFirstTileHoldingIt) {
    const auto runner = tapRectsOf(court::kRunnerTiles);
    const auto tagger = tapRectsOf(court::kTaggerTiles);
    // (146, 60) lies on the edge of tagger tile 1 and of tile 4: the lower index wins.
    EXPECT_EQ(court::tileAt(tagger, {146, 60}), 1);
    // Between tiles 1 and 2 of line 1 nothing is hit.
    EXPECT_EQ(court::tileAt(tagger, {160, 35}), -1);
    // A point inside one rectangle only, and a point outside the court's tiles.
    EXPECT_EQ(court::tileAt(runner, {200, 414}), 26);
    EXPECT_EQ(court::tileAt(runner, {5, 470}), -1);
    // Runner tiles 0 and 1 share the edge x = 81: the lower index wins.
    EXPECT_EQ(court::tileAt(runner, {81, 60}), 0);
    // Tile 0 ends at 12 + 69 = 81, so half a point further right only tile 1 is left.
    EXPECT_EQ(court::tileAt(runner, {81.5, 60}), 1);
}

TEST(Court, ATileMovedBeforeItsRectangleIsMadeTakesItsRectangleAlong) {
    const auto& spot = court::kTaggerTiles[0];
    // Only the size and offset come from the spot; the position is the one passed in. The corner
    // lies 30 left of it and 25 below, so this 68 wide rectangle is not centred across.
    EXPECT_EQ(court::tapRectAt({50, 45}, spot), (Rect{20, 20, 68, 50}));
}

TEST(Court, ArrowHeightsPerTeamAndMember) {
    const double h = 40;  // a figure 40 high
    struct Case { int team, member; double y; };
    // Teams 0 and 7 do not exist in the table and get 55, which is 15 above the top of a figure 40
    // high.
    for (Case c : {Case{1, 3, 55}, {2, 1, 43}, {2, 3, 5}, {3, 1, 48}, {4, 2, 15}, {4, 3, 40},
                   {5, 5, 30}, {5, 3, 32}, {6, 4, 25}, {6, 5, 55}, {0, 1, 55}, {7, 2, 55}})
        EXPECT_DOUBLE_EQ(court::arrowHeight(c.team, c.member).above(h), c.y)
            << "team " << c.team << " member " << c.member;
}

TEST(Court, WalkTimeCoversTheCourtIn325Seconds) {
    // The lines are 118 apart, and 118 / 480 of 3.25 s is about 0.799 s.
    EXPECT_NEAR(court::walkTime({160, 35}, {160, 153}), 0.799, 0.0005);
    EXPECT_NEAR(court::walkTime({0, 0}, {0, 480}), 3.25, 1e-4);
    EXPECT_EQ(court::walkTime({10, 10}, {10, 10}), 0.0f);
}

TEST(Scoreboard, ScoresShowAsThreeDigits) {
    struct Case { int score; const char* text; };
    // Scores below 10 get two zeros and those below 100 get one, in front of the number as
    // written. A negative score is below 10 and keeps its sign after the zeros, and 1234 is not
    // cut to three digits.
    for (Case c : {Case{0, "000"}, {7, "007"}, {9, "009"}, {10, "010"}, {42, "042"}, {99, "099"},
                   {100, "100"}, {1234, "1234"}, {-3, "00-3"}, {-42, "00-42"}})
        EXPECT_EQ(scoreboard::scoreText(c.score), c.text) << c.score;
}

TEST(Scoreboard, ClockShowsMinutesAndTwoDigitSeconds) {
    // The colon belongs to the minutes text, so the seconds text is digits alone.
    EXPECT_EQ(scoreboard::minutesText(1), "01:");
    EXPECT_EQ(scoreboard::minutesText(0), "00:");
    EXPECT_EQ(scoreboard::secondsText(5), "05");
    EXPECT_EQ(scoreboard::secondsText(9), "09");
    EXPECT_EQ(scoreboard::secondsText(10), "10");
    // 60 is shown as it is and not carried into a minute, so any carrying is left to the caller.
    EXPECT_EQ(scoreboard::secondsText(60), "60");
}

}  // namespace
}  // namespace lantag
