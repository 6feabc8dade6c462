// The computer's taggers in the runner half. Scripted, not searched: each frame they look
// only at the current runner's zone, direction and side, and a tagger changes its pattern
// only when its role changes (or, for the guard, when the runner crosses the centre line).

#include "platform/actions/Action.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "runner/RunnerRules.h"
#include "runner/RunnerScene.h"

namespace lantag {

using namespace platform;

namespace {

uint32_t randomNumber() { return Director::get().random().next(); }

}  // namespace

// --- The run's opening -----------------------------------------------------------------------

void RunnerScene::openingMoves() {
    const double sign = (randomNumber() & 1u) == 0 ? 1 : -1;
    for (int j = 2; j <= court::kLineY.count; ++j) startMotion(Side::Taggers, j, runner::openingStep(j, sign));
    for (int j = 2; j <= court::kLineY.count; ++j)
        callOn(taggerSprites[j], [this](Node* figure) { changeSprite1(figure); });
    // The centre tagger bobs where it stands; `startHalfState` sets its zone to 2, so a walk
    // follows only when the roles name another station.
    callOn(taggers[court::kCenterTagger], [this](Node*) { move3(); });
}

// --- The decision step ------------------------------------------------------------------------

void RunnerScene::taggerStep() {
    const int zone = court::zoneOf(placeOf(Side::Runners, half_.currentRunner).y);
    const runner::Roles roles = runner::rolesFor(zone, outbound());
    for (int line = 1; line <= court::kLineY.count; ++line) {
        if (line != roles.guardLine) {
            patrol(line);
            continue;
        }
        guard(line);
        // The walk starts once per change of station. Started anew each frame, it would never get
        // to its closing cue and the bob would not begin.
        if (roles.station != 0 && half_.centerZone != roles.station) station(roles.station);
    }
}

void RunnerScene::guard(int line) {
    const Vec2 runnerAt = placeOf(Side::Runners, half_.currentRunner);
    if (half_.patrolling[line]) {
        walkToGuardSpot(line, !court::isLeftHalf(runnerAt.x));
        half_.patrolling[line] = false;
        // The last line's guard turns to face an outbound runner coming up to it.
        if (line == 4 && outbound())
            callOn(taggerSprites[4], [this](Node* figure) { changeSprite1(figure); });
    }
    // The guard crosses to the other spot as soon as the runner crosses the centre line.
    if (half_.runnerSide == 1 && half_.guardOnRight) {
        walkToGuardSpot(line, false);
        half_.guardOnRight = false;
    } else if (half_.runnerSide == 2 && !half_.guardOnRight) {
        walkToGuardSpot(line, true);
        half_.guardOnRight = true;
    }
}

void RunnerScene::walkToGuardSpot(int line, bool right) {
    const runner::LineTagger& plan = runner::kLineTaggers[line];
    walkTagger(line, {right ? plan.guardRightX : plan.guardLeftX, court::kLineY[line]}, runner::cue::kGuard);
}

// The tagger heads for the end on its own half: a guard leaving x = 255 goes to 260, not 60. The
// flag is set on departure, because the following frames would otherwise restart the walk.
void RunnerScene::patrol(int line) {
    if (half_.patrolling[line]) return;
    const double x = court::isLeftHalf(placeOf(Side::Taggers, line).x) ? runner::kPatrolLeftX : runner::kPatrolRightX;
    walkTagger(line, {x, court::kLineY[line]}, runner::cue::kPatrol);
    half_.patrolling[line] = true;
}

void RunnerScene::station(int zone) {
    walkTagger(court::kCenterTagger, court::kCenterStations[zone], runner::cue::kBob);
    half_.centerZone = zone;
}

// `then` is the cue raised at the end of the walk; `onCue` answers it with `move1`, `move2` or
// `move3`.
void RunnerScene::walkTagger(int tagger, Vec2 to, int then) {
    startMotion(Side::Taggers, tagger, runner::taggerWalk(placeOf(Side::Taggers, tagger), to, then));
}

// --- The patterns -----------------------------------------------------------------------------

void RunnerScene::move1(int k) {
    const int line = runner::lineOf(placeOf(Side::Taggers, k).y);
    // If the half ended during the walk to the spot, the tagger is put where it already is and no
    // swing begins.
    if (state_.halfOver) {
        placeMember(Side::Taggers, k, placeOf(Side::Taggers, k));
        return;
    }
    const double side = (randomNumber() & 1u) == 1 ? 1 : -1;
    taggerSprites[line]->stopAllActions();
    callOn(taggerSprites[line], [this](Node* figure) { changeSprite1(figure); });
    startMotion(Side::Taggers, k, runner::guardSwing(line, side));
}

void RunnerScene::move2(int k) {
    const Vec2 at = placeOf(Side::Taggers, k);
    const int line = runner::lineOf(at.y);
    // Set before the figure is animated, since `changeSprite2` takes its first flip from it. At x
    // = 60 it is 1, and body and figure both start to the right.
    half_.sweepSide = court::isLeftHalf(at.x) ? 1 : 2;
    if (state_.halfOver) {
        placeMember(Side::Taggers, k, at);
        return;
    }
    taggerSprites[line]->stopAllActions();
    callOn(taggerSprites[line], [this](Node* figure) { changeSprite2(figure); });
    startMotion(Side::Taggers, k, runner::patrolSweep(line, half_.sweepSide));
}

void RunnerScene::move3() {
    constexpr int k = court::kCenterTagger;
    if (state_.halfOver) {
        placeMember(Side::Taggers, k, placeOf(Side::Taggers, k));
        return;
    }
    startMotion(Side::Taggers, k, runner::centerBob(runner::centerBobsUpFirst(randomNumber())));
}

// --- The animations ---------------------------------------------------------------------------

void RunnerScene::changeSprite1(Node* figure) {
    if (state_.halfOver) return;
    // Progress above 1 means the runner is on its way home and comes from beyond the lines, so the
    // guard looks up the court.
    const char* pose = state_.progress[half_.currentRunner] > 1 ? court::pose::kFaceAbove : court::pose::kFaceBelow;
    Animate* facing = teamAnimation(state_.computerTeam, court::memberOfFigure(figure->tag()), pose, runner::kFacingFirst,
                                    runner::kFacingLast, runner::kTaggerFrameSeconds);
    figure->stopAllActions();
    if (!facing) return;
    // The mirrored second pass gets its own clone, so that two steps of the sequence do not share
    // one action.
    auto* again = static_cast<FiniteTimeAction*>(facing->clone());
    figure->runAction(
        RepeatForever::create(Sequence::create({facing, FlipX::create(true), again, FlipX::create(false)})));
}

void RunnerScene::changeSprite2(Node* figure) {
    if (state_.halfOver) return;
    const bool aboveRunner = placeOf(Side::Taggers, court::memberOfFigure(figure->tag())).y >
                             placeOf(Side::Runners, half_.currentRunner).y;
    const char* pose = aboveRunner ? court::pose::kFaceBelow : court::pose::kFaceAbove;
    Animate* walk = teamAnimation(state_.computerTeam, court::memberOfFigure(figure->tag()), pose, 1,
                                  runner::kTaggerWalkFrames, runner::kTaggerFrameSeconds);
    // The figure faces the way of the sweep's first leg, and turns at the end of each leg.
    const bool startsFlipped = half_.sweepSide == 2;
    figure->setFlipX(startsFlipped);
    figure->stopAllActions();
    if (!walk) return;
    auto* again = static_cast<FiniteTimeAction*>(walk->clone());
    // A pass lasts 8 frames of 0.2 s, 1.6 s in all, exactly one direction of `patrolSweep` (0.2 +
    // 0.3 + 0.3 + 0.2 + 0.2 + 0.4). That keeps the flip at the turning point; change either timing
    // and the other must follow.
    figure->runAction(RepeatForever::create(
        Sequence::create({walk, FlipX::create(!startsFlipped), again, FlipX::create(startsFlipped)})));
}

}  // namespace lantag
