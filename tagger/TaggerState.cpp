/*
 * Applies the half's rules to plain match data and builds the taggers' motions. Within a frame the
 * order counts: `refreshStrips` lays the strips that `testTag` compares, and `faceAndAdvance`
 * moves the stage on before `testHomeRun` looks for it.
 */
#include "tagger/TaggerState.h"

#include "tagger/TaggerRules.h"

namespace lantag::taggerRules {

// Leaves the current tagger, the active runner and runner 3's lane as they were.
void HalfState::reset() {
    taggerFacing.fill(facing::kDown);
    for (int k : {1, 2, 4, 5}) runnerLane[k] = 1;
}

motion::Motion taggerWalk(int tagger, platform::Vec2 to, double seconds) {
    if (tagger == court::kCenterTagger) return motion::Motion::walk(to, seconds);
    return motion::Motion::sequence({motion::Leg::to(seconds, to), motion::Leg::call(cue::kSway)});
}

motion::Motion sway(int line, bool right) {
    const Sway& s = kSway[line];
    return motion::Motion::swingBothWays(motion::Leg::by(s.legSeconds, {right ? s.amplitude : -s.amplitude, 0}));
}

bool refreshStrips(MatchState& match, const HalfState& half) {
    const int k = half.activeRunnerNumber();
    const bool outbound = runnerRules::isOutbound(match.progress[k]);
    const platform::Vec2 at = match.runners[k].place;
    court::HitRects& strips = match.hitRects;
    // The strips face each other: for an outbound runner and a tagger at y 153, the tagger's
    // covers 148 to 153 and the runner's starts at its y and reaches 5 further, so they meet in
    // height from about y 143.
    strips.runnerRects[k] = runnerStrip(at, outbound);
    for (int line = 1; line <= court::kLineY.count; ++line)
        strips.taggerRects[line] = lineTaggerStrip(match.taggers[line].place, outbound);
    const bool onLeft = court::isLeftHalf(at.x);
    strips.taggerRects[court::kCenterTagger] =
        centerTaggerStrip(match.taggers[court::kCenterTagger].place, match.centerReach.reach, onLeft);
    return onLeft;
}

bool testTag(MatchState& match) {
    if (court::findTag(match.hitRects).runner == 0) return false;
    match.halfOver = true;
    match.score.message = messageOf(RunEnd::Tagged);
    return true;
}

std::vector<Turn> faceAndAdvance(MatchState& match, HalfState& half) {
    const platform::Vec2 at = runnerInPlay(match, half);
    PerLine<double> lineY{};
    for (int line = 1; line <= court::kLineY.count; ++line) lineY[line] = match.taggers[line].place.y;
    std::vector<Turn> turns;
    auto turn = [&](int line, int towards) {
        // Only a change is reported, so a look is not restarted on every frame.
        if (half.taggerFacing[line] == towards) return;
        half.taggerFacing[line] = towards;
        turns.push_back({line, towards});
    };
    int& progress = match.progress[half.activeRunnerNumber()];
    const int last = court::kLineY.count;
    for (int line = 1; line <= last; ++line) {
        if (at.y < lineY[line]) {
            turn(line, facing::kDown);
            if (line == 1 && !runnerRules::isOutbound(progress)) progress = stage::kBackPastLine1;
        }
        // The far side counts only once the runner is well past line 4.
        const double beyond = line == last ? lineY[line] + kFarSideMargin : lineY[line];
        if (beyond < at.y && half.taggerFacing[line] == facing::kDown) {
            turn(line, facing::kUp);
            if (line == last && runnerRules::isOutbound(progress)) progress = stage::kReturning;
        }
    }
    return turns;
}

bool testHomeRun(MatchState& match, const HalfState& half) {
    if (runnerInPlay(match, half).y > kHomeRunY) return false;
    // The stage of every runner is searched, while the height tested above is that of the runner
    // in play.
    for (int s : match.progress)
        if (s == stage::kBackPastLine1) {
            match.score.message = messageOf(RunEnd::HomeRun);
            return true;
        }
    return false;
}

}  // namespace lantag::taggerRules
