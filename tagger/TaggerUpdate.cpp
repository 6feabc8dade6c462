// The tagger half's frame: what the moving runners and taggers have run into.

#include "platform/actions/Action.h"
#include "match/PopupLook.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "tagger/TaggerRules.h"
#include "tagger/TaggerScene.h"

namespace lantag {

using namespace platform;

namespace {

constexpr const char* kTagged = popup::kTaggedTitle;
constexpr const char* kHomeRun = popup::kHomeRunTitle;

}  // namespace

void TaggerScene::startComputerPlay() {
    runAction(Sequence::create({DelayTime::create(taggerRules::kFirstRunnerDelay),
                                CallFuncN::create([this](Node* sender) { randomMove(sender); })}));
}

void TaggerScene::update(double /*dt*/) {
    collectPowerUps(state_.hitRects.taggerRects);  // the strips as the last frame left them
    const int k = activeRunnerNumber();
    const Vec2 at = runners[k]->position();
    refreshStrips(k, at, runnerRules::isOutbound(state_.progress[k]));
    testTags();
    keepDepths();
    faceAndAdvance(k, at);
    testHomeRun(at);
}

// Only the runner in play gets a fresh strip; the others keep theirs from when they last ran.
void TaggerScene::refreshStrips(int k, Vec2 at, bool outbound) {
    state_.hitRects.runnerRects[k] = taggerRules::runnerStrip(at, outbound);
    for (int line = 1; line <= court::kLineY.count; ++line)
        state_.hitRects.taggerRects[line] = taggerRules::lineTaggerStrip(taggers[line]->position(), outbound);
    const bool onLeft = court::isLeftHalf(at.x);
    taggerSprites[court::kCenterTagger]->setFlipX(onLeft);  // the centre tagger faces the runner
    state_.hitRects.taggerRects[court::kCenterTagger] =
        taggerRules::centerTaggerStrip(taggers[court::kCenterTagger]->position(), state_.centerReach.reach, onLeft);
}

void TaggerScene::testTags() {
    if (taggerRules::findTag(state_.hitRects.runnerRects, state_.hitRects.taggerRects).runner == 0) return;
    state_.halfOver = true;
    state_.score.message = kTagged;
    requestScore();
}

void TaggerScene::keepDepths() {
    for (int k = 1; k <= court::kMembers; ++k) {
        runners[k]->setZOrder(court::depthAt(runners[k]->position().y));
        taggers[k]->setZOrder(court::depthAt(taggers[k]->position().y));
    }
    // The marker stands just in front of whatever is on its tile.
    if (tapMarker) tapMarker->setZOrder(court::depthAt(tapMarker->position().y) + 1);
}

void TaggerScene::switchFacing(int line, int facing) {
    if (taggerFacing[line] == facing) return;
    taggerFacing[line] = facing;
    if (facing == taggerRules::facing::kDown)
        callOn(taggerSprites[line], [this](Node* figure) { changeSprite1(figure); });
    else
        callOn(taggerSprites[line], [this](Node* figure) { changeSprite2(figure); });
}

// Each line tagger turns as the runner in play passes its line; passing line 4 turns the runner
// for home, coming back past line 1 brings it home.
void TaggerScene::faceAndAdvance(int k, Vec2 at) {
    using namespace taggerRules::facing;
    const int last = court::kLineY.count;
    for (int line = 1; line <= last; ++line) {
        const double lineY = taggers[line]->position().y;
        if (at.y < lineY) {
            switchFacing(line, kDown);
            if (line == 1 && !runnerRules::isOutbound(state_.progress[k])) state_.progress[k] = runnerRules::stage::kBackPastLine1;
        }
        // The far side counts only once the runner is well past line 4.
        const double beyond = line == last ? lineY + taggerRules::kFarSideMargin : lineY;
        if (beyond < at.y && taggerFacing[line] == kDown) {
            switchFacing(line, kUp);
            if (line == last && runnerRules::isOutbound(state_.progress[k])) state_.progress[k] = runnerRules::stage::kReturning;
        }
    }
}

void TaggerScene::testHomeRun(Vec2 at) {
    if (at.y > taggerRules::kHomeRunY) return;
    for (int stage : state_.progress)
        if (stage == runnerRules::stage::kBackPastLine1) {
            state_.score.message = kHomeRun;  // a tag found in the same frame ends the run once, as a home run
            requestScore();
            return;
        }
}

}  // namespace lantag
