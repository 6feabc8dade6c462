/*
 * Runs the tagger half on screen: taps, motion cues and random draws come in, and motions and
 * figure animations go out, with the distances and choices taken from `runnerRules` and
 * `taggerRules`. The runners go round in a loop: `randomMove` draws one, `stepRunner` plans and
 * starts its motion, and the cues at the end of that motion return through `onCue` to step again
 * or to stand and draw anew. A line tagger's walk likewise ends in a cue that starts its sway in
 * `tmove`. Stage and lane live in `state_` and `half_`, so they must be stored before a pose or a
 * further step is chosen from them.
 */
#include "tagger/TaggerScene.h"

#include <algorithm>
#include <vector>

#include "match/PowerUp.h"
#include "platform/actions/Action.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "tagger/TaggerRules.h"

namespace lantag {

using namespace platform;
using runnerRules::StepForm;

namespace {

/// Forwards and back again, without end: the standing figures' breathing.
Action* backAndForth(Animate* animation) {
    auto* back = static_cast<FiniteTimeAction*>(animation->reverse());
    return RepeatForever::create(Sequence::create({animation, back}));
}

}  // namespace

TaggerScene::TaggerScene() : SceneFactory<TaggerScene, MatchScene>(false) {}

void TaggerScene::resetHalfState(platform::KeyValueStore& /*store*/) {
    half_.reset();
}

// Gives -1 for a node that is not among the tiles, which `ownsTile` then refuses.
int TaggerScene::tileIndexOf(const Node* tile) const {
    const auto at = std::find(tiles.begin(), tiles.end(), tile);
    return at == tiles.end() ? -1 : static_cast<int>(at - tiles.begin());
}

// Taken once for each step: a tagger that moves after the plan is made does not alter the step
// under way, only the next one.
PerLine<double> TaggerScene::lineTaggersX() const {
    PerLine<double> x{};
    for (int line = 1; line <= x.count; ++line) x[line] = placeOf(Side::Taggers, line).x;
    return x;
}

// The side must be checked first because the two sets of cue numbers overlap: 1 is `kSway` for a
// tagger and `kStepOn` for a runner.
void TaggerScene::onCue(Side side, int k, int cue) {
    if (side == Side::Taggers) {
        if (cue == taggerRules::cue::kSway) tmove(k);
        return;
    }
    // A blocked step sends `kStand` and then `kNextRunner`, so the runner is already standing when
    // the next is drawn. The draw may pick the same runner again.
    switch (cue) {
    case runnerRules::cue::kStepOn: stepRunner(k, StepForm::Continued); break;
    case runnerRules::cue::kStand: move(k); break;
    case runnerRules::cue::kNextRunner: randomMove(this); break;
    default: break;
    }
}

// --- The player's taggers --------------------------------------------------------------------

void TaggerScene::startMove(Node* tile) {
    if (state_.halfOver) return;
    const int k = half_.currentTagger;
    if (!taggerRules::ownsTile(k, tileIndexOf(tile))) return;  // someone else's tile: nobody moves

    const Vec2 to = tile->position();
    // The speed is read now: a walk keeps it even when the speed power-up starts or ends.
    const double seconds = court::playerWalkTime(placeOf(Side::Taggers, k), to, state_.powerUps.speedDivisor);
    startMotion(Side::Taggers, k, taggerRules::taggerWalk(k, to, seconds));
}

// A walk can end after the run is over, and then no new sway begins. The width and pace of the
// sway come from the line nearest the tagger's height, not from its number.
void TaggerScene::tmove(int k) {
    const Vec2 at = placeOf(Side::Taggers, k);
    if (state_.halfOver) {
        placeMember(Side::Taggers, k, at);
        return;
    }
    const int line = taggerRules::lineAt(at.y);
    const bool right = (Director::get().random().next() & 1u) != 0;
    startMotion(Side::Taggers, k, taggerRules::sway(line, right));
}

void TaggerScene::changeSprite1(Node* figure) { faceTagger(figure, court::pose::kFaceBelow); }

void TaggerScene::changeSprite2(Node* figure) { faceTagger(figure, court::pose::kFaceAbove); }

void TaggerScene::faceTagger(Node* figure, const char* pose) {
    if (state_.halfOver) return;
    Animate* look = teamAnimation(state_.playerTeam, court::memberOfFigure(figure->tag()), pose,
                                  taggerRules::kFacingFirstFrame, taggerRules::kFacingLastFrame,
                                  taggerRules::kFacingFrameSeconds);
    // The old look stops before the check, so a figure without an animation is left with no action
    // running.
    figure->stopAllActions();
    if (!look) return;
    // Looking one way, then the other.
    auto* lookAgain = static_cast<FiniteTimeAction*>(look->clone());
    // The second look plays mirrored, and the last flip undoes that before the loop starts over.
    // Seven frames of 0.2 s make 1.4 s each way.
    figure->runAction(
        RepeatForever::create(Sequence::create({look, FlipX::create(true), lookAgain, FlipX::create(false)})));
}

void TaggerScene::openingMoves() {
    Random& random = Director::get().random();
    const PerLine<Vec2>& formation = taggerRules::openingFormation(random.next());
    auto walkTo = [this](int k, Vec2 to) {
        startMotion(Side::Taggers, k, taggerRules::taggerWalk(k, to, getSpeed(placeOf(Side::Taggers, k), to)));
    };
    for (int line = 1; line <= formation.count; ++line) walkTo(line, formation[line]);
    walkTo(court::kCenterTagger, taggerRules::centerStation(random.next()));

    for (int k = 1; k <= court::kMembers; ++k) callOn(runners[k], [this, k](Node*) { move(k); });
    for (int line = 1; line <= court::kLineY.count; ++line)
        callOn(taggerSprites[line], [this](Node* figure) { changeSprite1(figure); });
}

// --- The computer's runners ------------------------------------------------------------------

void TaggerScene::drawThirdRunnerLane() { half_.runnerLane[3] = taggerRules::thirdRunnerLane(Director::get().random().next()); }

void TaggerScene::randomMove(Node* /*sender*/) {
    if (state_.halfOver) return;
    // Stored before the step because `activeRunnerNumber()` reads it, as do the frame's strips and
    // facing. A draw of 10 gives 0, which stands for runner 5.
    half_.activeRunner = runnerRules::activeRunnerOfDraw(Director::get().random().next());
    stepRunner(activeRunnerNumber(), StepForm::Drawn);
}

// `move1` ... `move5` do not look at `halfOver`: the end of the run stops the runners' actions.
void TaggerScene::stepRunner(int k, StepForm form) {
    state_.runners[k].stop();
    runners[k]->stopAllActions();
    // For example, runner 1 in zone 0 and lane 1 (x 50) watches tagger 1. With that tagger at x
    // 40, inside (5, 95], it goes to (50, 20), then back to (110, 8) in lane 2; with the tagger at
    // 116 it runs on to (50, 94).
    const runnerRules::StepPlan plan =
        runnerRules::planStep(k, placeOf(Side::Runners, k), state_.progress[k], half_.runnerLane[k], form, lineTaggersX());
    // Stage and lane are kept before the animation starts, since `changeSprite3` picks its pose
    // from the stage stored here.
    state_.progress[k] = plan.progress;
    half_.runnerLane[k] = plan.lane;
    if (plan.restartAnimation) callOn(runnerSprites[k], [this](Node* figure) { changeSprite3(figure); });
    // A clear run: on arrival the same runner decides again. A guarded line: turn back,
    // stand, and hand the turn to a runner drawn at random.
    startMotion(Side::Runners, k, runnerRules::stepMotion(plan));
}

void TaggerScene::move(int k) {
    if (state_.halfOver) return;
    // The stage picks the pose, so a runner that has turned for home also stands facing that way.
    const char* pose = runnerRules::isOutbound(state_.progress[k]) ? court::pose::kStandOutbound : court::pose::kStand;
    Animate* stand = teamAnimation(state_.computerTeam, k, pose, 1, court::kStandFrames, taggerRules::kStandFrameSeconds);
    Sprite* figure = runnerSprites[k];
    figure->stopAllActions();
    if (stand) figure->runAction(backAndForth(stand));
}

void TaggerScene::changeSprite3(Node* figure) {
    if (state_.halfOver) return;
    const int k = court::memberOfFigure(figure->tag());
    const char* pose = runnerRules::isOutbound(state_.progress[k]) ? court::pose::kRunOutbound : court::pose::kRun;
    Animate* run = teamAnimation(state_.computerTeam, k, pose, 1, taggerRules::kRunFrames, taggerRules::kRunFrameSeconds);
    figure->stopAllActions();
    if (run) figure->runAction(RepeatForever::create(run));
}

// Power-ups: speed or coins, on any of the 19 tiles.
int TaggerScene::drawPowerUpKind() { return powerups::taggerHalfKind(platform::Director::get().random().next()); }

// The sum wraps round the 19 tiles: a draw of 17 gives 17 + 3 = 20, so tile 1.
int TaggerScene::drawPowerUpTile() { return taggerRules::powerUpTile(platform::Director::get().random().next()); }

platform::Scene* TaggerScene::nextRunScene() const { return TaggerScene::scene(); }

// Made by its registered name, so this half needs no knowledge of the other scene's class.
platform::Scene* TaggerScene::otherHalfScene() const { return scenes::make(scenes::kRunnerScene); }

}  // namespace lantag
