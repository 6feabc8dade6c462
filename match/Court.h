#pragma once
// The court of a match and everything fixed on it: the lines, where the members stand when a
// run begins, the tiles a tap can pick with their tap rectangles, the drawing depths, the
// figure tags, the height of the selection arrow per team, and the walking time of the
// computer-driven walks. Design coordinates of the 320 x 480 screen, origin bottom-left.

#include <array>
#include <string>
#include <vector>

#include "generated/Names.h"
#include "match/Numbered.h"
#include "platform/core/Geometry.h"

namespace lantag::court {

using platform::Rect;
using platform::Vec2;

inline constexpr int kMembers = 5;

// --- Lines and zones ------------------------------------------------------------------------

/// Lines 1 to 4 cross the court at these heights; line taggers 1 to 4 stay on them.
inline constexpr PerLine<double> kLineY{{35, 153, 275, 395}};
/// Each line's number stands on a badge at the court's left edge, just below the line: the line's
/// taggers stand on it and above, so none of them hides it.
inline constexpr double kLineBadgeX = 16;
inline constexpr double kLineBadgeBelow = 11;
inline constexpr double kLineBadgeRadius = 6;
constexpr Vec2 lineBadge(int line) { return {kLineBadgeX, kLineY[line] - kLineBadgeBelow}; }
/// The centre line (between lines 1 and 4), where the centre tagger walks up and down.
inline constexpr double kCenterX = 160;
/// The home row, where runners start and finish.
inline constexpr double kHomeRowY = 8;

/// Zone 0 (y <= 35, home) to zone 4 (y > 395, the far side).
constexpr int zoneOf(double y) {
    int zone = 0;
    for (double lineY : kLineY)
        if (y > lineY) ++zone;
    return zone;
}
/// The left half includes the centre line itself.
constexpr bool isLeftHalf(double x) { return x <= kCenterX; }

// --- Members --------------------------------------------------------------------------------

/// Where the runners' bodies stand when a run begins: the home row, left to right.
inline constexpr PerMember<Vec2> kRunnerStart{{Vec2{32, 8}, Vec2{96, 8}, Vec2{160, 8}, Vec2{224, 8}, Vec2{288, 8}}};
/// Where the taggers' bodies stand: taggers 1 to 4 in the middle of lines 1 to 4, the
/// centre tagger (5) in the middle of the court.
inline constexpr PerMember<Vec2> kTaggerStart{{Vec2{160, 35}, Vec2{160, 153}, Vec2{160, 275}, Vec2{160, 395}, Vec2{160, 214}}};
/// The centre tagger's number among the taggers.
inline constexpr int kCenterTagger = 5;
/// The centre tagger's three stations on the centre line, in the middle of zones 1 to 3.
inline constexpr Numbered<Vec2, 3> kCenterStations{{Vec2{160, 94}, Vec2{160, 214}, Vec2{160, 335}}};

/// A body's drawing depth: what stands lower on the screen is drawn in front.
constexpr int depthAt(double y) { return static_cast<int>(480 - y); }

/// Drawing depths of everything that is not a moving body.
namespace depth {
inline constexpr int kTile = -1;          // tiles lie behind the court picture, never seen
inline constexpr int kCourt = 0;          // the court picture
inline constexpr int kOnBody = 1;         // figure, markers and roster button inside a body
inline constexpr int kPanel = 481;        // clock panel, instruction panel, tap marker, banner
inline constexpr int kPauseShade = 482;   // the dark shade under the pop-up
inline constexpr int kPopup = 484;        // pause and end-of-run pop-up
inline constexpr int kGoButton = 500;     // the start prompt
inline constexpr int kGoButtonGlow = -1;  // the prompt's pulsing glow, behind it
inline constexpr int kExitCover = 960;    // the cover faded in when leaving for the menu
}  // namespace depth

/// Figures of the player's team carry tags 1 to 5, those of the computer's team 6 to 10.
inline constexpr int kComputerTagOffset = 5;
constexpr int figureTag(bool playersTeam, int member) {
    return playersTeam ? member : member + kComputerTagOffset;
}
constexpr bool isPlayersFigure(int tag) { return tag <= kComputerTagOffset; }
constexpr int memberOfFigure(int tag) { return isPlayersFigure(tag) ? tag : tag - kComputerTagOffset; }

/// The tap marker's tag in the runner half.
inline constexpr int kTapMarkerTag = 481;

// --- Team pictures ---------------------------------------------------------------------------

/// Pose letters of the team pictures "team%d-%d%s%d.png".
namespace pose {
inline constexpr const char* kStand = "e";          // every tagger; a runner no longer outbound
inline constexpr const char* kStandOutbound = "f";  // a runner standing on its way out
inline constexpr const char* kRunOutbound = "b";    // a runner running on its way out
inline constexpr const char* kRun = "a";            // a runner running in any other stage
inline constexpr const char* kFaceBelow = "c";      // a tagger, the runner in play below it
inline constexpr const char* kFaceAbove = "d";      // a tagger, the runner in play above it
}  // namespace pose

// The match's pictures that a player (and the autoplay bot) finds the court by are the
// manifest's court::picture constants (generated/Names.h).

/// "team%d-%d%s%d.png": team number, player number, pose letter, frame number from 1.
std::string teamFrameName(int team, int member, const char* pose, int frame);
/// "team%d-%dnum.png": the member's jersey number, laid over the figure's torso as a child of
/// its own that never flips, so it reads the right way round whichever way the figure faces.
std::string numberFrameName(int team, int member);
/// Where the number sits on the figure, from its frame's bottom-left corner.
inline constexpr Vec2 kNumberOnFigure{22, 24};
/// The first frames of every standing animation.
inline constexpr int kStandFrames = 4;
/// Seconds per frame of the standing animation that figures start with.
inline constexpr double kRestFrameSeconds = 0.2;

// --- Tiles and their tap rectangles ----------------------------------------------------------

/// A tile: where it stands, and how its tap rectangle (x - dx, y - dy, width, height) lies
/// around that place.
struct TileSpot {
    Vec2 position;
    double dx, dy, width, height;
};
/// The tap rectangle of a tile standing at `where` (where the tile really is, which moves
/// the rectangle with it).
constexpr Rect tapRectAt(Vec2 where, const TileSpot& spot) {
    return {where.x - spot.dx, where.y - spot.dy, spot.width, spot.height};
}

/// The runner half's 33 tiles, the spots a runner can be sent to: 0 to 27 the court, four a
/// row, rows from the bottom; 28 to 32 the home row.
inline constexpr std::array<TileSpot, 33> kRunnerTiles{{
    {{42, 68}, 30, 25, 69, 52},    {{120, 68}, 39, 25, 69, 52},
    {{200, 68}, 30, 25, 69, 52},   {{278, 68}, 39, 25, 69, 52},
    {{45, 122}, 30, 27, 67.5, 52}, {{120, 122}, 37.5, 27, 67.5, 52},
    {{200, 122}, 30, 27, 67.5, 52}, {{275, 122}, 37.5, 27, 67.5, 52},
    {{48, 188}, 30, 25, 66, 53},   {{120, 188}, 36, 25, 66, 53},
    {{200, 188}, 30, 25, 66, 53},  {{272, 188}, 36, 25, 66, 53},
    {{51, 244}, 30, 28, 64.5, 53}, {{120, 244}, 34.5, 28, 64.5, 53},
    {{200, 244}, 30, 28, 64.5, 53}, {{269, 244}, 34.5, 28, 64.5, 53},
    {{54, 308}, 30, 25, 63, 51.5}, {{120, 308}, 33, 25, 63, 51.5},
    {{200, 308}, 30, 25, 63, 51.5}, {{266, 308}, 33, 25, 63, 51.5},
    {{57, 361}, 30, 26.5, 61.5, 51.5}, {{120, 361}, 31.5, 26.5, 61.5, 51.5},
    {{200, 361}, 30, 26.5, 61.5, 51.5}, {{263, 361}, 31.5, 26.5, 61.5, 51.5},
    {{57, 414}, 30, 10, 61.5, 70}, {{120, 414}, 31.5, 10, 61.5, 70},
    {{200, 414}, 30, 10, 61.5, 70}, {{263, 414}, 31.5, 10, 61.5, 70},
    {{32, 8}, 32, 25, 64, 50},     {{96, 8}, 32, 25, 64, 50},
    {{160, 8}, 32, 25, 64, 50},    {{224, 8}, 32, 25, 64, 50},
    {{288, 8}, 32, 25, 64, 50},
}};

/// The tagger half's 19 tiles, the spots a tagger can be sent to: four on each line and three
/// on the centre line, from the bottom.
inline constexpr std::array<TileSpot, 19> kTaggerTiles{{
    {{40, 35}, 30, 25, 68, 50},  {{116, 35}, 38, 25, 68, 50},
    {{204, 35}, 30, 25, 68, 50}, {{280, 35}, 38, 25, 68, 50},
    {{160, 94}, 30, 34, 60, 68},
    {{46, 153}, 30, 25, 65, 50}, {{116, 153}, 35, 25, 65, 50},
    {{204, 153}, 30, 25, 65, 50}, {{274, 153}, 35, 25, 65, 50},
    {{160, 214}, 30, 36, 60, 72},
    {{50, 275}, 30, 25, 63, 50}, {{116, 275}, 33, 25, 63, 50},
    {{204, 275}, 30, 25, 63, 50}, {{270, 275}, 33, 25, 63, 50},
    {{160, 335}, 30, 35, 60, 70},
    {{56, 395}, 30, 25, 60, 50}, {{116, 395}, 30, 25, 60, 50},
    {{204, 395}, 30, 25, 60, 50}, {{264, 395}, 30, 25, 60, 50},
}};
/// The only tagger that may be sent to each tagger-half tile: line taggers to the four
/// tiles of their line, the centre tagger to the three tiles of the centre line.
inline constexpr std::array<int, 19> kTaggerTileGuard{{1, 1, 1, 1, 5, 2, 2, 2, 2, 5, 3, 3, 3, 3, 5, 4, 4, 4, 4}};

/// The first tile, in index order, whose tap rectangle holds `point` (edges count), or -1.
int tileAt(const std::vector<Rect>& tapRects, Vec2 point);

// --- Hit rectangles --------------------------------------------------------------------------

/// The strips kept under the members' feet for the tag and pick-up tests, and the tiles'
/// tap rectangles; every rectangle starts empty at the origin.
struct HitRects {
    PerMember<Rect> runnerRects;
    PerMember<Rect> taggerRects;
    std::vector<Rect> tileRects;
};

/// The first runner strip touching a tagger strip (edges count), runner by runner and each
/// against the taggers in order: {runner, tagger}, or {0, 0} when none does.
struct TagPair {
    int runner = 0;
    int tagger = 0;
};
TagPair findTag(const HitRects& strips);

// --- Selection arrow -------------------------------------------------------------------------

/// How high a member's selection arrow stands above its body's origin, as a share of the
/// figure's height plus an offset, so that it clears that team's figure.
struct ArrowHeight {
    double figureShare;
    double offset;
    constexpr double above(double figureHeight) const { return figureShare * figureHeight + offset; }
};
/// Where the arrow stands unless the team has its own value: 15 above the figure's height.
inline constexpr ArrowHeight kDefaultArrowHeight{1, 15};
/// Per team 1 to 6, per member 1 to 5.
inline constexpr Numbered<PerMember<ArrowHeight>, 6> kArrowHeights{{
    PerMember<ArrowHeight>{{ArrowHeight{1, 15}, {1, 15}, {1, 15}, {1, 15}, {1, 15}}},
    PerMember<ArrowHeight>{{ArrowHeight{1, 3}, {1, 10}, {0.5, -15}, {1, 10}, {1, 5}}},
    PerMember<ArrowHeight>{{ArrowHeight{1, 8}, {1, 15}, {1, 15}, {1, 15}, {1, 15}}},
    PerMember<ArrowHeight>{{ArrowHeight{1, 15}, {0.5, -5}, {1, 0}, {1, 5}, {1, 10}}},
    PerMember<ArrowHeight>{{ArrowHeight{1, -5}, {1, 4}, {1, -8}, {1, 0}, {1, -10}}},
    PerMember<ArrowHeight>{{ArrowHeight{1, 15}, {1, 15}, {1, 15}, {1, -15}, {1, 15}}},
}};
/// The arrow height of `member` of `team`; a team number outside 1..6 gets the default.
ArrowHeight arrowHeight(int team, int member);

// --- Walking ---------------------------------------------------------------------------------

/// Units per second of the computer-driven walks (480 / 3.25: the court's height in 3.25 s).
inline constexpr double kWalkUnitsPerSecond = 147.6923;
/// Seconds for a computer-driven walk between two points.
float walkTime(Vec2 from, Vec2 to);
/// The player's members walk at 480 / divisor units per second: normal, and under the speed
/// power-up.
inline constexpr float kNormalSpeedDivisor = 3.5f;
inline constexpr float kFastSpeedDivisor = 1.5f;
/// They cover the court's height in `speedDivisor` seconds.
inline constexpr double kPlayerWalkScale = 480;
/// Seconds for a walk of one of the player's members between two points.
inline double playerWalkTime(Vec2 from, Vec2 to, float speedDivisor) {
    return from.distanceTo(to) / (kPlayerWalkScale / speedDivisor);
}

}  // namespace lantag::court
