/*
 * Builds a page from a constant description, hangs the relaxed switch on its panel and then starts
 * the intro. The stored setting is the only record of on or off: a toggle reads it, writes the
 * opposite, flushes, and passes the new value on to pick the button's pictures.
 */
#include "frontend/InfoScene.h"

#include "frontend/MainMenu.h"
#include "platform/director/Director.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"

namespace lantag {

namespace {
constexpr PageLook kInfoPage{assets::kInfoPanel, true, assets::kInfoTitle, 435, 440};
// The switch sits on the panel, under its last line of text and clear of its lower border.
constexpr double kSwitchCentreAboveEdge = 24;
}  // namespace

InfoScene::InfoScene() : SceneFactory(decor::kPages) {}

void InfoScene::buildScene() {
    buildPage(kInfoPage);
    // Must follow buildPage, because the switch is placed by panel_'s size and added to it.
    addRelaxedSwitch();
    startIntro();
}

void InfoScene::addRelaxedSwitch() {
    relaxedSwitch_ = platform::MenuItemSprite::create(assets::kRelaxedOffButton, assets::kRelaxedOffButtonLit,
                                                      [this](platform::MenuItemSprite*) { toggleRelaxed(); });
    // The item was just created with the off pictures, so a setting stored as on needs this call
    // to show correctly.
    showRelaxed(stored::read(store(), keys::kRelaxedReach));
    // On the panel, so that it drops in and leaves with it.
    relaxedSwitch_->setPosition(panel_->contentSize().width / 2, kSwitchCentreAboveEdge);
    platform::Menu* menu = platform::Menu::create({relaxedSwitch_});
    menu->setPosition(0, 0);
    panel_->addChild(menu, 1);
}

void InfoScene::toggleRelaxed() {
    // A tap while the page is leaving makes no sound and changes nothing in the store.
    if (isLeaving()) return;
    playEffect(kButtonSound);
    const bool on = !stored::read(store(), keys::kRelaxedReach);
    stored::write(store(), keys::kRelaxedReach, on);
    store().flush();
    showRelaxed(on);
}

void InfoScene::showRelaxed(bool on) {
    relaxedSwitch_->setNormalImage(platform::Sprite::createWithSpriteFrameName(on ? assets::kRelaxedOnButton : assets::kRelaxedOffButton));
    relaxedSwitch_->setSelectedImage(
        platform::Sprite::createWithSpriteFrameName(on ? assets::kRelaxedOnButtonLit : assets::kRelaxedOffButtonLit));
}

void InfoScene::go() { platform::Director::get().replaceScene(MainMenu::scene()); }

void InfoScene::releaseKeptNodes() {
    DecoratedLayer::releaseKeptNodes();
    // The pointer doesn't own the item, so it is cleared to keep relaxedSwitch() from returning a
    // stale one.
    relaxedSwitch_ = nullptr;
}

}  // namespace lantag
