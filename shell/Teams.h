#pragma once
// The six teams. The team number (1..6) is a team's identity everywhere: in stored keys, in
// picture and atlas names, and in the order the opponents are met.
//
//     teams::name(3)            "Team Dolittle"   (versus intro, final result, offers)
//     teams::cardName(3)        "Team Dolittle "  (the selection card keeps a trailing space)
//     teams::atlases(4)         {"Team4a.plist", "Team4b.plist"}
//     teams::price(3)           10000             (5000 x (n - 1))
//     teams::firstOpponent(1)   2; teams::nextOpponent(3, 1) 4 (skips the player's own team)

#include <array>
#include <string>
#include <vector>

#include "generated/Names.h"

namespace lantag::teams {

struct Team {
    int number;
    const char* name;
    const char* cardName;      // the name as the selection card shows it, one trailing space
    const char* atlas;         // the team's sprite atlas
    const char* secondAtlas;   // team 4's frames are split over two atlases; null for the rest
};

inline constexpr int kCount = 6;
/// A tournament meets every other team once: its last match is the fifth.
inline constexpr int kTournamentMatches = kCount - 1;

/// The table of teams, in team order.
inline constexpr std::array<Team, kCount> kTeams{{
    {1, "Team Pata", "Team Pata ", assets::kTeam1Atlas, nullptr},
    {2, "Team Sagabal", "Team Sagabal ", assets::kTeam2Atlas, nullptr},
    {3, "Team Dolittle", "Team Dolittle ", assets::kTeam3Atlas, nullptr},
    {4, "Team Balete", "Team Balete ", assets::kTeam4aAtlas, assets::kTeam4bAtlas},
    {5, "Team Veegees", "Team Veegees ", assets::kTeam5Atlas, nullptr},
    {6, "Team Ecto-Ones", "Team Ecto-Ones ", assets::kTeam6Atlas, nullptr},
}};

/// Coins per step of the unlock price: team n costs 5000 x (n - 1).
inline constexpr int kPriceStep = 5000;
/// The notice where the balance is short of a price (a team, a second try at a match).
inline constexpr const char* kNotEnoughCoins = "Not enough tovikcoins";
/// How a locked card shows its price: the number and five spaces.
inline constexpr const char* kLockedPriceFormat = "%d     ";

/// Whether `number` is a team (1..6).
constexpr bool isTeam(int number) { return number >= 1 && number <= kCount; }
/// The team of that number; throws std::out_of_range for a number that is not a team. The
/// functions below do the same.
const Team& team(int number);

const char* name(int number);
const char* cardName(int number);
/// The atlases holding the team's figures (two for team 4), to load and unload together.
std::vector<std::string> atlases(int number);
/// The unlock price in coins (0 for team 1, which is always unlocked).
int price(int number);
/// A locked card's price text, "%d     ".
std::string lockedPriceText(int number);

// --- Pictures -------------------------------------------------------------------------------
/// "team%d_bg.png": the selection card (a sprite frame).
std::string cardFrame(int number);
/// "team%d_vs1.png": the player's portrait in the versus intro (a picture file).
std::string versusPlayerPicture(int number);
/// "team%d_vs2.png": the opponent's portrait in the versus intro (a picture file).
std::string versusOpponentPicture(int number);
/// "team%d_cbg.png": the champion picture of the final result scene (a picture file).
std::string championPicture(int number);
/// The court for a match against `opponent`: "game_bg2.png" for opponents 1 and 2, else
/// "game_bg%d.png".
std::string courtPicture(int opponent);

// --- The order of opponents -----------------------------------------------------------------
/// The first opponent of a tournament: team 2 for team 1, team 1 for every other team.
int firstOpponent(int player);
/// The opponent after `current`: the smallest team number above it that is not the
/// player's; 0 when `current` was the last one (or above every team). A `current` below every
/// team leads to the player's first opponent.
int nextOpponent(int current, int player);
/// The five opponents of a tournament, in the order they are met.
std::vector<int> opponents(int player);

}  // namespace lantag::teams
