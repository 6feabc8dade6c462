#include "results/FinalResultScene.h"

#include "platform/nodes/Sprite.h"

namespace lantag {

using namespace platform;

FinalResultScene::FinalResultScene() : SceneFactory(cues::kFinalResult, stroke::kCyan) {}

void FinalResultScene::buildScene() {
    Sprite* background = Sprite::create("finalres_bg.png");
    background->setPosition(160, 240);
    addChild(background, 0);
}

}  // namespace lantag
