/*
 * Holds the runner half's motions and rules apart from the scene's nodes. The motion builders
 * return lists of legs, and those for walks and the opening end in a cue that tells the scene
 * which pattern follows. The rule functions change the match and half state in place and report by
 * their result whether the scene has to react; `testTag` relies on `refreshStrips` having run
 * first.
 */
#include "runner/RunnerState.h"

#include "runner/RunnerRules.h"
#include "shell/StoredState.h"

namespace lantag::runner {

using motion::Leg;
using motion::Motion;

Motion runnerWalk(Vec2 to, double seconds) { return Motion::sequence({Leg::to(seconds, to), Leg::call(cue::kArrived)}); }

Motion taggerWalk(Vec2 from, Vec2 to, int then) {
    return Motion::sequence({Leg::to(court::walkTime(from, to), to), Leg::call(then)});
}

// Ending in the patrol cue lets the first sweep choose its direction from where the step ended.
Motion openingStep(int line, double sign) {
    return Motion::sequence({Leg::by(kOpeningStepSeconds, {sign * kOpeningStep[line], 0}), Leg::call(cue::kPatrol)});
}

Motion guardSwing(int line, double sign) {
    const LineTagger& plan = kLineTaggers[line];
    return Motion::swingBothWays(Leg::by(plan.swingLeg, {sign * plan.swing, 0}));
}

Motion patrolSweep(int line, int sweepSide) {
    const LineTagger& plan = kLineTaggers[line];
    // Sweeps start towards the centre: rightwards from the left half.
    const double sign = sweepSide == 1 ? 1 : -1;
    const Leg m1 = Leg::by(kSweepLongLeg, {sign * plan.sweepA, 0});
    const Leg m2 = Leg::by(kSweepLongLeg, {sign * plan.sweepB, 0});
    const Leg m3 = Leg::by(kSweepShortLeg, {sign * plan.sweepC, 0});
    const Leg pause = Leg::wait(kSweepPause), rest = Leg::wait(kSweepRest);
    return Motion::forever({pause, m1, m2, pause, m3, rest, pause, m1.reversed(), m2.reversed(), pause,
                            m3.reversed(), rest});
}

Motion centerBob(bool upFirst) {
    return Motion::swingBothWays(Leg::by(kCenterBobLeg, {0, (upFirst ? 1 : -1) * kCenterBob}));
}

// With every line marked as patrolling, `patrol` leaves the opening steps alone, while the first
// guard is still sent to its spot.
void HalfState::reset(int storedTagCount) {
    patrolling.fill(true);
    guardOnRight = true;
    tagCount = storedTagCount;
}

void HalfState::countTag() { tagCount = stored::plus(tagCount, 1); }

bool refreshStrips(MatchState& match, HalfState& half) {
    const bool out = half.outbound(match);
    const Vec2 runnerAt = match.runners[half.currentRunner].place;
    court::HitRects& strips = match.hitRects;
    strips.runnerRects[half.currentRunner] = runnerStrip(runnerAt, out);
    const double halfWidth = half.relaxedReach ? kRelaxedStripHalfWidth : kStripHalfWidth;
    for (int j = 1; j <= court::kLineY.count; ++j)
        strips.taggerRects[j] = lineTaggerStrip(match.taggers[j].place, out, halfWidth);
    const bool left = court::isLeftHalf(runnerAt.x);
    half.runnerSide = left ? 1 : 2;
    strips.taggerRects[court::kCenterTagger] =
        centerTaggerStrip(match.taggers[court::kCenterTagger].place, match.centerReach.reach, left);
    return left;
}

// Runner 0 means that no strips met. A tag ends the half, which stops later taps and patterns.
bool testTag(MatchState& match, HalfState& half) {
    if (court::findTag(match.hitRects).runner == 0) return false;
    match.halfOver = true;
    match.score.message = messageOf(RunEnd::Tagged);
    half.countTag();
    return true;
}

bool trackStage(MatchState& match, HalfState& half) {
    const Vec2 runnerAt = match.runners[half.currentRunner].place;
    const double line1Y = match.taggers[1].place.y, line4Y = match.taggers[4].place.y;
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
