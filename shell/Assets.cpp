/*
 * Builds the atlas name lists for one match and for the loading scene's swap; nothing is loaded
 * here, and each call returns a fresh list.
 */
#include "shell/Assets.h"

#include "platform/store/KeyValueStore.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"

namespace lantag::assets {

std::vector<std::string> matchAtlases(int playerTeam, int computerTeam) {
    std::vector<std::string> list{kGameUiAtlas};
    for (int team : {playerTeam, computerTeam}) {
        // Equal team numbers pass this check twice, so that team's atlases appear twice in the
        // list.
        if (!teams::isTeam(team)) continue;
        for (const auto& atlas : teams::atlases(team)) list.push_back(atlas);
    }
    for (const char* atlas : kMatchOnlyAtlases) list.emplace_back(atlas);
    return list;
}

std::vector<std::string> matchAtlasesOfStoredTeams(const platform::KeyValueStore& store) {
    return matchAtlases(store.getInt(keys::kPlayerSelect), store.getInt(keys::kComputerSelect));
}

std::vector<std::string> swappedAtlases() {
    std::vector<std::string> list;
    for (const auto& team : teams::kTeams) {
        for (const auto& atlas : teams::atlases(team.number)) list.push_back(atlas);
    }
    for (const char* atlas : kMatchOnlyAtlases) list.emplace_back(atlas);
    // The in-game interface atlas is left out on purpose: it stays loaded for the whole launch.
    for (const char* atlas : {kMenuAtlas, kResultAtlas, kFinalResultAtlas}) list.emplace_back(atlas);
    return list;
}

}  // namespace lantag::assets
