#include "results/ResultScene.h"

#include "platform/nodes/Sprite.h"

namespace lantag {

using namespace platform;

ResultScene::ResultScene() : SceneFactory(cues::kResult, stroke::kCyan) {}

void ResultScene::buildScene() {
    Sprite* background = Sprite::create("results_bg.png");
    background->setPosition(160, 240);
    addChild(background, 0);
}

}  // namespace lantag
