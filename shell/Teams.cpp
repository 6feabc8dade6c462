#include "shell/Teams.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Format.h"

namespace lantag::teams {

const Team& team(int number) {
    if (!isTeam(number)) throw std::out_of_range("no such team: " + std::to_string(number));
    return kTeams[static_cast<std::size_t>(number - 1)];
}

const char* name(int number) { return team(number).name; }

const char* cardName(int number) { return team(number).cardName; }

std::vector<std::string> atlases(int number) {
    const Team& t = team(number);
    std::vector<std::string> list{t.atlas};
    if (t.secondAtlas) list.emplace_back(t.secondAtlas);
    return list;
}

int price(int number) { return kPriceStep * (team(number).number - 1); }

std::string lockedPriceText(int number) { return platform::format(kLockedPriceFormat, price(number)); }

std::string cardFrame(int number) { return platform::format(assets::kTeamCard, team(number).number); }

std::string versusPlayerPicture(int number) { return platform::format(assets::kVersusPlayerPicture, team(number).number); }

std::string versusOpponentPicture(int number) { return platform::format(assets::kVersusOpponentPicture, team(number).number); }

std::string championPicture(int number) { return platform::format(assets::kChampionPicture, team(number).number); }

std::string courtPicture(int opponent) {
    const int n = team(opponent).number;
    return platform::format(assets::kCourtPicture, n <= 2 ? 2 : n);
}

int firstOpponent(int player) { return team(player).number == 1 ? 2 : 1; }

int nextOpponent(int current, int player) {
    // Defined for any stored player number: a result scene started from a damaged store
    // still leads on instead of ending the game. A current opponent stored outside the teams
    // counts as before the first or after the last.
    for (int next = std::clamp(current, 0, kCount) + 1; next <= kCount; ++next) {
        if (next != player) return next;
    }
    return 0;
}

std::vector<int> opponents(int player) {
    std::vector<int> order;
    for (int t = firstOpponent(player); t != 0; t = nextOpponent(t, player)) order.push_back(t);
    return order;
}

}  // namespace lantag::teams
