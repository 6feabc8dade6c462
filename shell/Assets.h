#pragma once
// The file names of the asset pack that more than one place asks for, each named once here.
// A name only one scene uses stays beside that scene.

#include <array>
#include <string>
#include <vector>

namespace platform {
class KeyValueStore;
}

namespace lantag::assets {

// --- Atlases --------------------------------------------------------------------------------
/// The menus' atlas: loaded at start-up, swapped out for a match and back in after it.
inline constexpr const char* kMenuAtlas = "MenuElems.plist";
/// The in-game interface, loaded by the main menu and kept for the whole launch.
inline constexpr const char* kGameUiAtlas = "GameUIElems.plist";
/// The tap marker of a match.
inline constexpr const char* kTapperAtlas = "Tapper.plist";
/// The versus intro's pictures.
inline constexpr const char* kVersusAtlas = "VSElems.plist";
/// The result scenes' own atlases.
inline constexpr const char* kResultAtlas = "ResultElems.plist";
inline constexpr const char* kFinalResultAtlas = "FinalResultElems.plist";
/// The splash's animation: read while start-up runs, gone once the menus show.
inline constexpr std::array<const char*, 3> kSplashAtlases{"tovik_1.plist", "tovik_2.plist", "tovik_3.plist"};
/// What a match needs besides both teams' figures and the in-game interface, in loading order.
inline constexpr std::array<const char*, 2> kMatchOnlyAtlases{kTapperAtlas, kVersusAtlas};

// --- Pictures -------------------------------------------------------------------------------
/// The full-screen background of the menu pages, the loading scene and the covers that fade
/// in when a match or a result is left.
inline constexpr const char* kBackgroundPicture = "ui_bg.png";
/// The turning circle of the loading scene and the versus intro.
inline constexpr const char* kCirclePicture = "circle.png";
/// The game's logo: a picture of its own on the splash, a frame of the menu atlas on the
/// main menu.
inline constexpr const char* kGameLogo = "game_logo.png";
/// The maker's logo, on the splash and the logo scene.
inline constexpr const char* kMakerLogoPicture = "tovik_logo.png";

// --- Fonts ----------------------------------------------------------------------------------
/// The font of every text but the match clock's.
inline constexpr const char* kTextFont = "Lightsider.ttf";

// --- Music ----------------------------------------------------------------------------------
/// The splash's music, preloaded at start-up.
inline constexpr const char* kLoaderMusic = "TovikLoaderBGMusic.mp3";
/// The menus' music, started again after a match.
inline constexpr const char* kMenuMusic = "MainMenuBGMusic.mp3";

// --- Sound effects --------------------------------------------------------------------------
namespace sounds {
inline constexpr const char* kButton = "button.mp3";
inline constexpr const char* kGo = "go_sfx.mp3";
inline constexpr const char* kHomeRun = "homerun_sfx.mp3";
inline constexpr const char* kTag = "tag_sfx.mp3";
inline constexpr const char* kTimesUp = "timesup_sfx.mp3";
inline constexpr const char* kLose = "lose_sfx.mp3";
inline constexpr const char* kWin = "win_sfx.mp3";
inline constexpr const char* kUi1 = "ui_sfx1.mp3";
inline constexpr const char* kUi2 = "ui_sfx2.mp3";
inline constexpr const char* kUi3 = "ui_sfx3.mp3";
inline constexpr const char* kVersus1 = "vs_sfx1.mp3";
inline constexpr const char* kVersus2 = "vs_sfx2.mp3";
inline constexpr const char* kVersus3 = "vs_sfx3.mp3";
inline constexpr const char* kPowerUpAppears = "powerup1_sfx.mp3";
inline constexpr const char* kPowerUpCollected = "powerup2_sfx.mp3";
}  // namespace sounds

/// The atlases in the cache during a match of these two teams: the in-game interface, both
/// teams' figures, then the match-only atlases. A team number that is no team adds nothing.
std::vector<std::string> matchAtlases(int playerTeam, int computerTeam);
/// The same for the two teams the store names ("LantagPlayerSelect", "LantagComputerSelect").
std::vector<std::string> matchAtlasesOfStoredTeams(const platform::KeyValueStore& store);
/// Every atlas the loading scene swaps between the menus and a match, in the order it
/// unloads them: every team's figures, the match-only atlases, the menus' and the results'.
std::vector<std::string> swappedAtlases();

}  // namespace lantag::assets
