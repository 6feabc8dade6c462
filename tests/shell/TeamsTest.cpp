// The table of teams: names, atlases, prices, pictures and the order of opponents.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/Teams.h"

namespace lantag {
namespace {

// Compares the team table with a hand-written copy of what it should hold, one row for each team.
// The first two tests walk the rows and ask the table for each team's fields, picture names and
// chain of opponents. The remaining tests need no rows: they cover the court pictures and the
// numbers outside 1 to 6, which most lookups answer with an exception but `nextOpponent` accepts
// on either side.
struct ExpectedTeam {
    int number;
    std::string name;
    std::string card;
    std::vector<std::string> atlases;
    int price;
    std::string lockedText;
    std::vector<int> opponents;
};

// The trailing spaces are part of the expected texts: one after the name on a card, five after a
// locked price. Team 4 is the one row with two atlases, and they are compared in this order.
const std::vector<ExpectedTeam> kExpected{
    {1, "Team Pata", "Team Pata ", {assets::kTeam1Atlas}, 0, "0     ", {2, 3, 4, 5, 6}},
    {2, "Team Sagabal", "Team Sagabal ", {assets::kTeam2Atlas}, 5000, "5000     ", {1, 3, 4, 5, 6}},
    {3, "Team Dolittle", "Team Dolittle ", {assets::kTeam3Atlas}, 10000, "10000     ", {1, 2, 4, 5, 6}},
    {4, "Team Balete", "Team Balete ", {assets::kTeam4aAtlas, assets::kTeam4bAtlas}, 15000, "15000     ", {1, 2, 3, 5, 6}},
    {5, "Team Veegees", "Team Veegees ", {assets::kTeam5Atlas}, 20000, "20000     ", {1, 2, 3, 4, 6}},
    {6, "Team Ecto-Ones", "Team Ecto-Ones ", {assets::kTeam6Atlas}, 25000, "25000     ", {1, 2, 3, 4, 5}},
};

TEST(TeamsTest, EveryTeamAsTheGameKnowsIt) {
    ASSERT_EQ(teams::kCount, 6);
    for (const ExpectedTeam& e : kExpected) {
        SCOPED_TRACE(e.name);
        const int n = e.number;
        EXPECT_EQ(teams::team(n).number, n);
        EXPECT_EQ(teams::name(n), e.name);
        EXPECT_EQ(teams::cardName(n), e.card);
        EXPECT_EQ(teams::atlases(n), e.atlases);
        EXPECT_EQ(teams::price(n), e.price);
        EXPECT_EQ(teams::lockedPriceText(n), e.lockedText);
        const std::string d = std::to_string(n);
        EXPECT_EQ(teams::cardFrame(n), "team" + d + "_bg.png");
        EXPECT_EQ(teams::versusPlayerPicture(n), "team" + d + "_vs1.png");
        EXPECT_EQ(teams::versusOpponentPicture(n), "team" + d + "_vs2.png");
        EXPECT_EQ(teams::championPicture(n), "team" + d + "_cbg.png");
    }
}

TEST(TeamsTest, OpponentsComeInAscendingOrderSkippingThePlayersTeam) {
    for (const ExpectedTeam& e : kExpected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(teams::opponents(e.number), e.opponents);
        EXPECT_EQ(teams::firstOpponent(e.number), e.opponents.front());
        // Follows the whole chain: for player 3 that is 1 to 2, 2 to 4 (over the player's own
        // team), 4 to 5 and 5 to 6.
        for (std::size_t i = 0; i + 1 < e.opponents.size(); ++i) {
            EXPECT_EQ(teams::nextOpponent(e.opponents[i], e.number), e.opponents[i + 1]);
        }
        // The fifth opponent has no successor.
        EXPECT_EQ(teams::nextOpponent(e.opponents.back(), e.number), 0);
    }
    EXPECT_EQ(teams::nextOpponent(2, 3), 4);  // player 3 beat team 2
}

TEST(TeamsTest, ACurrentOpponentOutsideTheTeamsCountsAsBeforeTheFirstOrAfterTheLast) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // From 0 the next team would be 1, but for player 1 that is the own team, so 2 is expected.
    // The two limits of int are there because plain arithmetic on them, such as adding 1 to the
    // largest, would overflow.
    const struct {
        int current, player, next;
    } cases[] = {{kMax, 1, 0}, {7, 1, 0}, {6, 2, 0}, {0, 1, 2}, {-1, 2, 1}, {kMin, 1, 2}, {kMin, 3, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(teams::nextOpponent(c.current, c.player), c.next) << c.current << " for player " << c.player;
    }
}

TEST(TeamsTest, TheCourtDependsOnTheOpponent) {
    // Indexed by team number less one. Teams 1 and 2 share a court, so the picture's number can't
    // simply be taken from the team's.
    const std::vector<std::string> courts{"game_bg2.png", "game_bg2.png", "game_bg3.png",
                                          "game_bg4.png", "game_bg5.png", "game_bg6.png"};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(teams::courtPicture(n), courts[n - 1]) << n;
}

TEST(TeamsTest, ANumberThatIsNoTeamIsRefused) {
    for (int n : {0, 7, -1}) {
        EXPECT_FALSE(teams::isTeam(n));
        EXPECT_THROW(teams::team(n), std::out_of_range);
        EXPECT_THROW(teams::price(n), std::out_of_range);
        EXPECT_THROW(teams::courtPicture(n), std::out_of_range);
        EXPECT_THROW(teams::firstOpponent(n), std::out_of_range);
    }
}

TEST(TeamsTest, TheNextOpponentOfAPlayerThatIsNoTeamIsStillTheNextTeam) {
    // With no team of the player's own to step over, 1 is followed by 2, and 6 still ends the
    // chain with 0.
    for (int n : {0, 7, -1}) {
        EXPECT_EQ(teams::nextOpponent(1, n), 2) << n;
        EXPECT_EQ(teams::nextOpponent(6, n), 0) << n;
    }
}

}  // namespace
}  // namespace lantag
