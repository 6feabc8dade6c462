// The tagger half's frame: what the moving runners and taggers have run into.

#include "platform/actions/Action.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "tagger/TaggerRules.h"
#include "tagger/TaggerScene.h"

namespace lantag {

using namespace platform;

void TaggerScene::startComputerPlay() {
    runAction(Sequence::create({DelayTime::create(taggerRules::kFirstRunnerDelay),
                                CallFuncN::create([this](Node* sender) { randomMove(sender); })}));
}

void TaggerScene::update(double /*dt*/) {
    collectPowerUps(state_.hitRects.taggerRects);  // the strips as the last frame left them
    refreshStrips();
    if (taggerRules::testTag(state_)) requestScore();
    keepDepths();
    turnLineTaggers();
    if (taggerRules::testHomeRun(state_, half_)) requestScore();
}

void TaggerScene::refreshStrips() {
    const bool onLeft = taggerRules::refreshStrips(state_, half_);
    taggerSprites[court::kCenterTagger]->setFlipX(onLeft);  // the centre tagger faces the runner
}

void TaggerScene::keepDepths() {
    for (int k = 1; k <= court::kMembers; ++k) {
        runners[k]->setZOrder(court::depthAt(placeOf(Side::Runners, k).y));
        taggers[k]->setZOrder(court::depthAt(placeOf(Side::Taggers, k).y));
    }
    // The marker stands just in front of whatever is on its tile.
    if (tapMarker) tapMarker->setZOrder(court::depthAt(tapMarker->position().y) + 1);
}

void TaggerScene::turnLineTaggers() {
    for (const taggerRules::Turn& turn : taggerRules::faceAndAdvance(state_, half_)) {
        if (turn.facing == taggerRules::facing::kDown)
            callOn(taggerSprites[turn.line], [this](Node* figure) { changeSprite1(figure); });
        else
            callOn(taggerSprites[turn.line], [this](Node* figure) { changeSprite2(figure); });
    }
}

}  // namespace lantag
