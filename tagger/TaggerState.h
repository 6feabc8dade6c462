#pragma once
// The tagger half's own state as plain data, and the rules of its frame on it: the strips of
// the runner in play and of the taggers, the tag, the line taggers turning as the runner
// passes their lines with its trip out and back, the taggers' walks and sways, and the home
// run. They read where the members stand from the match's state; the scene calls them and
// shows what they decided.

#include <vector>

#include "match/MatchState.h"
#include "match/Numbered.h"
#include "platform/core/Geometry.h"
#include "tagger/ComputerRunners.h"

namespace lantag::taggerRules {

/// What the tagger half keeps beside the match's state.
struct HalfState {
    int currentTagger = 1;        // the tagger that taps move
    // The computer runners' state.
    int activeRunner = 0;         // the runner in play as drawn: 1..4, 0 for runner 5
    PerMember<int> runnerLane{};  // each runner's lane, 1 or 2
    PerLine<int> taggerFacing{};  // 1 facing down ("c"), 2 facing up ("d")

    /// At the scene's entry: every line tagger faces down the court, runners 1, 2, 4 and 5
    /// in their first lane (runner 3's lane is drawn when the run starts).
    void reset();
    /// The runner in play: `activeRunner`, where 0 (also before the first draw) is runner 5.
    int activeRunnerNumber() const { return runnerRules::runnerOfActive(activeRunner); }
};

/// Where the runner in play stands.
inline platform::Vec2 runnerInPlay(const MatchState& match, const HalfState& half) {
    return match.runners[half.activeRunnerNumber()].place;
}

/// What the taggers' walks tell the scene when they end.
namespace cue {
inline constexpr int kSway = 1;  // a line tagger reached its tile: it sways there
}  // namespace cue

/// Tagger `tagger` walks to `to` in `seconds`: a line tagger then sways (`cue::kSway`), the
/// centre tagger stands where it arrives.
motion::Motion taggerWalk(int tagger, platform::Vec2 to, double seconds);
/// A line tagger's endless sway on `line` around where it stands, first to the right when
/// `right`: to one side, back to the middle, to the other side and back.
motion::Motion sway(int line, bool right);

/// The strips of this frame: only the runner in play gets a fresh strip (the others keep
/// theirs from when they last ran). True when that runner is in the left half (the centre
/// tagger faces left).
bool refreshStrips(MatchState& match, const HalfState& half);

/// The tag test on this frame's strips: a tag ends the run with "Tagged!". True when it did.
bool testTag(MatchState& match);

/// A line tagger turning to face the runner in play.
struct Turn {
    int line;
    int facing;
};
/// Each line tagger turns as the runner in play passes the line where that tagger stands;
/// passing line 4 (well beyond it) turns the runner for home, coming back past line 1 brings
/// it back past line 1. The turns, line by line.
std::vector<Turn> faceAndAdvance(MatchState& match, HalfState& half);

/// The runner in play low enough on the home row while a runner is back past line 1: the run
/// ends with "Home Run!" (a tag in the same frame ends it once, as a home run). True then.
bool testHomeRun(MatchState& match, const HalfState& half);

}  // namespace lantag::taggerRules
