// Every scene of the game in the registry: the names in the order a player meets them, each
// name making a scene of its own class, and every atlas a scene starts with in the pack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/GameScenes.h"
#include "hosts/gamerunner/GameRunner.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/resources/FileUtils.h"
#include "platform/store/KeyValueStore.h"
#include "shell/SceneRegistry.h"
#include "shell/StoredState.h"

namespace lantag::test {
namespace {

std::vector<std::string> registeredNames() {
    std::vector<std::string> names;
    for (const auto& entry : scenes::all()) names.emplace_back(entry.name);
    return names;
}

TEST(GameScenes, AreRegisteredOnceInTheOrderAPlayerMeetsThem) {
    registerGameScenes();
    registerGameScenes();
    // The table of names lists the scenes in that order.
    const std::vector<std::string> expected(manifest::kScenes.begin(), manifest::kScenes.end());
    EXPECT_EQ(registeredNames(), expected);
}

TEST(GameScenes, EachNameMakesASceneOfThatClass) {
    headless::GameRunner game;  // registers them, and gives the scenes a director
    for (const auto& entry : scenes::all()) {
        platform::RefPtr<platform::Scene> scene(scenes::make(entry.name));
        ASSERT_NE(scene.get(), nullptr) << entry.name;
        EXPECT_EQ(headless::GameRunner::classNameOf(scene.get()), entry.name);
    }
}

TEST(GameScenes, EveryAtlasASceneStartsWithIsInThePack) {
    headless::GameRunner game;
    // A match of team 4 (two atlases) against team 6.
    game.store().setInt(keys::kPlayerSelect, 4);
    game.store().setInt(keys::kComputerSelect, 6);
    for (const auto& entry : scenes::all()) {
        const std::vector<std::string> atlases = entry.atlases(game.store());
        EXPECT_FALSE(atlases.empty()) << entry.name;
        for (const auto& atlas : atlases) {
            EXPECT_TRUE(platform::FileUtils::get().isFileExist(atlas)) << entry.name << ": " << atlas;
        }
    }
}

}  // namespace
}  // namespace lantag::test
