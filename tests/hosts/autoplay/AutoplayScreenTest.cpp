// What the bot reads of one frame: every node once, in drawing order, with what a person can
// tell of it (shown or not, its picture, its text, a button and where it is).
#include <gtest/gtest.h>

#include "generated/Names.h"
#include "hosts/autoplay/AutoplayScreen.h"
#include "hosts/gamerunner/GameRunner.h"
#include "platform/core/Scene.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"

namespace lantag::headless {
namespace {

using platform::Vec2;
using screen::Kind;

// A game's own kind of picture: still a picture to the eye.
class Badge : public platform::Sprite {
public:
    static Badge* create(const std::string& frame) {
        Badge* badge = platform::make<Badge>();
        badge->setSpriteFrame(frame);
        return badge;
    }
    std::string kindName() const override { return "Badge"; }
};

TEST(AutoplayScreen, ReadsEachNodeOnceInDrawingOrder) {
    GameRunner runner;
    platform::Scene* scene = platform::Scene::create();
    // A hidden panel hides its sprite and its text; the second "x.png" is the first one shown.
    platform::Sprite* panel = platform::Sprite::createWithSpriteFrameName("panel.png");
    panel->setVisible(false);
    panel->addChild(platform::Sprite::createWithSpriteFrameName("x.png"));
    panel->addChild(platform::Label::create("score: 7", assets::kTextFont, 12));
    scene->addChild(panel, 0);
    platform::Sprite* shownX = platform::Sprite::createWithSpriteFrameName("x.png");
    scene->addChild(shownX, 1);
    scene->addChild(Badge::create("badge.png"), 2);
    scene->addChild(platform::Label::create("score: 12", assets::kTextFont, 12), 3);
    platform::MenuItemSprite* play = platform::MenuItemSprite::create(assets::kPlayButton, assets::kPlayButtonLit, {});
    platform::MenuItemSprite* away = platform::MenuItemSprite::create(assets::kPlayButton, assets::kPlayButtonLit, {});
    play->setPosition(100, 50);
    away->setPosition(100, -300);  // below the screen: no finger reaches it
    platform::Menu* menu = platform::Menu::create({away, play});
    menu->setPosition(0, 0);
    scene->addChild(menu, 4);
    runner.runScene(scene);
    runner.step(1);

    screen::Snapshot snapshot;
    snapshot.read(scene);
    const auto& nodes = snapshot.nodes();
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.front().node, scene);
    EXPECT_EQ(nodes.front().end, static_cast<int>(nodes.size()));

    // The scene's own children, walked as the list holds them.
    std::vector<platform::Node*> children;
    for (int c = snapshot.first(0); c < snapshot.after(0); c = snapshot.next(c)) children.push_back(snapshot[c].node);
    EXPECT_EQ(children, (std::vector<platform::Node*>{panel, shownX, scene->children()[2], scene->children()[3], menu}));

    const screen::Seen* x = snapshot.findPicture("x.png");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->node, shownX);
    const screen::Seen& hidden = snapshot[1];
    EXPECT_FALSE(hidden.shown);
    EXPECT_EQ(snapshot.findPicture("x.png", &hidden), nullptr);
    EXPECT_TRUE(snapshot.texts(&hidden).empty());
    EXPECT_EQ(snapshot.texts(), (std::vector<std::string_view>{"score: 12"}));
    EXPECT_EQ(snapshot.numberShownAs("score: %d"), 12);
    EXPECT_EQ(snapshot.numberShownAs("score: %d points"), std::nullopt);  // the whole text must read so
    EXPECT_EQ(snapshot.numberShownAs("coins: %d"), std::nullopt);

    const screen::Seen* badge = snapshot.findPicture("badge.png");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->kind, Kind::Sprite);

    EXPECT_EQ(snapshot.buttonCentre(assets::kPlayButton), std::optional<Vec2>(Vec2{100, 50}));
    EXPECT_EQ(snapshot.buttonCentre(assets::kCreditsButton), std::nullopt);
    std::vector<platform::Rect> buttons;
    snapshot.buttonRects(buttons);
    EXPECT_EQ(buttons.size(), 2u);

    // A new frame replaces the old one.
    menu->setVisible(false);
    snapshot.read(scene);
    EXPECT_EQ(snapshot.buttonCentre(assets::kPlayButton), std::nullopt);
    snapshot.read(nullptr);
    EXPECT_TRUE(snapshot.nodes().empty());
}

}  // namespace
}  // namespace lantag::headless
