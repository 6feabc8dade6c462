#include "tagger/TaggerState.h"

#include "tagger/TaggerRules.h"

namespace lantag::taggerRules {

void HalfState::reset() {
    taggerFacing.fill(facing::kDown);
    for (int k : {1, 2, 4, 5}) runnerLane[k] = 1;
}

bool refreshStrips(MatchState& match, const HalfState& half, const Places& at) {
    const int k = half.activeRunnerNumber();
    const bool outbound = runnerRules::isOutbound(match.progress[k]);
    court::HitRects& strips = match.hitRects;
    strips.runnerRects[k] = runnerStrip(at.runner, outbound);
    for (int line = 1; line <= court::kLineY.count; ++line)
        strips.taggerRects[line] = lineTaggerStrip(at.taggers[line], outbound);
    const bool onLeft = court::isLeftHalf(at.runner.x);
    strips.taggerRects[court::kCenterTagger] =
        centerTaggerStrip(at.taggers[court::kCenterTagger], match.centerReach.reach, onLeft);
    return onLeft;
}

bool testTag(MatchState& match) {
    if (court::findTag(match.hitRects).runner == 0) return false;
    match.halfOver = true;
    match.score.message = messageOf(RunEnd::Tagged);
    return true;
}

std::vector<Turn> faceAndAdvance(MatchState& match, HalfState& half, platform::Vec2 at, const PerLine<double>& lineY) {
    std::vector<Turn> turns;
    auto turn = [&](int line, int towards) {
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

bool testHomeRun(MatchState& match, platform::Vec2 at) {
    if (at.y > kHomeRunY) return false;
    for (int s : match.progress)
        if (s == stage::kBackPastLine1) {
            match.score.message = messageOf(RunEnd::HomeRun);
            return true;
        }
    return false;
}

}  // namespace lantag::taggerRules
