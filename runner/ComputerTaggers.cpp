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

/// m, its reverse twice, m again: out to one side, back, out to the other side, back.
RepeatForever* swingBothWays(MoveBy* m) {
    auto* back = static_cast<FiniteTimeAction*>(m->reverse());
    auto* backAgain = static_cast<FiniteTimeAction*>(m->reverse());
    auto* again = static_cast<FiniteTimeAction*>(m->clone());
    return RepeatForever::create(Sequence::create({m, back, backAgain, again}));
}

}  // namespace

// --- The run's opening -----------------------------------------------------------------------

void RunnerScene::openingMoves() {
    const double sign = (randomNumber() & 1u) == 0 ? 1 : -1;
    for (int j = 2; j <= court::kLineY.count; ++j) {
        taggers[j]->runAction(Sequence::create(
            {MoveBy::create(runner::kOpeningStepSeconds, {sign * runner::kOpeningStep[j], 0}),
             CallFuncN::create([this](Node* body) { move2(body); })}));
    }
    for (int j = 2; j <= court::kLineY.count; ++j)
        callOn(taggerSprites[j], [this](Node* figure) { changeSprite1(figure); });
    callOn(taggers[court::kCenterTagger], [this](Node*) { move3(); });
}

// --- The decision step ------------------------------------------------------------------------

void RunnerScene::taggerStep() {
    const int zone = court::zoneOf(runners[half_.currentRunner]->position().y);
    const runner::Roles roles = runner::rolesFor(zone, outbound());
    for (int line = 1; line <= court::kLineY.count; ++line) {
        if (line != roles.guardLine) {
            patrol(line);
            continue;
        }
        guard(line);
        if (roles.station != 0 && half_.centerZone != roles.station) station(roles.station);
    }
}

void RunnerScene::guard(int line) {
    const Vec2 runnerAt = runners[half_.currentRunner]->position();
    if (half_.patrolling[line]) {
        taggers[line]->stopAllActions();
        walkToGuardSpot(line, !court::isLeftHalf(runnerAt.x));
        half_.patrolling[line] = false;
        // The last line's guard turns to face an outbound runner coming up to it.
        if (line == 4 && outbound())
            callOn(taggerSprites[4], [this](Node* figure) { changeSprite1(figure); });
    }
    // The guard crosses to the other spot as soon as the runner crosses the centre line.
    if (half_.runnerSide == 1 && half_.guardOnRight) {
        taggers[line]->stopAllActions();
        walkToGuardSpot(line, false);
        half_.guardOnRight = false;
    } else if (half_.runnerSide == 2 && !half_.guardOnRight) {
        taggers[line]->stopAllActions();
        walkToGuardSpot(line, true);
        half_.guardOnRight = true;
    }
}

void RunnerScene::walkToGuardSpot(int line, bool right) {
    const runner::LineTagger& plan = runner::kLineTaggers[line];
    walkTagger(line, {right ? plan.guardRightX : plan.guardLeftX, court::kLineY[line]}, &RunnerScene::move1);
}

void RunnerScene::patrol(int line) {
    if (half_.patrolling[line]) return;
    taggers[line]->stopAllActions();
    const double x = court::isLeftHalf(taggers[line]->position().x) ? runner::kPatrolLeftX : runner::kPatrolRightX;
    walkTagger(line, {x, court::kLineY[line]}, &RunnerScene::move2);
    half_.patrolling[line] = true;
}

void RunnerScene::station(int zone) {
    Node* body = taggers[court::kCenterTagger];
    body->stopAllActions();
    const Vec2 to = court::kCenterStations[zone];
    body->runAction(Sequence::create(
        {MoveTo::create(getSpeed(body->position(), to), to), CallFuncN::create([this](Node*) { move3(); })}));
    half_.centerZone = zone;
}

void RunnerScene::walkTagger(int tagger, Vec2 to, void (RunnerScene::*then)(Node*)) {
    Node* body = taggers[tagger];
    body->runAction(Sequence::create({MoveTo::create(getSpeed(body->position(), to), to),
                                      CallFuncN::create([this, then](Node* b) { (this->*then)(b); })}));
}

// --- The patterns -----------------------------------------------------------------------------

void RunnerScene::move1(Node* body) {
    const int line = runner::lineOf(body->position().y);
    const runner::LineTagger& plan = runner::kLineTaggers[line];
    if (state_.halfOver) {
        body->stopAllActions();
        return;
    }
    const double side = (randomNumber() & 1u) == 1 ? 1 : -1;
    MoveBy* swing = MoveBy::create(plan.swingLeg, {side * plan.swing, 0});
    taggerSprites[line]->stopAllActions();
    callOn(taggerSprites[line], [this](Node* figure) { changeSprite1(figure); });
    runAlone(body, swingBothWays(swing));
}

void RunnerScene::move2(Node* body) {
    const int line = runner::lineOf(body->position().y);
    const runner::LineTagger& plan = runner::kLineTaggers[line];
    half_.sweepSide = court::isLeftHalf(body->position().x) ? 1 : 2;
    if (state_.halfOver) {
        body->stopAllActions();
        return;
    }
    taggerSprites[line]->stopAllActions();
    callOn(taggerSprites[line], [this](Node* figure) { changeSprite2(figure); });

    // Sweeps start towards the centre: rightwards from the left half.
    const double sign = half_.sweepSide == 1 ? 1 : -1;
    auto leg = [sign](double seconds, double distance) { return MoveBy::create(seconds, {sign * distance, 0}); };
    auto back = [](MoveBy* m) { return static_cast<FiniteTimeAction*>(m->reverse()); };
    auto pause = [](double seconds) { return DelayTime::create(seconds); };
    MoveBy* m1 = leg(runner::kSweepLongLeg, plan.sweepA);
    MoveBy* m2 = leg(runner::kSweepLongLeg, plan.sweepB);
    MoveBy* m3 = leg(runner::kSweepShortLeg, plan.sweepC);
    runAlone(body, RepeatForever::create(Sequence::create({
                       pause(runner::kSweepPause), m1, m2, pause(runner::kSweepPause), m3,
                       pause(runner::kSweepRest), pause(runner::kSweepPause), back(m1), back(m2),
                       pause(runner::kSweepPause), back(m3), pause(runner::kSweepRest)})));
}

void RunnerScene::move3() {
    Node* body = taggers[court::kCenterTagger];
    if (state_.halfOver) {
        body->stopAllActions();
        return;
    }
    const double up = runner::centerBobsUpFirst(randomNumber()) ? 1 : -1;
    runAlone(body, swingBothWays(MoveBy::create(runner::kCenterBobLeg, {0, up * runner::kCenterBob})));
}

// --- The animations ---------------------------------------------------------------------------

void RunnerScene::changeSprite1(Node* figure) {
    if (state_.halfOver) return;
    const char* pose = state_.progress[half_.currentRunner] > 1 ? court::pose::kFaceAbove : court::pose::kFaceBelow;
    Animate* facing = teamAnimation(state_.computerTeam, court::memberOfFigure(figure->tag()), pose, runner::kFacingFirst,
                                    runner::kFacingLast, runner::kTaggerFrameSeconds);
    figure->stopAllActions();
    if (!facing) return;
    auto* again = static_cast<FiniteTimeAction*>(facing->clone());
    figure->runAction(
        RepeatForever::create(Sequence::create({facing, FlipX::create(true), again, FlipX::create(false)})));
}

void RunnerScene::changeSprite2(Node* figure) {
    if (state_.halfOver) return;
    const bool aboveRunner = figure->parent()->position().y > runners[half_.currentRunner]->position().y;
    const char* pose = aboveRunner ? court::pose::kFaceBelow : court::pose::kFaceAbove;
    Animate* walk = teamAnimation(state_.computerTeam, court::memberOfFigure(figure->tag()), pose, 1,
                                  runner::kTaggerWalkFrames, runner::kTaggerFrameSeconds);
    // The figure faces the way of the sweep's first leg, and turns at the end of each leg.
    const bool startsFlipped = half_.sweepSide == 2;
    figure->setFlipX(startsFlipped);
    figure->stopAllActions();
    if (!walk) return;
    auto* again = static_cast<FiniteTimeAction*>(walk->clone());
    figure->runAction(RepeatForever::create(
        Sequence::create({walk, FlipX::create(!startsFlipped), again, FlipX::create(startsFlipped)})));
}

}  // namespace lantag
