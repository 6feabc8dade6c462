#pragma once
// The player's taggers in the tagger half: which tiles each may be sent to, how a line
// tagger sways on its tile, where they stand when the run opens, and the hit strips of the
// tag test.

#include <array>
#include <cstdint>

#include "match/Court.h"
#include "match/Numbered.h"
#include "platform/core/Geometry.h"

namespace lantag::taggerRules {

using platform::Rect;
using platform::Vec2;

// --- Tiles ----------------------------------------------------------------------------------

/// Line taggers keep to the four tiles of their line, the centre tagger to the three tiles of
/// the centre line.
constexpr bool ownsTile(int tagger, int tile) {
    return tile >= 0 && tile < static_cast<int>(court::kTaggerTileGuard.size()) &&
           court::kTaggerTileGuard[static_cast<std::size_t>(tile)] == tagger;
}

/// Power-ups land on any of the 19 tiles: tile (random % 19 + 3) mod 19, each one in 19.
inline constexpr int kPowerUpTileShift = 3;
constexpr int powerUpTile(uint32_t draw) {
    const auto count = static_cast<uint32_t>(court::kTaggerTiles.size());
    return static_cast<int>((draw % count + kPowerUpTileShift) % count);
}

// --- The guard sway -------------------------------------------------------------------------

/// A line tagger standing on its tile sways this far to each side, each leg taking this long.
struct Sway {
    double amplitude;
    double legSeconds;
};
/// Lines 1 to 4: the nearer the runners' home, the wider and slower the sway.
inline constexpr PerLine<Sway> kSway{{Sway{12, 0.5}, Sway{10, 0.45}, Sway{8, 0.35}, Sway{6, 0.3}}};
/// The line a line tagger's body stands on (the nearest one).
int lineAt(double y);

// --- The opening --------------------------------------------------------------------------

/// The four opening formations of the line taggers, by a random draw & 3: one tile per line,
/// spread so that different lanes are guarded on every line.
inline constexpr std::array<PerLine<Vec2>, 4> kOpeningFormations{{
    PerLine<Vec2>{{Vec2{204, 35}, Vec2{116, 153}, Vec2{270, 275}, Vec2{56, 395}}},
    PerLine<Vec2>{{Vec2{116, 35}, Vec2{204, 153}, Vec2{50, 275}, Vec2{264, 395}}},
    PerLine<Vec2>{{Vec2{40, 35}, Vec2{274, 153}, Vec2{116, 275}, Vec2{204, 395}}},
    PerLine<Vec2>{{Vec2{280, 35}, Vec2{46, 153}, Vec2{204, 275}, Vec2{116, 395}}},
}};
constexpr const PerLine<Vec2>& openingFormation(uint32_t draw) { return kOpeningFormations[draw & 3u]; }

/// Where the centre tagger opens, by a random draw % 3: at the station of zone 1, 2 or (for
/// 0) zone 3.
constexpr Vec2 centerStation(uint32_t draw) {
    const int zone = static_cast<int>(draw % 3u);
    return court::kCenterStations[zone == 0 ? 3 : zone];
}

/// Runner 3 opens in lane 1 on an odd draw, in lane 2 on an even one.
constexpr int thirdRunnerLane(uint32_t draw) { return (draw & 1u) != 0 ? 1 : 2; }

/// The first runner is drawn this long after the run starts.
inline constexpr double kFirstRunnerDelay = 0.5;

// --- Figures ----------------------------------------------------------------------------------

/// A line tagger facing a runner below it ("c") or above it ("d"): frames 8 to 14, 0.2 s each.
inline constexpr int kFacingFirstFrame = 8;
inline constexpr int kFacingLastFrame = 14;
inline constexpr double kFacingFrameSeconds = 0.2;
namespace facing {
inline constexpr int kDown = 1;  // pose "c"
inline constexpr int kUp = 2;    // pose "d"
}  // namespace facing

/// A computer runner runs through frames 1 to 8 at 0.1 s and stands through 1 to 4 at 0.15 s.
inline constexpr int kRunFrames = 8;
inline constexpr double kRunFrameSeconds = 0.1;
inline constexpr double kStandFrameSeconds = 0.15;

// --- Hit strips -----------------------------------------------------------------------------

/// Thin strips under the members' feet: a line tagger's lies on the side of its line the
/// active runner comes from, the runner's ahead of its feet.
inline constexpr double kStripHalfWidth = 20;
inline constexpr double kStripHeight = 5;
constexpr Rect runnerStrip(Vec2 runner, bool outbound) {
    return {runner.x - kStripHalfWidth, outbound ? runner.y : runner.y - kStripHeight, 2 * kStripHalfWidth,
            kStripHeight};
}
constexpr Rect lineTaggerStrip(Vec2 tagger, bool runnerOutbound) {
    return {tagger.x - kStripHalfWidth, runnerOutbound ? tagger.y - kStripHeight : tagger.y, 2 * kStripHalfWidth,
            kStripHeight};
}
/// The centre tagger reaches from its body towards the half of the court the active runner
/// is in, 15 units and `reach` more.
inline constexpr double kCenterStripBase = 15;
constexpr Rect centerTaggerStrip(Vec2 tagger, int reach, bool runnerOnLeft) {
    const double width = reach + kCenterStripBase;
    return {runnerOnLeft ? tagger.x - width : tagger.x, tagger.y - kStripHeight / 2, width, kStripHeight};
}

/// A runner coming home ends the run once it stands this low.
inline constexpr double kHomeRunY = 10;
/// A line-4 tagger turns to face an outbound runner once it is this far beyond the line.
inline constexpr double kFarSideMargin = 10;

}  // namespace lantag::taggerRules
