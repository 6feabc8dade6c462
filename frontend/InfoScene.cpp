#include "frontend/InfoScene.h"

#include "frontend/MainMenu.h"
#include "platform/director/Director.h"

namespace lantag {

namespace {
constexpr PageLook kInfoPage{assets::kInfoPanel, true, assets::kInfoTitle, 435, 440};
}

InfoScene::InfoScene() : SceneFactory(decor::kPages) {}

void InfoScene::buildScene() {
    buildPage(kInfoPage);
    startIntro();
}

void InfoScene::go() { platform::Director::get().replaceScene(MainMenu::scene()); }

}  // namespace lantag
