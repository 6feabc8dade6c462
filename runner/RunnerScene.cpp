/*
 * Connects taps, frames and cues to the rules of the runner half. A tap starts a motion for the
 * runner's place and, separately, a looping picture animation for its figure; when a motion ends,
 * its cue comes back through `onCue`, which starts the standing pose or the tagger's next pattern.
 * Each frame `update` applies the rule functions of `runner` to `state_` and `half_`, and the
 * scene adds what they leave out: storing the tags in a row and asking for the score.
 */
#include "runner/RunnerScene.h"

#include "match/PowerUp.h"
#include "platform/actions/Action.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "runner/RunnerRules.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"
#include "shell/Stroke.h"

namespace lantag {

using namespace platform;

namespace {

uint32_t randomNumber() { return Director::get().random().next(); }

}  // namespace

RunnerScene::RunnerScene() : SceneFactory<RunnerScene, MatchScene>(true) {}

// The tags in a row outlive the scene through the store: `storeTagCount` writes them and the next
// runner scene picks them up here. The relaxed setting is read here too, so this has to run before
// the start panel and the first strips use it.
void RunnerScene::resetHalfState(KeyValueStore& store) {
    half_.reset(store.getInt(keys::kTag));
    half_.relaxedReach = stored::read(store, keys::kRelaxedReach);
}

void RunnerScene::addToStartPanel(Sprite* panel) {
    if (!half_.relaxedReach) return;
    // A band under the panel's text, on the panel, so that it comes and goes with it.
    constexpr double kNoteSize = 13;
    constexpr Size kNoteBox{280, 16};
    constexpr Color3B kNoteColor{255, 230, 80};
    Label* note = Label::create(kRelaxedNote, assets::kTextFont, kNoteSize, kNoteBox, TextAlignment::Center);
    note->setColor(kNoteColor);
    note->setPosition(panel->contentSize().width / 2, -kNoteBox.height / 2);
    panel->addChild(note, 1);
    addOutline(note, kNoteSize, kNoteBox, TextAlignment::Center, stroke::kBlack);
}

Scene* RunnerScene::nextRunScene() const { return RunnerScene::scene(); }

Scene* RunnerScene::otherHalfScene() const { return scenes::make(scenes::kTaggerScene); }

// Running out of time counts as one more tag in a row.
void RunnerScene::onTimeUp() {
    half_.countTag();
    storeTagCount(half_.tagCount);
}

void RunnerScene::storeTagCount(int count) {
    KeyValueStore& store = Director::get().store();
    store.setInt(keys::kTag, count);
    store.flush();
}

int RunnerScene::drawPowerUpKind() { return powerups::runnerHalfKind(randomNumber()); }

int RunnerScene::drawPowerUpTile() { return runner::powerUpTile(randomNumber()); }

// --- Runner control -------------------------------------------------------------------------

void RunnerScene::startMove(Node* tile) {
    if (state_.halfOver) return;
    const int k = half_.currentRunner;
    Sprite* figure = runnerSprites[k];
    const Vec2 from = placeOf(Side::Runners, k);
    const Vec2 to = tile->position();
    if (!runner::walkAllowed(outbound(), from.y, to.y)) return;

    // The speed is taken now: a walk keeps it if the speed power-up starts or ends on the way.
    const double seconds = court::playerWalkTime(from, to, state_.powerUps.speedDivisor);
    const char* pose = outbound() ? court::pose::kRunOutbound : court::pose::kRun;
    Animate* walk = teamAnimation(state_.playerTeam, figure->tag(), pose, 1, runner::kWalkFrames, runner::kFrameSeconds);
    figure->stopAllActions();
    if (walk) figure->runAction(RepeatForever::create(walk));
    startMotion(Side::Runners, k, runner::runnerWalk(to, seconds));
}

void RunnerScene::stopMove(int k) {
    if (state_.halfOver) return;
    Sprite* figure = runnerSprites[k];
    // The pose follows runner K's own progress, not the current runner's, since the cue names the
    // runner that arrived.
    const char* pose = state_.progress[k] == 1 ? court::pose::kStandOutbound : court::pose::kStand;
    figure->stopAllActions();
    if (Animate* there = teamAnimation(state_.playerTeam, figure->tag(), pose, 1, runner::kStandFrames,
                                       runner::kFrameSeconds)) {
        // The four standing frames play forwards and then backwards, 0.6 s each way, so the loop
        // has no jump at its end.
        auto* back = static_cast<FiniteTimeAction*>(there->reverse());
        figure->runAction(RepeatForever::create(Sequence::create({there, back})));
    }
}

void RunnerScene::onCue(Side side, int k, int cue) {
    if (side == Side::Runners) {
        if (cue == runner::cue::kArrived) stopMove(k);
        return;
    }
    switch (cue) {
    case runner::cue::kGuard: move1(k); break;
    case runner::cue::kPatrol: move2(k); break;
    case runner::cue::kBob: move3(); break;
    default: break;
    }
}

// --- The frame ------------------------------------------------------------------------------

void RunnerScene::update(double /*dt*/) {
    collectPowerUps(state_.hitRects.runnerRects);  // against the strips as the last frame left them
    // Must come before the tag test, which compares these strips, and before `taggerStep`, whose
    // guard reads the `runnerSide` set here.
    refreshStrips();
    testTags();
    keepDepths();
    taggerStep();
    // Runs last, so a stage reached in this frame changes the strips, the poses and the taggers'
    // roles only from the next frame on.
    trackStages();
}

void RunnerScene::refreshStrips() {
    const bool left = runner::refreshStrips(state_, half_);
    taggerSprites[court::kCenterTagger]->setFlipX(left);  // the centre tagger faces the runner
}

void RunnerScene::testTags() {
    // `testTag` has already raised the count in `half_`; here it only goes to the store.
    if (!runner::testTag(state_, half_)) return;
    storeTagCount(half_.tagCount);
    requestScore();
}

void RunnerScene::keepDepths() {
    for (int k = 1; k <= court::kMembers; ++k) {
        runners[k]->setZOrder(court::depthAt(placeOf(Side::Runners, k).y));
        taggers[k]->setZOrder(court::depthAt(placeOf(Side::Taggers, k).y));
    }
    // The marker stands one step in front of a body on its tile.
    if (tapMarker) tapMarker->setZOrder(court::depthAt(tapMarker->position().y) + 1);
}

void RunnerScene::trackStages() {
    if (!runner::trackStage(state_, half_)) return;
    storeTagCount(0);  // a home run ends the tags in a row
    requestScore();
}

}  // namespace lantag
