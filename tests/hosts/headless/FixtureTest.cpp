// The scene test fixture itself, on the credits page.
#include "shell/Assets.h"
#include "tests/support/GameFixture.h"

#include "frontend/CreditsScene.h"
#include "platform/host/HostServices.h"
#include "platform/resources/FrameCache.h"
#include "tests/support/SceneSteps.h"

namespace lantag::test {
namespace {

// Adds nothing to GameFixture: it only gives these tests a suite name of their own.
class FixtureTest : public GameFixture {};

TEST_F(FixtureTest, RunsASceneRecordsWhatItDoesAndFindsItsNodes) {
    // The atlases are loaded first because the scene is already built when runScene receives it.
    loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
    runScene(CreditsScene::scene());
    EXPECT_EQ(sceneName(), scenes::kCreditsScene);
    ASSERT_NE(layer<CreditsScene>(), nullptr);
    // 1.5 seconds at 60 frames a second is the 90 frames checked next.
    wait(1.5);
    EXPECT_EQ(frame(), 90u);
    EXPECT_DOUBLE_EQ(time(), 1.5);
    EXPECT_EQ(sounds(), (std::vector<std::string>{assets::sounds::kUi1, assets::sounds::kUi3}));
    EXPECT_EQ(sceneEvents(), std::vector<std::string>{test::entered(scenes::kCreditsScene)});
    EXPECT_EQ(findByKind("Sprite").size() >= 12, true);
    const platform::Node* background = findByFrame(assets::kBackgroundPicture);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(worldPosition(background), (platform::Vec2{160, 240}));
    EXPECT_EQ(frameOf(findByTag(1)), assets::kObjectFrame);
    EXPECT_NE(dump().find("\"kind\":\"CreditsScene\""), std::string::npos);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

TEST_F(FixtureTest, TapsTheBackButtonAndWaitsForTheNextScene) {
    loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
    runScene(CreditsScene::scene());
    wait(1.5);
    // Forgets the scene's own entry and its two opening sounds, so that the lists below hold only
    // what the tap caused.
    clearEvents();
    tapNode(findByFrame(assets::kBackButton));
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 3));
    EXPECT_EQ(count(sounds(), assets::sounds::kButton), 1);
    EXPECT_EQ(sceneEvents(),
              (std::vector<std::string>{test::left(scenes::kCreditsScene), test::entered(scenes::kMainMenu)}));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"displayAds", "showIntersitial"}));
}

TEST_F(FixtureTest, MessageBoxesAreModalAndAnsweredThroughTheHostBridge) {
    // An empty scene writes and plays nothing itself, so what is recorded comes from the message
    // box.
    launch(platform::Scene::create());
    ASSERT_FALSE(messageBoxOpen());
    director().host().showMessageBox("Unlock Team Sagabal for 5000 tovikcoins?", "Unlock Team");
    ASSERT_TRUE(messageBoxOpen());
    EXPECT_EQ(openMessageBox().title, "Unlock Team");
    back();
    EXPECT_EQ(events("dropped").size(), 1u);
    // Has to come before confirm: the single write and the single flush counted below must be
    // those of the answer alone.
    clearEvents();
    confirm();
    EXPECT_FALSE(messageBoxOpen());
    ASSERT_EQ(storeWrites().size(), 1u);
    EXPECT_EQ(storeWrites()[0].key, "LantagUnlockTap");
    EXPECT_TRUE(storeWrites()[0].value.asBool());
    EXPECT_EQ(flushCount(), 1);
}

// A launch fills in its starting values but must leave stored ones alone: 700 survives, while
// LantagYAxis, not set here, reads 30.
TEST_F(FixtureTest, RelaunchKeepsTheStoreFile) {
    launch(platform::Scene::create());
    setStored("LantagTovikCoins", 700);
    const std::string file = storeFile();
    relaunch();
    EXPECT_EQ(storeFile(), file);
    // Relaunching starts with an empty record, and no scene runs until the next launch.
    EXPECT_TRUE(events().empty());
    launch(platform::Scene::create());
    EXPECT_EQ(store().getInt("LantagTovikCoins"), 700);
    EXPECT_EQ(store().getInt("LantagYAxis"), 30);
}

TEST_F(FixtureTest, LaunchSceneLeavesTheAtlasesItsPredecessorsWould) {
    // The function passed in sets the selected player for the launch. With 4 stored, both team 4
    // atlases are expected and team 1's is not.
    launchScene(scenes::kVersusScene, [&] { setStored("LantagPlayerSelect", 4); });
    EXPECT_EQ(sceneName(), scenes::kVersusScene);
    const platform::FrameCache& cache = director().frameCache();
    for (const char* atlas : {assets::kTeam4aAtlas, assets::kTeam4bAtlas, assets::kTeam2Atlas, assets::kTapperAtlas, assets::kVersusAtlas,
                              assets::kGameUiAtlas}) {
        EXPECT_TRUE(cache.isLoaded(atlas)) << atlas;
    }
    // These two checks catch a fixture that simply loads every atlas, which the loop above would
    // accept.
    EXPECT_FALSE(cache.isLoaded(assets::kMenuAtlas));
    EXPECT_FALSE(cache.isLoaded(assets::kTeam1Atlas));
}

}  // namespace
}  // namespace lantag::test
