#pragma once
// The rules of the runner half in numbers: where a runner may be sent, how fast it walks,
// the hit strips under the members' feet, and how the computer's line taggers guard and
// patrol their lines.

#include <cstdint>

#include "match/Court.h"
#include "match/Numbered.h"
#include "platform/core/Geometry.h"

namespace lantag::runner {

using platform::Rect;
using platform::Vec2;

// --- Walking --------------------------------------------------------------------------------

// The player's runners walk 480 / divisor units a second (`court::playerWalkTime`).

/// Walking and standing pictures: 8 and 4 frames, 0.15 s each.
inline constexpr int kWalkFrames = 8;
inline constexpr int kStandFrames = 4;
inline constexpr double kFrameSeconds = 0.15;

/// The band rule: a runner standing between two lines may not be sent back behind the line
/// it crossed last in its present direction (outbound: the line below it; returning: the
/// line above it). On the home row and beyond line 4 it may go anywhere.
constexpr bool walkAllowed(bool outbound, double y, double targetY) {
    for (int j = 1; j < court::kLineY.count; ++j) {
        const double below = court::kLineY[j], above = court::kLineY[j + 1];
        if (y >= below && y < above) return outbound ? targetY > below : targetY < above;
    }
    return true;
}

// --- Hit strips -------------------------------------------------------------------------------

/// Strips are 36 wide (18 each side of the member) and 5 high; the centre tagger's reaches
/// 15 (plus its reach) to one side and stands 2.5 above and below its centre.
inline constexpr double kStripHalfWidth = 18;
inline constexpr double kStripHeight = 5;
inline constexpr double kCenterStripBase = 15;
/// The relaxed setting narrows the line taggers' strips to 20 (10 each side): a runner is
/// then tagged within 28 of a line tagger sideways, not 36.
inline constexpr double kRelaxedStripHalfWidth = 10;

/// On the way out the runner's strip lies just above its feet and the line taggers' just
/// below their lines; on the way home the reverse.
constexpr Rect runnerStrip(Vec2 at, bool outbound) {
    return {at.x - kStripHalfWidth, outbound ? at.y : at.y - kStripHeight, 2 * kStripHalfWidth, kStripHeight};
}
constexpr Rect lineTaggerStrip(Vec2 at, bool outbound, double halfWidth = kStripHalfWidth) {
    return {at.x - halfWidth, outbound ? at.y - kStripHeight : at.y, 2 * halfWidth, kStripHeight};
}
/// The centre tagger reaches towards the half where the current runner is.
constexpr Rect centerTaggerStrip(Vec2 at, int reach, bool towardsLeft) {
    const double w = reach + kCenterStripBase;
    return {towardsLeft ? at.x - w : at.x, at.y - kStripHeight / 2, w, kStripHeight};
}

// --- Power-ups --------------------------------------------------------------------------------

/// Power-ups land on the court tiles of rows 2 to 6 (tiles 4 to 23): a draw s = random % 20
/// of 1..19 picks tile s + 3, and 0 the last of them.
inline constexpr uint32_t kPowerUpTileDraws = 20;
inline constexpr int kPowerUpTileOffset = 3;
inline constexpr int kPowerUpTileForZero = 23;
constexpr int powerUpTile(uint32_t draw) {
    const int s = static_cast<int>(draw % kPowerUpTileDraws);
    return s == 0 ? kPowerUpTileForZero : s + kPowerUpTileOffset;
}

// --- Stages -----------------------------------------------------------------------------------

/// A runner turns for home once it is this far beyond line 4.
inline constexpr double kFarSideBeyond = 10;

// --- The computer's line taggers ----------------------------------------------------------

struct LineTagger {
    double guardLeftX, guardRightX;  // the guard spots on the runner's side
    double swing, swingLeg;          // the guard's oscillation: distance and seconds per leg
    double sweepA, sweepB, sweepC;   // the patrol's three legs
};
inline constexpr PerLine<LineTagger> kLineTaggers{{
    LineTagger{65, 255, 45, 0.5, 100, 80, 20},
    LineTagger{70, 250, 44, 0.45, 95, 75, 20},
    LineTagger{75, 245, 43, 0.35, 90, 70, 20},
    LineTagger{80, 240, 32, 0.3, 85, 65, 20},
}};
/// A patrol starts from one end of its line, whichever is on the tagger's half.
inline constexpr double kPatrolLeftX = 60;
inline constexpr double kPatrolRightX = 260;
/// The patrol's timing: the two long legs, the short one, and the pauses between them.
inline constexpr double kSweepLongLeg = 0.3;
inline constexpr double kSweepShortLeg = 0.2;
inline constexpr double kSweepPause = 0.2;
inline constexpr double kSweepRest = 0.4;

/// The run's opening: line taggers 2 to 4 step sideways by these (or their opposites) in
/// 0.5 s before their first sweep; line tagger 1 stands.
inline constexpr PerLine<double> kOpeningStep{{0, -95, 90, -85}};
inline constexpr double kOpeningStepSeconds = 0.5;

/// The centre tagger bobs 60 up or down, 0.4 s a leg: up first for a draw & 3 of 1 or 3.
inline constexpr double kCenterBob = 60;
inline constexpr double kCenterBobLeg = 0.4;
constexpr bool centerBobsUpFirst(uint32_t draw) {
    const uint32_t r = draw & 3u;
    return r == 1 || r == 3;
}

/// The line taggers' facing (frames 8 to 14) and walking (1 to 8) pictures, 0.2 s a frame.
inline constexpr int kFacingFirst = 8, kFacingLast = 14;
inline constexpr int kTaggerWalkFrames = 8;
inline constexpr double kTaggerFrameSeconds = 0.2;

/// The line a line tagger's body stands on, from its y (the nearest line).
constexpr int lineOf(double y) {
    int best = 1;
    for (int j = 2; j <= court::kLineY.count; ++j) {
        const double d = y - court::kLineY[j], bestD = y - court::kLineY[best];
        if ((d < 0 ? -d : d) < (bestD < 0 ? -bestD : bestD)) best = j;
    }
    return best;
}

}  // namespace lantag::runner
