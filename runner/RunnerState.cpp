#include "runner/RunnerState.h"

#include "runner/RunnerRules.h"
#include "shell/StoredState.h"

namespace lantag::runner {

void HalfState::reset(int storedTagCount) {
    patrolling.fill(true);
    guardOnRight = true;
    tagCount = storedTagCount;
}

void HalfState::countTag() { tagCount = stored::plus(tagCount, 1); }

bool refreshStrips(MatchState& match, HalfState& half, const Places& at) {
    const bool out = half.outbound(match);
    court::HitRects& strips = match.hitRects;
    strips.runnerRects[half.currentRunner] = runnerStrip(at.runner, out);
    for (int j = 1; j <= court::kLineY.count; ++j) strips.taggerRects[j] = lineTaggerStrip(at.taggers[j], out, half.relaxedReach ? kRelaxedStripHalfWidth : kStripHalfWidth);
    const bool left = court::isLeftHalf(at.runner.x);
    half.runnerSide = left ? 1 : 2;
    strips.taggerRects[court::kCenterTagger] =
        centerTaggerStrip(at.taggers[court::kCenterTagger], match.centerReach.reach, left);
    return left;
}

bool testTag(MatchState& match, HalfState& half) {
    if (court::findTag(match.hitRects).runner == 0) return false;
    match.halfOver = true;
    match.score.message = messageOf(RunEnd::Tagged);
    half.countTag();
    return true;
}

bool trackStage(MatchState& match, HalfState& half, Vec2 runnerAt, double line1Y, double line4Y) {
    int& progress = match.progress[half.currentRunner];
    if (runnerAt.y < line1Y && progress > stage::kOutbound) progress = stage::kBackPastLine1;
    if (runnerAt.y > line4Y + kFarSideBeyond && progress <= stage::kOutbound) progress = stage::kReturning;
    if (runnerAt.y > court::kHomeRowY) return false;
    for (int s : match.progress) {
        if (s != stage::kBackPastLine1) continue;
        match.score.message = messageOf(RunEnd::HomeRun);
        return true;
    }
    return false;
}

}  // namespace lantag::runner
