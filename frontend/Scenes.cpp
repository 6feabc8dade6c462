#include "frontend/Scenes.h"

#include "frontend/CreditsScene.h"
#include "frontend/InfoScene.h"
#include "frontend/LoadingScene.h"
#include "frontend/MainMenu.h"
#include "frontend/OFLoader.h"
#include "frontend/SelectionScene.h"
#include "frontend/TovikLoader.h"
#include "frontend/VersusScene.h"
#include "shell/Assets.h"
#include "shell/SceneRegistry.h"
#include "shell/StoredState.h"

namespace lantag {

namespace {

/// Start-up and the splash: the menu atlas only.
std::vector<std::string> menuOnly(const platform::KeyValueStore&) { return {assets::kMenuAtlas}; }

/// The pages after the main menu's first entry: the menu atlas and the in-game interface.
std::vector<std::string> menuPages(const platform::KeyValueStore&) {
    return {assets::kMenuAtlas, assets::kGameUiAtlas};
}

}  // namespace

void registerFrontendScenes() {
    scenes::add({TovikLoader::kClassName, TovikLoader::scene, menuOnly});
    scenes::add({OFLoader::kClassName, OFLoader::scene, menuOnly});
    scenes::add({MainMenu::kClassName, MainMenu::scene, menuOnly});
    scenes::add({InfoScene::kClassName, InfoScene::scene, menuPages});
    scenes::add({CreditsScene::kClassName, CreditsScene::scene, menuPages});
    scenes::add({SelectionScene::kClassName, SelectionScene::scene, menuPages});
    scenes::add({LoadingScene::kClassName, LoadingScene::scene, menuPages,
                 [](const platform::KeyValueStore&) { LoadingScene::prefetchPictures(); }});
    // After the loading scene led towards a match: its atlases, the menu atlas gone.
    scenes::add({VersusScene::kClassName, VersusScene::scene, assets::matchAtlasesOfStoredTeams,
                 [](const platform::KeyValueStore& store) {
                     VersusScene::prefetchPictures(stored::read(store, keys::kPlayerSelect),
                                                   stored::read(store, keys::kComputerSelect));
                 }});
}

}  // namespace lantag
