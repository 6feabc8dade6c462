// The splash, the logo scene and the main menu on the headless director: the timeline from
// launch to the menu, the atlases swapped on the way, the menu's music, its buttons and the
// back key's exit box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/CreditsScene.h"
#include "frontend/InfoScene.h"
#include "frontend/MainMenu.h"
#include "frontend/TovikLoader.h"
#include "platform/director/Director.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SceneSteps.h"

namespace lantag {
namespace {

using platform::Node;

// Runs the launch sequence, the main menu and the info page on a stepped clock and checks what
// they leave behind: recorded events, stored values and node positions. A test either launches and
// waits through the splash, or fills the store and atlases itself and runs the scene directly.
// Helpers then look up buttons by picture, and event times by field value. Since records pile up
// as the clock runs, a test that counts only the effect of one action clears them just before it.
constexpr double kFrame = 1.0 / 60.0;

class MenuTest : public test::GameFixture {
protected:
    /// The main menu as the splash leaves it on a later visit (music flags as stored).
    void openMenu() {
        loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
        setStoredBool(keys::kTextureLoad, true);
        // The first-entry test leaves this flag out, and there the scene sets it and resets the
        // game counters. Setting it beforehand is what makes this a later visit.
        setStoredBool(keys::kOFConnect, true);
        runScene(MainMenu::scene());
    }
    /// The menu item showing `frame` in the running scene.
    platform::MenuItemSprite* item(const std::string& frame) const {
        for (Node* n : findByKind("MenuItem")) {
            // The cast is unchecked and rests on the kind string asked for above. Items without a
            // normal image are skipped, and the first match wins.
            auto* candidate = static_cast<platform::MenuItemSprite*>(n);
            if (candidate->normalImage() && candidate->normalImage()->frameName() == frame) return candidate;
        }
        return nullptr;
    }
    // Gives the time of the first matching event, or -1 when there is none. Expected times here
    // are positive, so a missing event fails the comparison: -1 is nowhere near 0.75.
    double firstTime(const std::string& event, const std::string& field, const std::string& value) const {
        for (const auto& e : events(event)) {
            if (e.text(field) == value) return e.t;
        }
        return -1;
    }
    int musicStarts(const std::string& file) const {
        int n = 0;
        // Each comparison adds 1 or 0, so stops and other files' plays leave the count alone.
        for (const auto& call : music()) n += call.call == "play" && call.file == file;
        return n;
    }
};

TEST_F(MenuTest, SplashReachesTheMainMenuAtAbout16_2SecondsWithTheAtlasesSwapped) {
    launch();
    ASSERT_EQ(sceneName(), scenes::kTovikLoader);
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 20));
    const double menuAt = firstTime("scene", "name", scenes::kMainMenu);
    // Four frames are about 0.067 s, so this accepts roughly 16.13 to 16.27 s. The 20 s above is
    // only the limit for giving up.
    EXPECT_NEAR(menuAt, 16.2, 4 * kFrame);
    EXPECT_NEAR(firstTime("scene", "name", scenes::kOFLoader), TovikLoader::kNextAt, 3 * kFrame);

    // The splash music starts with the maker's logo at 7.4 s, once, not looping.
    std::vector<test::MusicCall> splash;
    // The whole calls are collected, not just counted, because the loop flag is checked too.
    for (const auto& call : music()) {
        if (call.call == "play" && call.file == assets::kLoaderMusic) splash.push_back(call);
    }
    ASSERT_EQ(splash.size(), 1u);
    EXPECT_FALSE(splash[0].loop);
    EXPECT_NEAR(firstTime("music", "file", assets::kLoaderMusic), TovikLoader::kMusicAt, 3 * kFrame);

    const platform::FrameCache& frames = director().frameCache();
    for (const char* atlas : kSplashAtlases) EXPECT_FALSE(frames.isLoaded(atlas)) << atlas;
    EXPECT_TRUE(frames.isLoaded(assets::kMenuAtlas));
    EXPECT_TRUE(frames.isLoaded(assets::kGameUiAtlas));
    EXPECT_TRUE(store().getBool(keys::kTextureLoad));
}

TEST_F(MenuTest, BackDuringTheSplashDoesNothing) {
    launch();
    // The key comes at 3 s and the look at 4 s, long before the menu is due at 16.2 s, so a
    // changed scene could only come from the key.
    wait(3);
    back();
    wait(1);
    EXPECT_EQ(sceneName(), scenes::kTovikLoader);
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_TRUE(sounds().empty());
}

TEST_F(MenuTest, FirstEntryFadesTheBackgroundInAndStartsTheMusicOnceTheFirstObjectLands) {
    loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
    setStoredBool(keys::kTextureLoad, true);
    // Values other than the expected 1 and 0, so that the reset on first entry shows.
    setStored(keys::kGamePlayed, 4);
    setStored(keys::kGameTovikcoins, 120);
    clearEvents();
    runScene(MainMenu::scene());
    EXPECT_TRUE(store().getBool(keys::kOFConnect));
    EXPECT_EQ(store().getInt(keys::kGamePlayed), 1);
    EXPECT_EQ(store().getInt(keys::kGameTovikcoins), 0);
    // The whole list is compared, so an extra call or a swapped order fails as well.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"displayAds", "showIntersitial"}));
    ASSERT_TRUE(stepUntil([&] { return musicStarts(assets::kMenuMusic) > 0; }, 3));
    // Decoration in at 0.5 s, shifted by the 0.25 s fade on the first showing.
    EXPECT_NEAR(firstTime("music", "file", assets::kMenuMusic), 0.75, 3 * kFrame);
    EXPECT_TRUE(music().back().loop);
    EXPECT_TRUE(store().getBool(keys::kBGMusic));
}

TEST_F(MenuTest, MirroredDecorationAndButtonsAtTheEndOfTheIntro) {
    openMenu();
    wait(1.8);
    auto* menu = layer<MainMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->decorObjects().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const Node* object = menu->decorObjects()[i].get();
        const int k = i % 6;
        // Objects 0 to 5 form the upper line and 6 to 11 the lower. For i = 8, k is 2, so the
        // object stands at lowerStart plus (176, 278). On the credits page x falls by 88 per
        // object instead, and the pictures are flipped.
        const platform::Vec2 start = i < 6 ? decor::kMirrored.upperStart : decor::kMirrored.lowerStart;
        EXPECT_FALSE(object->isFlipX());
        EXPECT_NEAR(object->position().x, start.x + 88 * k, 1e-6) << i + 1;
        EXPECT_NEAR(object->position().y, start.y + 139 * k, 1e-6) << i + 1;
    }
    ASSERT_NE(item(assets::kPlayButton), nullptr);
    EXPECT_NEAR(item(assets::kPlayButton)->scaleX(), 1, 1e-9);
    EXPECT_EQ(item(assets::kInfoButton)->position(), platform::Vec2(120, 90));
    EXPECT_EQ(item(assets::kCreditsButton)->position(), platform::Vec2(200, 90));
    Node* logo = findByFrame(assets::kGameLogo);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->position(), platform::Vec2(160, 345));
}

TEST_F(MenuTest, MenuMusicIsNotRestartedByCreditsAndBack) {
    openMenu();
    wait(2);
    ASSERT_EQ(musicStarts(assets::kMenuMusic), 1);
    // Cleared after the first start, so any music call during the round trip fails the test, and
    // the menu entry counted at the end is the return.
    clearEvents();
    tapNode(item(assets::kCreditsButton));
    ASSERT_TRUE(waitForScene(scenes::kCreditsScene, 3));
    wait(1.5);
    back();
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 3));
    wait(2);
    EXPECT_TRUE(music().empty());  // neither stopped nor started again
    EXPECT_EQ(count(sceneEvents(), test::entered(scenes::kMainMenu)), 1);
}

TEST_F(MenuTest, PlayThenInfoWithinTheOutroLeadsToTeamSelectionOnly) {
    openMenu();
    wait(2);
    tapNode(item(assets::kPlayButton));
    // By now the outro has begun, 0.1 s after the press, but the scene change at about 1.5 s is
    // still ahead, so the second tap meets a menu that is already leaving.
    wait(0.2);
    tapNode(item(assets::kInfoButton));
    ASSERT_TRUE(waitForScene(scenes::kSelectionScene, 3));
    // Gives a second navigation time to show up, had the info tap started one.
    wait(1);
    EXPECT_EQ(count(sceneEvents(), test::entered(scenes::kInfoScene)), 0);
    EXPECT_EQ(count(sounds(), std::string(kButtonSound)), 1);
    EXPECT_EQ(count(hostCalls(), std::string("hideAds")), 1);
}

TEST_F(MenuTest, EachButtonLeadsToItsPage) {
    const struct {
        const char* button;
        const char* scene;
    } cases[] = {{assets::kPlayButton, scenes::kSelectionScene}, {assets::kInfoButton, scenes::kInfoScene}, {assets::kCreditsButton, scenes::kCreditsScene}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case starts from a new launch, as the previous one ended on another page.
        relaunch();
        openMenu();
        wait(2);
        const double pressedAt = time();
        tapNode(item(c.button));
        ASSERT_TRUE(waitForScene(c.scene, 3));
        // 0.1 s to the outro, 0.9 s to the objects' move, 0.5 s of move.
        EXPECT_NEAR(time() - pressedAt, 1.5, 5 * kFrame);
    }
}

TEST_F(MenuTest, TheHowToPlaySwitchTurnsTheRelaxedSettingOnAndOffAndItIsKeptAcrossLaunches) {
    const auto openInfo = [&] {
        loadAtlases({assets::kMenuAtlas});
        runScene(InfoScene::scene());
        wait(2);  // the panel, and the switch on it, have dropped in
        return layer<InfoScene>();
    };
    InfoScene* page = openInfo();
    // Off until the player first turns it on; nothing is written for it before that.
    EXPECT_EQ(frameOf(page->relaxedSwitch()->normalImage()), assets::kRelaxedOffButton);
    // Nothing has been cleared yet, so this also covers the writes made while the page was
    // opening.
    for (const auto& e : events("set")) EXPECT_NE(e.text("key"), keys::kRelaxedReach.name);
    // The switch lies on the panel, above its lower edge (the screen check sees it clear of the border).
    const platform::Vec2 at = worldPosition(page->relaxedSwitch());
    // Positions are taken as centres, so half the height down gives the lower edge.
    const double panelFoot = worldPosition(page->panel()).y - page->panel()->contentSize().height / 2;
    EXPECT_GT(at.y - page->relaxedSwitch()->contentSize().height / 2, panelFoot);
    clearEvents();
    tapNode(page->relaxedSwitch());
    EXPECT_TRUE(stored::read(store(), keys::kRelaxedReach));
    EXPECT_EQ(events("flush").size(), 1u);  // kept at once
    EXPECT_EQ(frameOf(page->relaxedSwitch()->normalImage()), assets::kRelaxedOnButton);

    relaunch();
    // The page is fetched again because the old pointer belongs to the scene of the previous
    // launch.
    page = openInfo();
    EXPECT_TRUE(stored::read(store(), keys::kRelaxedReach));
    EXPECT_EQ(frameOf(page->relaxedSwitch()->normalImage()), assets::kRelaxedOnButton);
    // Switching off from the reopened page shows that the tap works from the stored value, not
    // only from a switch turned on in the same visit.
    tapNode(page->relaxedSwitch());
    EXPECT_FALSE(stored::read(store(), keys::kRelaxedReach));
    EXPECT_EQ(frameOf(page->relaxedSwitch()->normalImage()), assets::kRelaxedOffButton);
}

TEST_F(MenuTest, BackShowsTheExitBoxAndOnlyAConfirmationEndsTheApplication) {
    openMenu();
    wait(2);
    back();
    ASSERT_TRUE(messageBoxOpen());
    EXPECT_EQ(openMessageBox().title, MainMenu::kExitTitle);
    EXPECT_EQ(openMessageBox().text, MainMenu::kExitText);
    decline();
    // A second for a delayed ending to show, if declining had caused one.
    wait(1);
    EXPECT_FALSE(game().hasEnded());
    EXPECT_EQ(sceneName(), scenes::kMainMenu);

    // Declining must leave the key working: the box opens again, and opening it ends nothing by
    // itself.
    back();
    ASSERT_TRUE(messageBoxOpen());
    EXPECT_FALSE(game().hasEnded());
    confirm();
    step();
    EXPECT_TRUE(game().hasEnded());
}

}  // namespace
}  // namespace lantag
