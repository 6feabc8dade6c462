// The scene test fixture itself, on the credits page.
#include "shell/Assets.h"
#include "tests/support/GameFixture.h"

#include "frontend/CreditsScene.h"
#include "platform/host/HostServices.h"
#include "platform/resources/FrameCache.h"

namespace lantag::test {
namespace {

// Adds nothing to GameFixture, so each test below exercises the fixture's own calls and starts
// with a fresh fixture object.
class FixtureTest : public GameFixture {};

TEST_F(FixtureTest, RunsASceneRecordsWhatItDoesAndFindsItsNodes) {
    // runScene is given the scene directly, with no earlier scene run before it, so the test loads
    // the two atlases itself first.
    loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
    runScene(CreditsScene::scene());
    EXPECT_EQ(sceneName(), "CreditsScene");
    ASSERT_NE(layer<CreditsScene>(), nullptr);
    wait(1.5);
    // The clock runs at 60 frames a second, so 1.5 s is exactly 90 frames.
    EXPECT_EQ(frame(), 90u);
    EXPECT_DOUBLE_EQ(time(), 1.5);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"ui_sfx1.mp3", "ui_sfx3.mp3"}));
    EXPECT_EQ(sceneEvents(), std::vector<std::string>{"enter CreditsScene"});
    EXPECT_EQ(findByKind("Sprite").size() >= 12, true);
    const platform::Node* background = findByFrame("ui_bg.png");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(worldPosition(background), (platform::Vec2{160, 240}));
    EXPECT_EQ(frameOf(findByTag(1)), "object.png");
    EXPECT_NE(dump().find("\"kind\":\"CreditsScene\""), std::string::npos);
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

TEST_F(FixtureTest, TapsTheBackButtonAndWaitsForTheNextScene) {
    loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
    runScene(CreditsScene::scene());
    wait(1.5);
    // Drops the entry sounds and the "enter CreditsScene" event, so the lists compared below hold
    // just what the tap brought about.
    clearEvents();
    tapNode(findByFrame("back.png"));
    ASSERT_TRUE(waitForScene("MainMenu", 3));
    EXPECT_EQ(count(sounds(), "button.mp3"), 1);
    EXPECT_EQ(sceneEvents(), (std::vector<std::string>{"exit CreditsScene", "enter MainMenu"}));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"displayAds", "showIntersitial"}));
}

TEST_F(FixtureTest, MessageBoxesAreModalAndAnsweredThroughTheHostBridge) {
    launch(platform::Scene::create());
    ASSERT_FALSE(messageBoxOpen());
    director().host().showMessageBox("Unlock Team Sagabal for 5000 tovikcoins?", "Unlock Team");
    ASSERT_TRUE(messageBoxOpen());
    EXPECT_EQ(openMessageBox().title, "Unlock Team");
    // While the box is open, back does not close it: the press is recorded as one dropped event,
    // and the box still waits for confirm().
    back();
    EXPECT_EQ(events("dropped").size(), 1u);
    clearEvents();
    confirm();
    EXPECT_FALSE(messageBoxOpen());
    ASSERT_EQ(storeWrites().size(), 1u);
    EXPECT_EQ(storeWrites()[0].key, "LantagUnlockTap");
    EXPECT_TRUE(storeWrites()[0].value.asBool());
    EXPECT_EQ(flushCount(), 1);
}

TEST_F(FixtureTest, RelaunchKeepsTheStoreFile) {
    launch(platform::Scene::create());
    setStored("LantagTovikCoins", 700);
    // A copy taken before relaunch(), so that the path afterwards can be compared with the one
    // before.
    const std::string file = storeFile();
    relaunch();
    EXPECT_EQ(storeFile(), file);
    EXPECT_TRUE(events().empty());
    launch(platform::Scene::create());
    EXPECT_EQ(store().getInt("LantagTovikCoins"), 700);
    // The test never writes this key, so 30 is the value a launch leaves without any help from it.
    EXPECT_EQ(store().getInt("LantagYAxis"), 30);
}

TEST_F(FixtureTest, LaunchSceneLeavesTheAtlasesItsPredecessorsWould) {
    // The callback picks team 4, which is why the cache must hold Team4a and Team4b while Team1
    // stays out.
    launchScene("VersusScene", [&] { setStored("LantagPlayerSelect", 4); });
    EXPECT_EQ(sceneName(), "VersusScene");
    const platform::FrameCache& cache = director().frameCache();
    for (const char* atlas : {"Team4a.plist", "Team4b.plist", "Team2.plist", "Tapper.plist", "VSElems.plist",
                              "GameUIElems.plist"}) {
        EXPECT_TRUE(cache.isLoaded(atlas)) << atlas;
    }
    EXPECT_FALSE(cache.isLoaded("MenuElems.plist"));
    EXPECT_FALSE(cache.isLoaded("Team1.plist"));
}

}  // namespace
}  // namespace lantag::test
