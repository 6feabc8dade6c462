/*
 * Describes one page as a constant, has inherited code build it before the intro starts, and swaps
 * in the main menu's scene from go().
 */
#include "frontend/CreditsScene.h"

#include "frontend/MainMenu.h"
#include "platform/director/Director.h"

namespace lantag {

namespace {
constexpr PageLook kCreditsPage{assets::kCreditsPanel, false, assets::kCreditsTitle, 435, 440};
}

CreditsScene::CreditsScene() : SceneFactory(decor::kPages) {}

void CreditsScene::buildScene() {
    buildPage(kCreditsPage);
    startIntro();
}

void CreditsScene::go() { platform::Director::get().replaceScene(MainMenu::scene()); }

}  // namespace lantag
