#pragma once
// The runner half's own state as plain data, and the rules of its frame on it: the strips of
// the current runner and the taggers, the tag, the computer taggers' roles for the runner's
// zone and their movements, the runner's walk, and its trip out and back to the home run.
// They read where the members stand from the match's state; the scene calls them and shows
// what they decided.

#include "match/MatchState.h"
#include "match/Numbered.h"
#include "platform/core/Geometry.h"

namespace lantag::runner {

using platform::Vec2;

/// What the runner half keeps beside the match's state.
struct HalfState {
    int currentRunner = 1;      // the runner that taps move
    int tagCount = 0;           // tags in a row, kept under "LantagTag"
    // The computer taggers' state.
    PerLine<bool> patrolling{};
    bool guardOnRight = true;   // the guard spot last chosen is on the right half
    int runnerSide = 0;         // 1 when the current runner is in the left half, else 2
    int centerZone = 0;         // the zone where the centre tagger is stationed
    int sweepSide = 0;          // 1 when the last patrol started on the left half, else 2
    bool relaxedReach = false;  // the relaxed setting: the line taggers reach less far

    /// At the scene's entry: every line tagger patrols, the tags in a row as stored.
    void reset(int storedTagCount);
    /// The current runner is on its way out.
    bool outbound(const MatchState& match) const { return match.progress[currentRunner] == stage::kOutbound; }
    /// A tag or the clock running out: one more tag in a row.
    void countTag();
};

/// What the runner half's movements tell the scene when they reach their ends.
namespace cue {
inline constexpr int kArrived = 1;  // a runner reached its tile: it stands
inline constexpr int kGuard = 2;    // a line tagger reached its guard spot: it swings there
inline constexpr int kPatrol = 3;   // a line tagger reached its patrol's end: it sweeps
inline constexpr int kBob = 4;      // the centre tagger reached its station: it bobs
}  // namespace cue

/// The current runner's walk to `to` in `seconds`, then it stands (`cue::kArrived`).
motion::Motion runnerWalk(Vec2 to, double seconds);
/// A computer tagger's walk from `from` to `to` at the computer's pace, then `then`.
motion::Motion taggerWalk(Vec2 from, Vec2 to, int then);
/// The run's opening step of line tagger `line` (2 to 4) to the side `sign`, then its patrol.
motion::Motion openingStep(int line, double sign);
/// A guard's swing around its spot: to the side `sign` and back, to the other side and back.
motion::Motion guardSwing(int line, double sign);
/// A patrol's sweep of `line`, first towards the centre from the half `sweepSide` (1 left).
motion::Motion patrolSweep(int line, int sweepSide);
/// The centre tagger's bob, 60 up first when `upFirst`, else down.
motion::Motion centerBob(bool upFirst);

/// The strips of this frame: only the current runner's follows it (the others stay where
/// their runners were when they stopped being current); the line taggers' lie on the side of
/// their line the runner comes from, the centre tagger's reaches towards the runner's half.
/// True when the runner is in the left half (the centre tagger faces left).
bool refreshStrips(MatchState& match, HalfState& half);

/// The tag test on this frame's strips: a tag ends the run with "Tagged!" and counts. True
/// when it did.
bool testTag(MatchState& match, HalfState& half);

/// Which line tagger guards (0: none) and where the centre tagger stations (0: it stays) for
/// a runner in `zone`: line tagger j guards an outbound runner in zone j - 1 and a returning
/// one in zone j; the centre tagger goes to the runner's zone 1 to 3.
struct Roles {
    int guardLine;
    int station;
};
constexpr Roles rolesFor(int zone, bool outbound) {
    const int guard = outbound ? (zone <= 3 ? zone + 1 : 0) : (zone >= 1 ? zone : 0);
    return {guard, zone >= 1 && zone <= 3 ? zone : 0};
}

/// The current runner's trip: back past line 1 once it has been to the far side (below where
/// line tagger 1 stands), at the far side once well beyond line tagger 4. Once
/// any runner is back past line 1, the current runner on the home row completes a home run:
/// the run ends with "Home Run!" (and the scene clears the stored tags in a row). True on that
/// home run.
bool trackStage(MatchState& match, HalfState& half);

}  // namespace lantag::runner
