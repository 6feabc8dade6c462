#pragma once
// The groups of atlases the game loads and unloads together. Every file name of the pack is a
// constant of generated/Names.h (lantag::assets), made from assets/manifest/names.txt.

#include <array>
#include <string>
#include <vector>

#include "generated/Names.h"

namespace platform {
class KeyValueStore;
}

namespace lantag::assets {

// Groups of the manifest's atlases that start-up, the splash and the loading scene handle
// together.
/// The splash's animation: read while start-up runs, gone once the menus show.
inline constexpr std::array<const char*, 3> kSplashAtlases{kSplashAtlas1, kSplashAtlas2, kSplashAtlas3};
/// What a match needs besides both teams' figures and the in-game interface, in loading order.
inline constexpr std::array<const char*, 2> kMatchOnlyAtlases{kTapperAtlas, kVersusAtlas};

/// The atlases in the cache during a match of these two teams: the in-game interface, both
/// teams' figures, then the match-only atlases. A team number that is no team adds nothing.
std::vector<std::string> matchAtlases(int playerTeam, int computerTeam);
/// The same for the two teams the store names ("LantagPlayerSelect", "LantagComputerSelect").
std::vector<std::string> matchAtlasesOfStoredTeams(const platform::KeyValueStore& store);
/// Every atlas the loading scene swaps between the menus and a match, in the order it
/// unloads them: every team's figures, the match-only atlases, the menus' and the results'.
std::vector<std::string> swappedAtlases();

}  // namespace lantag::assets
