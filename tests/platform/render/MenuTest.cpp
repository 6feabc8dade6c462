// Menus: which touches they claim, the selected picture, firing, the disabled item, and how
// a menu's look reaches its pictures.

#include "GraphicsFixture.h"
#include "platform/core/Layer.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"

namespace platform::testing {
namespace {

using namespace colors;

// A layer under the menu that records the touches reaching it.
class Recorder : public Layer {
public:
    static Recorder* create() { return make<Recorder>(); }
    // Returning true claims the touch. A location recorded here therefore means the menu above let
    // that touch through.
    bool onTouchBegan(const Touch& t) override {
        began.push_back(t.location);
        return true;
    }
    std::vector<Vec2> began;
};

class MenuTest : public GraphicsTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the frames and the scene used below come from it.
        GraphicsTest::SetUp();
        // The items name their pictures by frame, so the atlas must be loaded before they are
        // created. A failed assertion here also keeps the test body from running.
        ASSERT_TRUE(frames->addSpriteFramesWithFile("fixture.plist"));
        recorder = Recorder::create();
        recorder->setTouchEnabled(true);
        // Added before the menu, so it lies underneath and is offered a touch only after the menu
        // has passed it up.
        scene->addChild(recorder);
        // Items are 8 x 8 ("white.png" pictures); the selected picture is "rotated.png".
        play = MenuItemSprite::create("white.png", "rotated.png", [this](MenuItemSprite*) { ++playFired; });
        locked = MenuItemSprite::create("white.png", "rotated.png", [this](MenuItemSprite*) { ++lockedFired; });
        // The disabled item has a working callback too, so a counter left at 0 shows that it was
        // being disabled that stopped it.
        locked->setEnabled(false);
        menu = Menu::create({play, locked});
        menu->alignItemsVerticallyWithPadding(12);
        menu->setPosition(160, 240);
        scene->addChild(menu);
    }
    // Both events carry the same touch id and are handled in order within a single step.
    void tap(Vec2 at) {
        director->queueTouchBegan(1, at);
        director->queueTouchEnded(1, at);
        step();
    }

    Recorder* recorder = nullptr;
    MenuItemSprite* play = nullptr;
    MenuItemSprite* locked = nullptr;
    Menu* menu = nullptr;
    int playFired = 0, lockedFired = 0;
};

TEST_F(MenuTest, ItemsStackInAColumnCentredOnTheMenu) {
    // Two items 8 high with a 12 gap: 28 in all, the first on top.
    EXPECT_EQ(play->position(), (Vec2{0, 10}));
    EXPECT_EQ(locked->position(), (Vec2{0, -10}));
    // Item coordinates start at the lower-left corner, so (4, 4) is the centre of an 8 x 8 item:
    // 240 + 10 gives the y of 250 used for taps below.
    EXPECT_EQ(play->convertToWorldSpace({4, 4}), (Vec2{160, 250}));
    EXPECT_EQ(menu->items(), (std::vector<MenuItemSprite*>{play, locked}));
}

TEST_F(MenuTest, TapOnAnItemFiresItAndKeepsTheTouchFromOthers) {
    tap({160, 250});
    EXPECT_EQ(playFired, 1);
    EXPECT_TRUE(recorder->began.empty());
    EXPECT_FALSE(play->isSelected());
}

TEST_F(MenuTest, SelectedPictureShowsWhileTheTouchIsOnTheItem) {
    director->queueTouchBegan(1, {161, 251});
    step();
    EXPECT_TRUE(play->isSelected());
    EXPECT_TRUE(play->selectedImage()->isVisible());
    EXPECT_FALSE(play->normalImage()->isVisible());
    draw();
    // The item covers x 156 to 164 and y 246 to 254, which puts this sample in its upper-left
    // quarter.
    EXPECT_EQ(at(157.5, 251.5), kRed);  // the selected picture's top-left quadrant
    director->queueTouchMoved(1, {200, 300});
    step();
    EXPECT_FALSE(play->isSelected());
    draw();
    EXPECT_EQ(at(157.5, 251.5), kWhite);  // off the item: the normal picture is back
    // The menu keeps the touch while it is away from the item, so coming back selects the item
    // again and ending there fires it.
    director->queueTouchMoved(1, {160, 250});
    step();
    EXPECT_TRUE(play->isSelected());
    director->queueTouchEnded(1, {160, 250});
    step();
    EXPECT_EQ(playFired, 1);
}

TEST_F(MenuTest, TouchEndingOffTheItemFiresNothing) {
    director->queueTouchBegan(1, {160, 250});
    director->queueTouchMoved(1, {40, 40});
    director->queueTouchEnded(1, {40, 40});
    step();
    EXPECT_EQ(playFired, 0);
    EXPECT_FALSE(play->isSelected());
    EXPECT_TRUE(recorder->began.empty());  // claimed by the menu all the same
}

TEST_F(MenuTest, DisabledItemsAndEmptySpaceAreNotClaimed) {
    tap({160, 230});  // the disabled item
    tap({20, 20});    // nothing there
    EXPECT_EQ(lockedFired, 0);
    EXPECT_FALSE(locked->isSelected());
    // Both unclaimed touches must have reached the layer below. Once the item is enabled its tap
    // is claimed, so the count stays at 2.
    ASSERT_EQ(recorder->began.size(), 2u);
    EXPECT_EQ(recorder->began[0], (Vec2{160, 230}));
    locked->setEnabled(true);
    tap({160, 230});
    EXPECT_EQ(lockedFired, 1);
    EXPECT_EQ(recorder->began.size(), 2u);
}

TEST_F(MenuTest, HiddenMenuClaimsNothingButAnInvisibleOneDoes) {
    menu->setVisible(false);
    tap({160, 250});
    EXPECT_EQ(playFired, 0);
    EXPECT_EQ(recorder->began.size(), 1u);
    menu->setVisible(true);
    // Opacity affects only what is drawn. The tap fires the item, and the recorder still has just
    // the one touch from while the menu was hidden.
    menu->setOpacity(0);
    tap({160, 250});
    EXPECT_EQ(playFired, 1);
    EXPECT_EQ(recorder->began.size(), 1u);
}

TEST_F(MenuTest, MenuLeavingTheTreeStopsTakingTouches) {
    menu->removeFromParent();
    tap({160, 250});
    EXPECT_EQ(playFired, 0);
    EXPECT_EQ(recorder->began.size(), 1u);
}

TEST_F(MenuTest, ItemCallbackMayRemoveTheMenu) {
    // This reference keeps the menu alive after it leaves the tree inside its own item's callback,
    // so that its parent can still be read at the end.
    RefPtr<Menu> kept(menu);
    // This replaces the callback from SetUp, so it has to count the firing itself.
    play->setCallback([this](MenuItemSprite* sender) {
        EXPECT_EQ(sender, play);
        ++playFired;
        menu->removeFromParent();
    });
    tap({160, 250});
    EXPECT_EQ(playFired, 1);
    EXPECT_EQ(menu->parent(), nullptr);
}

TEST_F(MenuTest, MenuAndItemLookReachThePictures) {
    play->setColor({255, 0, 0});
    draw();
    EXPECT_EQ(at(160, 250), kRed);
    // A yellow tint takes away only blue, so the red item stays red. The white one turns yellow,
    // and at opacity 128 over black it reads about (128, 128, 0).
    menu->setColor({255, 255, 0});
    menu->setOpacity(255);
    locked->setOpacity(128);
    draw();
    EXPECT_EQ(at(160, 250), kRed);
    const Color4B faded = at(160, 230);
    EXPECT_NEAR(faded.r, 128, 2);
    EXPECT_NEAR(faded.g, 128, 2);
    EXPECT_EQ(faded.b, 0);
    // Unlike a sprite's opacity, which leaves its children alone, the menu's reaches its items'
    // pictures, whatever opacity they have themselves.
    menu->setOpacity(0);
    draw();
    EXPECT_EQ(at(160, 250), kBlack);
    EXPECT_EQ(at(160, 230), kBlack);
}

}  // namespace
}  // namespace platform::testing
