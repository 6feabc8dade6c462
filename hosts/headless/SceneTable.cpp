#include "hosts/headless/SceneTable.h"

#include "frontend/CreditsScene.h"
#include "frontend/InfoScene.h"
#include "frontend/LoadingScene.h"
#include "frontend/MainMenu.h"
#include "frontend/OFLoader.h"
#include "frontend/SelectionScene.h"
#include "frontend/TovikLoader.h"
#include "frontend/VersusScene.h"
#include "platform/core/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "results/FinalResultScene.h"
#include "results/ResultScene.h"
#include "runner/RunnerScene.h"
#include "shell/Application.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"
#include "tagger/TaggerScene.h"

namespace lantag::headless {

namespace {

constexpr const char* kMenuAtlas = "MenuElems.plist";
constexpr const char* kGameUiAtlas = "GameUIElems.plist";

/// Start-up and the splash: the menu atlas only.
std::vector<std::string> menuOnly(const platform::KeyValueStore&) { return {kMenuAtlas}; }

/// The pages after the main menu's first entry: the menu atlas and the in-game interface.
std::vector<std::string> menuPages(const platform::KeyValueStore&) { return {kMenuAtlas, kGameUiAtlas}; }

/// After the loading scene led to a match: both teams' figures, the tap marker and the versus
/// pictures; the menu atlas is gone, the in-game interface stays for the whole launch.
std::vector<std::string> matchAtlasesOfStoredTeams(const platform::KeyValueStore& store) {
    return matchAtlases(store.getInt(keys::kPlayerSelect), store.getInt(keys::kComputerSelect));
}

template <class T>
platform::Scene* make() {
    return T::scene();
}

}  // namespace

const std::vector<SceneEntry>& sceneTable() {
    static const std::vector<SceneEntry> table = {
        {TovikLoader::kClassName, make<TovikLoader>, menuOnly},
        {OFLoader::kClassName, make<OFLoader>, menuOnly},
        {MainMenu::kClassName, make<MainMenu>, menuOnly},
        {InfoScene::kClassName, make<InfoScene>, menuPages},
        {CreditsScene::kClassName, make<CreditsScene>, menuPages},
        {SelectionScene::kClassName, make<SelectionScene>, menuPages},
        {LoadingScene::kClassName, make<LoadingScene>, menuPages},
        {VersusScene::kClassName, make<VersusScene>, matchAtlasesOfStoredTeams},
        {RunnerScene::kClassName, make<RunnerScene>, matchAtlasesOfStoredTeams},
        {TaggerScene::kClassName, make<TaggerScene>, matchAtlasesOfStoredTeams},
        // A match leads to these two with its atlases still loaded.
        {ResultScene::kClassName, make<ResultScene>, matchAtlasesOfStoredTeams},
        {FinalResultScene::kClassName, make<FinalResultScene>, matchAtlasesOfStoredTeams},
    };
    return table;
}

const SceneEntry* findScene(const std::string& name) {
    for (const auto& entry : sceneTable()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

std::string sceneNames() {
    std::string names;
    for (const auto& entry : sceneTable()) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}

// The one place that says which scene a launch starts with: the shell's splash.
platform::Scene* makeFirstScene() { return splashScene(); }

std::vector<std::string> matchAtlases(int playerTeam, int computerTeam) {
    std::vector<std::string> list{kGameUiAtlas};
    for (int team : {playerTeam, computerTeam}) {
        if (!teams::isTeam(team)) continue;
        for (const auto& atlas : teams::atlases(team)) list.push_back(atlas);
    }
    list.emplace_back("Tapper.plist");
    list.emplace_back("VSElems.plist");
    return list;
}

}  // namespace lantag::headless
