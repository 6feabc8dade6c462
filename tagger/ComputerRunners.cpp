#include "tagger/ComputerRunners.h"

namespace lantag::runnerRules {

StepPlan planStep(int runner, Vec2 at, int progress, int lane, StepForm form, const PerLine<double>& taggerX) {
    StepPlan plan{};
    plan.progress = progress;
    plan.lane = lane;

    // A drawn runner always runs afresh; one carrying on only turns for home at the far side.
    const bool farSide = form == StepForm::Drawn ? at.y > kFarSideY : at.y >= kFarSideY;
    if (farSide) plan.progress = stage::kReturning;
    plan.restartAnimation = form == StepForm::Drawn || farSide;

    const Lanes& lanes = kLanes[runner];
    const double x = laneX(runner, lane);
    const ZoneMove& zoneMove = moveFor(court::zoneOf(at.y), isOutbound(plan.progress));
    plan.blocked = blocksLane(taggerX[zoneMove.watchedTagger], x);

    if (!plan.blocked) {
        plan.target = {x, zoneMove.runToY};
        plan.targetSeconds = court::walkTime(at, plan.target);
        return plan;
    }
    if (lanes.changesWhenBlocked) plan.lane = otherLane(lane);
    plan.target = {x, zoneMove.approachY};
    plan.targetSeconds = court::walkTime(at, plan.target);
    plan.turnBack = {laneX(runner, plan.lane), zoneMove.turnBackY};
    // Runner 3 runs straight back along its lane in the time it took to come.
    plan.turnBackSeconds =
        lanes.changesWhenBlocked ? court::walkTime(plan.target, plan.turnBack) : plan.targetSeconds;
    return plan;
}

motion::Motion stepMotion(const StepPlan& plan) {
    using motion::Leg;
    const Leg run = Leg::to(plan.targetSeconds, plan.target);
    if (!plan.blocked) return motion::Motion::sequence({run, Leg::call(cue::kStepOn)});
    return motion::Motion::sequence(
        {run, Leg::to(plan.turnBackSeconds, plan.turnBack), Leg::call(cue::kStand), Leg::call(cue::kNextRunner)});
}

}  // namespace lantag::runnerRules
