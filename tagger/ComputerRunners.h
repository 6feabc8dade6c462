#pragma once
// How the computer's runners cross the court in the tagger half.
//
// Each runner keeps to one of its two vertical lanes and, when it decides, looks only at the
// line tagger of the line ahead. A clear line is crossed to the middle of the next zone, where
// the runner decides again. A guarded line is approached to just short of it, then the runner
// turns back into the middle of its zone (diagonally into its other lane, except runner 3,
// which keeps its lane), stands, and the turn passes to a runner drawn at random. Past line 4
// a runner turns for home and comes back the same way.

#include <array>

#include "match/Court.h"
#include "match/MatchState.h"
#include "match/Numbered.h"
#include "platform/core/Geometry.h"

namespace lantag::runnerRules {

using platform::Vec2;

// --- Lanes and guarded lanes ------------------------------------------------------------------

/// A runner's two lanes (x), and whether a guarded line makes it change lane.
struct Lanes {
    double first;
    double second;
    bool changesWhenBlocked;
};
/// Runners 1 to 5. Runner 3's lane is drawn when the run starts; the others start in lane 1.
inline constexpr PerMember<Lanes> kLanes{{
    Lanes{50, 110, true}, Lanes{110, 50, true}, Lanes{110, 210, false}, Lanes{210, 270, true}, Lanes{270, 210, true},
}};
/// The x of `lane` (1 or 2) of `runner`.
constexpr double laneX(int runner, int lane) { return lane == 1 ? kLanes[runner].first : kLanes[runner].second; }
constexpr int otherLane(int lane) { return lane == 1 ? 2 : 1; }

/// A line tagger guards a lane when it stands within this distance of it, the far edge
/// included and the near-centre edge not: (lane - 45, lane + 45]. So each tile of a line
/// guards exactly one lane even while its tagger sways, and a tagger on the centre line
/// guards none.
inline constexpr double kGuardReach = 45;
constexpr bool blocksLane(double taggerX, double lane) {
    return taggerX > lane - kGuardReach && taggerX <= lane + kGuardReach;
}

// --- The move table -----------------------------------------------------------------------

/// What a runner in a zone heading one way looks at and where it goes: the line tagger it
/// watches, the middle of the next zone when the way is clear, the point short of the line
/// where it turns when the way is guarded, and the middle of its own zone it turns back to.
struct ZoneMove {
    int watchedTagger;
    double runToY;
    double approachY;
    double turnBackY;
};
/// By zone 0 to 4, on the way out. Zones 0 and 4 are the same either way.
inline constexpr std::array<ZoneMove, 5> kOutboundMoves{{
    {1, 94, 20, 8}, {2, 214, 138, 94}, {3, 335, 260, 214}, {4, 408, 380, 335}, {4, 335, 405, 408},
}};
/// By zone 0 to 4, on the way home.
inline constexpr std::array<ZoneMove, 5> kReturningMoves{{
    {1, 94, 20, 8}, {1, 8, 50, 94}, {2, 94, 168, 214}, {3, 214, 290, 335}, {4, 335, 405, 408},
}};
constexpr const ZoneMove& moveFor(int zone, bool outbound) {
    return outbound ? kOutboundMoves[static_cast<std::size_t>(zone)] : kReturningMoves[static_cast<std::size_t>(zone)];
}

/// A runner's stages are the match's (`stage::kOutbound`, match/MatchState.h).
constexpr bool isOutbound(int progress) { return progress <= stage::kOutbound; }

/// A runner beyond line 4 has reached the far side and turns for home.
inline constexpr double kFarSideY = 395;

// --- One step ---------------------------------------------------------------------------------

/// How a step was started: a runner drawn at random after a turn-back (it always restarts its
/// running animation), or a runner carrying on after a clear run (it changes its animation
/// only when it turns for home).
enum class StepForm { Drawn, Continued };

/// What a runner does in one step.
struct StepPlan {
    int progress;             // its stage from now on
    int lane;                 // its lane from now on
    bool restartAnimation;    // run its running animation afresh
    bool blocked;
    Vec2 target;              // clear: the middle of the next zone; blocked: the approach point
    float targetSeconds;      // the walk there
    Vec2 turnBack;            // blocked: the middle of its zone, in its new lane
    float turnBackSeconds;    // blocked: the walk back
};

/// The step of `runner` standing at `at` in stage `progress` and lane `lane`, with the four
/// line taggers at x `taggerX`.
StepPlan planStep(int runner, Vec2 at, int progress, int lane, StepForm form, const PerLine<double>& taggerX);

/// What a runner's step tells the scene on the way.
namespace cue {
inline constexpr int kStepOn = 1;      // a clear run has ended: the same runner decides again
inline constexpr int kStand = 2;       // a turn-back has ended: the runner stands
inline constexpr int kNextRunner = 3;  // and the turn passes to a runner drawn at random
}  // namespace cue

/// The movement of a step: a clear run to its target, then `cue::kStepOn`; or the approach,
/// the walk back, `cue::kStand` and `cue::kNextRunner`.
motion::Motion stepMotion(const StepPlan& plan);

/// The runner whose turn it is, from a random draw: 1 to 4 as drawn, 0 for runner 5.
constexpr int activeRunnerOfDraw(unsigned draw) { return static_cast<int>(draw % 5u); }
constexpr int runnerOfActive(int activeRunner) {
    return activeRunner >= 1 && activeRunner <= 4 ? activeRunner : court::kMembers;
}

}  // namespace lantag::runnerRules
