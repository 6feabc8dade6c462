// The result scene after a match that does not end the tournament: the three outcomes with
// their music and counters, the coins credited once, the next opponent in the tournament's
// order, the rematch, the paid continue through the host's confirmation, and quitting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "results/ResultScene.h"
#include "shell/HostBridge.h"
#include "shell/StoredState.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScreenCheck.h"

namespace lantag {
namespace {

using platform::Node;

// Plays the result scene from a seeded match end up to the scene it leads to. openResult writes a
// MatchEnd to the store, starts the scene, lets the buttons arrive and clears the recorded events,
// so that later checks see what the player's taps caused. The action button depends on the
// outcome: a win goes through the loading scene to the next opponent, a draw straight to a replay,
// and a loss to a paid replay once the host confirms. Quitting covers the screen, then passes
// through the loading scene to the main menu. Tests that look at the entry itself pass a settle
// time of 0, which keeps the events.
constexpr double kFrame = 1.0 / 60.0;

/// What a match leaves behind for the result scene.
struct MatchEnd {
    // Tests fill these fields by position, so their order matters: {30, 10, 2, 20, 0, 3, 2} is a
    // 30 to 10 win in match 2 with 20 coins earned, an empty balance, and team 3 playing team 2.
    int playerScore = 0;
    int computerScore = 0;
    int match = 1;
    int coins = 0;    // earned in the match
    int balance = 0;  // before the match's coins
    int player = 1;
    int opponent = 2;
};

class ResultTest : public test::GameFixture {
protected:
    /// Starts the result scene as a match would lead to it, and lets the buttons arrive.
    void openResult(const MatchEnd& end, double settle = 1.6) {
        launchScene(ResultScene::kClassName, [&] {
            setStored(keys::kPlayerScore, end.playerScore);
            setStored(keys::kComputerScore, end.computerScore);
            setStored(keys::kGamePlayed, end.match);
            setStored(keys::kGameTovikcoins, end.coins);
            setStored(keys::kTovikCoins, end.balance);
            setStored(keys::kPlayerSelect, end.player);
            setStored(keys::kComputerSelect, end.opponent);
            setStoredBool(keys::kFromGame, true);  // the loading scene set it on the way in
            clearEvents();
        });
        ASSERT_EQ(sceneName(), ResultScene::kClassName);
        // With no settling the entry's own events are kept, which the tests of music and sound
        // cues need.
        if (settle <= 0) return;
        // The default of 1.6 s lies just past the last cue: the buttons come at 1 s and the labels
        // at 1.5 s.
        wait(settle);
        clearEvents();  // what follows is the player's doing
    }
    ResultScene* result() const { return layer<ResultScene>(); }
    int stored(IntKey key) { return stored::read(store(), key); }
    // The time at which a file was first played, or -1 when it was not played since the events
    // were last cleared.
    double musicTime(const std::string& file) const {
        for (const auto& e : events("music")) {
            if (e.text("file") == file) return e.t;
        }
        return -1;
    }
    int sceneEntries(const std::string& name) const { return count(sceneEvents(), "enter " + name); }
};

TEST_F(ResultTest, EachOutcomeShowsItsBannerButtonMusicAndCounter) {
    const struct {
        int player, computer;
        ResultScene::Outcome outcome;
        const char* banner;
        const char* button;
        const char* jingle;  // null: the menu music at once
        double menuMusicAt;
        int wins, losses;
    } cases[] = {
        {12, 12, ResultScene::Outcome::Draw, assets::kDrawBanner, assets::kRematchButton, nullptr, 0, 0, 0},
        {30, 29, ResultScene::Outcome::Win, assets::kWonBanner, assets::kNextTeamButton, assets::sounds::kWin, 3.2, 1, 0},
        {0, 40, ResultScene::Outcome::Loss, assets::kLostBanner, assets::kContinueButton, assets::sounds::kLose, 3.8, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banner);
        // Each case needs a fresh store: the loss comes after the win in the table and still
        // expects a win counter of 0.
        relaunch();
        openResult({c.player, c.computer, 2, 0, 0}, 0);
        EXPECT_EQ(result()->outcome(), c.outcome);
        EXPECT_NE(findByFrame(c.banner), nullptr);
        EXPECT_EQ(result()->actionItem()->normalImage()->frameName(), c.button);
        EXPECT_EQ(result()->quitItem()->normalImage()->frameName(), assets::kQuitButton);
        EXPECT_EQ(stored(keys::kWin), c.wins);
        EXPECT_EQ(stored(keys::kLose), c.losses);

        // Long enough for the latest menu music, due at 3.8 s after a loss.
        wait(4);
        const std::vector<test::MusicCall> calls = music();
        ASSERT_GE(calls.size(), 2u);
        // Whatever was playing is stopped first. A draw then goes straight to the menu music,
        // while a win or a loss puts its jingle, played once, in between.
        EXPECT_EQ(calls[0].call, "stop");
        if (c.jingle) {
            ASSERT_EQ(calls.size(), 3u);
            EXPECT_EQ(calls[1].file, c.jingle);
            EXPECT_FALSE(calls[1].loop);
            EXPECT_NEAR(musicTime(c.jingle), 0, kFrame / 2);
        }
        EXPECT_EQ(calls.back().file, AfterMatchLayer::kMenuMusic);
        EXPECT_TRUE(calls.back().loop);
        // Without a jingle the menu music is expected at 0, which shows that a draw does not wait.
        EXPECT_NEAR(musicTime(AfterMatchLayer::kMenuMusic), c.menuMusicAt, 2 * kFrame);
        EXPECT_TRUE(store().getBool(keys::kBGMusic));
        EXPECT_TRUE(warnings().empty()) << warnings().front();  // every picture and sound exists
    }
}

TEST_F(ResultTest, OutcomeComparesTheTwoScores) {
    EXPECT_EQ(ResultScene::outcomeOf(5, 5), ResultScene::Outcome::Draw);
    EXPECT_EQ(ResultScene::outcomeOf(6, 5), ResultScene::Outcome::Win);
    EXPECT_EQ(ResultScene::outcomeOf(5, 6), ResultScene::Outcome::Loss);
    EXPECT_EQ(ResultScene::outcomeOf(0, 0), ResultScene::Outcome::Draw);
}

TEST_F(ResultTest, TheMatchCoinsAreShownAndAlreadyInTheBalanceWhenTheButtonsArrive) {
    openResult({48, 20, 2, 35, 1000}, 0);
    // Credited on entry, once.
    EXPECT_EQ(stored(keys::kTovikCoins), 1035);
    wait(2.1);
    // The balance is read again after the labels have arrived: showing the coins must not add the
    // 35 a second time.
    EXPECT_EQ(stored(keys::kTovikCoins), 1035);
    EXPECT_EQ(textOf(result()->scoreLabel()), "score: 48");
    EXPECT_EQ(textOf(result()->coinsLabel()), "tovikcoins: 35");
    EXPECT_EQ(result()->scoreLabel()->children().size(), 4u);  // outlined
    EXPECT_NEAR(result()->scoreLabel()->position().x, 160, 1e-6);
    EXPECT_NEAR(result()->scoreLabel()->position().y, 255, 1e-6);
    EXPECT_NEAR(result()->coinsLabel()->position().x, 160, 1e-6);
    EXPECT_NEAR(result()->coinsLabel()->position().y, 215, 1e-6);
    // The buttons slide in with the menu that holds them, so the resting height is read from the
    // parent and not from the item.
    const Node* menu = result()->actionItem()->parent();
    EXPECT_NEAR(menu->position().y, 130, 1e-6);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"displayAds"});

    // The cues: the banner at once, the ring at 0.5 s, the buttons at 1 s, both labels at 1.5 s.
    std::vector<std::pair<std::string, double>> cues;
    for (const auto& e : events("sound")) cues.emplace_back(e.text("file"), e.t);
    const std::vector<std::pair<std::string, double>> expected = {
        {assets::sounds::kVersus1, 0}, {assets::sounds::kVersus1, 0.5}, {assets::sounds::kUi2, 1}, {assets::sounds::kUi2, 1.5}, {assets::sounds::kUi2, 1.5}};
    // Fatal on purpose, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(cues.size(), expected.size());
    for (std::size_t i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(cues[i].first, expected[i].first);
        EXPECT_NEAR(cues[i].second, expected[i].second, 2 * kFrame) << cues[i].first;
    }
}

TEST_F(ResultTest, TheHighScoreKeepsTheBestScore) {
    const struct {
        int before, score, after;
    } cases[] = {{40, 41, 41}, {40, 40, 40}, {40, 12, 40}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        relaunch();
        setStored(keys::kHighScore, c.before);
        // The computer's 50 beats every score in the table, so these are all losses: the high
        // score counts whatever the outcome.
        openResult({c.score, 50, 1, 0, 0}, 0);
        EXPECT_EQ(stored(keys::kHighScore), c.after);
    }
}

TEST_F(ResultTest, TheNextOpponentIsTheSmallestTeamAboveThatIsNotThePlayers) {
    // For each player team, the successions of its tournament: {current, next}.
    const std::vector<std::vector<std::pair<int, int>>> successions = {
        {{2, 3}, {3, 4}, {4, 5}, {5, 6}},
        {{1, 3}, {3, 4}, {4, 5}, {5, 6}},
        {{1, 2}, {2, 4}, {4, 5}, {5, 6}},
        {{1, 2}, {2, 3}, {3, 5}, {5, 6}},
        {{1, 2}, {2, 3}, {3, 4}, {4, 6}},
        {{1, 2}, {2, 3}, {3, 4}, {4, 5}},
    };
    for (int player = 1; player <= 6; ++player) {
        for (const auto& [current, next] : successions[static_cast<std::size_t>(player - 1)]) {
            // Rows start at player 1, hence the offset by one. For player 3 the team after 2 is 4,
            // because 3 is the player's own; the last opponent, 6 or for player 6 team 5, has no
            // entry as a current team.
            EXPECT_EQ(ResultScene::getTeam2(current, player), next) << "player " << player << ", after " << current;
        }
    }
}

TEST_F(ResultTest, AWinLeadsThroughLoadingToTheNextOpponentsIntro) {
    // Team 3 has beaten team 2 in match 2. The next number, 3, is the player's own team, so the
    // opponent becomes 4 and the match number 3.
    openResult({30, 10, 2, 20, 0, 3, 2});
    tapNode(result()->actionItem());
    EXPECT_EQ(sounds(), std::vector<std::string>{kButtonSound});
    EXPECT_EQ(stored(keys::kGameTovikcoins), 0);
    EXPECT_EQ(stored(keys::kGamePlayed), 3);
    // A win and a quit both pass through the loading scene. Here the flag is false and the route
    // ends at the next intro; after a quit it stays true and the route ends at the main menu.
    EXPECT_FALSE(store().getBool(keys::kFromGame));
    EXPECT_EQ(stored(keys::kComputerSelect), 4);
    EXPECT_EQ(stored(keys::kTovikCoins), 20);
    // The loading scene is in at once, without a transition.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"hideAds", "playVideoAd", "showIntersitial"}));
    // Two frames leave no room for the cover's fade, so this also shows that the win does not take
    // the quit button's way out.
    ASSERT_TRUE(waitForScene(scenes::kLoadingScene, 2 * kFrame));
    ASSERT_TRUE(waitForScene(scenes::kVersusScene, 11));
    EXPECT_EQ(stored(keys::kComputerSelect), 4);
    EXPECT_EQ(stored(keys::kPlayerSelect), 3);
}

TEST_F(ResultTest, AWinWithAStoredPlayerTeamThatIsNoTeamStillLeadsOn) {
    // A damaged store: the next opponent follows the same rule, and the game goes on.
    openResult({30, 10, 2, 20, 0, 9, 2});
    tapNode(result()->actionItem());
    // Team 9 matches no opponent, so nothing is skipped and 2 is followed by 3.
    EXPECT_EQ(stored(keys::kComputerSelect), 3);
    EXPECT_TRUE(waitForScene(scenes::kLoadingScene, 2 * kFrame));
}

TEST_F(ResultTest, AWonLastMatchOffersOnlyTheWayBackToTheMenu) {
    // The fifth match has no next opponent: started from stored values that say it was won
    // here, the screen offers quitting only.
    openResult({30, 10, 5, 20, 0, 1, 6});
    EXPECT_EQ(result()->outcome(), ResultScene::Outcome::Win);
    // The item is null, not merely hidden, so callers have to check it before use after a won last
    // match.
    EXPECT_EQ(result()->actionItem(), nullptr);
    EXPECT_EQ(findByFrame(assets::kNextTeamButton), nullptr);
    ASSERT_NE(result()->quitItem(), nullptr);
    // With one button left the menu still rests at its usual height.
    EXPECT_NEAR(result()->quitItem()->parent()->position().y, 130, 1e-6);
    tapNode(result()->quitItem());
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 7));
    // The opponent stays 6: no seventh team may be written to the store.
    EXPECT_EQ(stored(keys::kComputerSelect), 6);
}

TEST_F(ResultTest, ADrawReplaysTheSameMatchThroughACrossFade) {
    openResult({15, 15, 4, 10, 100, 1, 5});
    tapNode(result()->actionItem());
    EXPECT_EQ(stored(keys::kGameTovikcoins), 0);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"hideAds", "playVideoAd"}));
    // The new scene is entered at the start of the cross-fade, so the wait is kept short to catch
    // the transition while its 0.3 s are still running.
    ASSERT_TRUE(waitForScene(scenes::kVersusScene, 2 * kFrame));
    const platform::Director::TransitionState* fade = director().activeTransition();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->transition.kind, platform::Transition::Kind::CrossFade);
    EXPECT_NEAR(fade->transition.duration, 0.3, 1e-9);
    // Match and opponent are unchanged, which makes this a replay; the 10 coins earned are kept,
    // giving 110.
    EXPECT_EQ(stored(keys::kGamePlayed), 4);
    EXPECT_EQ(stored(keys::kComputerSelect), 5);
    EXPECT_EQ(stored(keys::kTovikCoins), 110);
}

TEST_F(ResultTest, ALostThirdMatchCostsThreeHundredToContinue) {
    // The balance is exactly the price once the match's 40 coins are in.
    openResult({10, 20, 3, 40, 260, 2, 4});
    // The price is 100 times the match number, so the third match costs 300, exactly the 260 and
    // 40 now in the balance.
    EXPECT_EQ(result()->continuePrice(), 300);
    tapNode(result()->actionItem());
    ASSERT_TRUE(messageBoxOpen());
    EXPECT_EQ(openMessageBox().title, "Continue Play");
    EXPECT_EQ(openMessageBox().text, "Continue the game for 300 tovikcoins?");
    // The amount is stored when the offer is made, before anything is paid.
    EXPECT_EQ(stored(keys::kTovikAmount), 300);
    // Opening the box neither leaves the scene nor takes coins; only the confirmation does.
    EXPECT_EQ(sceneName(), ResultScene::kClassName);

    confirm();
    // A balance equal to the price is enough and ends at 0, not below.
    EXPECT_EQ(stored(keys::kTovikCoins), 0);
    EXPECT_EQ(stored(keys::kGameTovikcoins), 0);
    ASSERT_TRUE(waitForScene(scenes::kVersusScene, 2 * kFrame));
    const platform::Director::TransitionState* fade = director().activeTransition();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->transition.kind, platform::Transition::Kind::FadeThroughColor);
    EXPECT_EQ(fade->transition.color, platform::Color3B::white());
    EXPECT_NEAR(fade->transition.duration, 0.5, 1e-9);
    EXPECT_EQ(stored(keys::kGamePlayed), 3);
    EXPECT_EQ(stored(keys::kComputerSelect), 4);
    EXPECT_EQ(count(hostCalls(), "hideAds"), 1);
    // Unlike the free rematch after a draw, a paid continue plays no video ad.
    EXPECT_EQ(count(hostCalls(), "playVideoAd"), 0);
    wait(1);
    EXPECT_EQ(sceneEntries(scenes::kVersusScene), 1);
    // The payment uses up the offer, so a second confirmation has nothing left to act on.
    EXPECT_FALSE(hostbridge::isContinueOffered());
}

TEST_F(ResultTest, ABalanceShortOfThePriceIsToldAndTakesNothing) {
    openResult({10, 20, 3, 40, 259});  // 299 once the match's coins are in
    tapNode(result()->actionItem());
    // One coin short, 299 against 300, so the host is not asked and a notice appears instead.
    EXPECT_FALSE(messageBoxOpen());
    ASSERT_NE(result()->noticeLabel(), nullptr);
    EXPECT_EQ(textOf(result()->noticeLabel()), ResultScene::kNotEnoughCoins);
    EXPECT_TRUE(result()->noticeLabel()->isVisible());
    EXPECT_EQ(sounds(), std::vector<std::string>{kButtonSound});

    // A confirmation the host sends anyway finds nothing to pay for.
    hostConfirm(hostbridge::kContinuePlayTitle);
    wait(2);
    EXPECT_EQ(stored(keys::kTovikCoins), 299);
    // The match's coins are cleared on the way out, and the player has not left, so the 40 are
    // still there.
    EXPECT_EQ(stored(keys::kGameTovikcoins), 40);
    EXPECT_EQ(sceneName(), ResultScene::kClassName);
    EXPECT_FALSE(result()->isLeaving());
    // The label is kept and only hidden, so it can still be read after the notice has gone.
    EXPECT_FALSE(result()->noticeLabel()->isVisible());  // the notice goes again

    // The buttons still work.
    tapNode(result()->quitItem());
    EXPECT_TRUE(waitForScene(scenes::kLoadingScene, 1));
}

TEST_F(ResultTest, AContinueConfirmationWithNoOfferOpenChangesNothing) {
    // Before any offer, and after the quit button closed the one that was open.
    openResult({10, 20, 2, 0, 1000});
    hostConfirm(hostbridge::kContinuePlayTitle);
    step(2);
    // The balance of 1000 would easily cover the 200 for match 2, so it is the absence of an
    // offer, not of coins, that blocks the payment.
    EXPECT_EQ(stored(keys::kTovikCoins), 1000);
    EXPECT_EQ(sceneName(), ResultScene::kClassName);
    EXPECT_FALSE(result()->isLeaving());

    tapNode(result()->actionItem());
    ASSERT_TRUE(messageBoxOpen());
    decline();
    tapNode(result()->quitItem());
    hostConfirm(hostbridge::kContinuePlayTitle);
    ASSERT_TRUE(waitForScene(scenes::kLoadingScene, 1));
    // Gives a late continue time to show itself before the balance and scene entries are checked.
    wait(1);
    EXPECT_EQ(stored(keys::kTovikCoins), 1000);
    EXPECT_EQ(sceneEntries(scenes::kVersusScene), 0);
    EXPECT_EQ(sceneEntries(scenes::kLoadingScene), 1);
}

TEST_F(ResultTest, AnOfferOfAResultSceneThatIsGoneCannotBePaidFor) {
    openResult({10, 20, 2, 0, 1000});
    tapNode(result()->actionItem());
    ASSERT_TRUE(hostbridge::isContinueOffered());
    decline();
    tapNode(result()->quitItem());
    ASSERT_TRUE(waitForScene(scenes::kLoadingScene, 1));
    // The offer is held by the host bridge and not by the scene, so it has to be withdrawn when
    // the scene goes.
    EXPECT_FALSE(hostbridge::isContinueOffered());
}

TEST_F(ResultTest, QuittingFadesACoverInOnceAndLeavesForTheMenu) {
    openResult({10, 20, 2, 30, 0});
    // Taken before the taps, so the measured time includes the frames they use; the tolerance of
    // three frames allows for that.
    const double pressed = time();
    // Three taps, then the action button in the same moment: one way out.
    for (int i = 0; i < 3; ++i) tapNode(result()->quitItem());
    // The first quit tap has already claimed the exit, so the continue offer must not open over
    // the fading cover.
    tapNode(result()->actionItem());
    EXPECT_EQ(sounds(), std::vector<std::string>{kButtonSound});
    EXPECT_FALSE(messageBoxOpen());
    EXPECT_EQ(findAllByFrame(AfterMatchLayer::kCoverPicture).size(), 1u);
    EXPECT_EQ(result()->cover()->zOrder(), AfterMatchLayer::kCoverZ);

    ASSERT_TRUE(waitForScene(scenes::kLoadingScene, 1));
    EXPECT_NEAR(time() - pressed, AfterMatchLayer::kCoverFadeSeconds, 3 * kFrame);
    // The flag must still be set here, since the route that follows ends at the main menu.
    EXPECT_TRUE(store().getBool(keys::kFromGame));
    EXPECT_EQ(stored(keys::kGamePlayed), 2);  // the menu puts it back to 1
    // The last three calls are the same as those of a win leaving through the loading scene; the
    // pair before them is the quit's own.
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{"hideAds", "playVideoAd", "hideAds", "playVideoAd", "showIntersitial"}));
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 6));
    wait(0.5);
    EXPECT_EQ(sceneEntries(scenes::kLoadingScene), 1);
    EXPECT_EQ(stored(keys::kGamePlayed), 1);
    EXPECT_EQ(stored(keys::kTovikCoins), 30);
}

TEST_F(ResultTest, AContinueJustBeforeTheMenuMusicKeepsTheMatchMusic) {
    // Lost: the menu music is due at 3.8 s; the continue's fade is still running then.
    openResult({0, 10, 1, 0, 500}, 3.5);
    tapNode(result()->actionItem());
    confirm();
    ASSERT_TRUE(waitForScene(scenes::kVersusScene, 2 * kFrame));
    wait(1);
    // The continue's 0.5 s fade starts at about 3.5 s and ends near 4 s, so the music due at 3.8 s
    // falls inside it. It must be cancelled on leaving, or it would replace the match's music.
    EXPECT_EQ(musicTime(AfterMatchLayer::kMenuMusic), -1);
    EXPECT_EQ(music().back().file, assets::kGameMusic);
}

TEST_F(ResultTest, TheBackKeyDoesNothingAndTheAtlasGoesWithTheScene) {
    openResult({10, 10, 1, 0, 0});
    // The cache belongs to the director and outlives the scene, so the same reference can be asked
    // again after the change.
    platform::FrameCache& frames = director().frameCache();
    EXPECT_NE(frames.spriteFrameByName(assets::kResultRing), nullptr);
    EXPECT_EQ(frames.spriteFrameByName(assets::kPlayButton), nullptr);  // the menu atlas is out
    back();
    wait(1);
    EXPECT_EQ(sceneName(), ResultScene::kClassName);
    EXPECT_TRUE(sounds().empty());
    tapNode(result()->quitItem());
    ASSERT_TRUE(waitForScene(scenes::kLoadingScene, 1));
    // The ring's frame was found while the scene was up; finding nothing now shows that the
    // scene's atlas was removed with it.
    EXPECT_EQ(frames.spriteFrameByName(assets::kResultRing), nullptr);
}

TEST_F(ResultTest, TheBalanceStopsAtTheEndsOfItsRangeInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const struct {
        // The sum must be formed without 32-bit overflow and then held within the range: kMax - 5
        // plus 10 gives kMax, while kMin plus kMax is in range and gives exactly -1.
        int32_t balance, coins, credited;
    } cases[] = {
        {100, 40, 140},          {kMax, 1, kMax},  {kMax - 5, 10, kMax}, {kMax, kMax, kMax},
        {kMax, -1, kMax - 1},    {kMin, -1, kMin}, {-5, kMin, kMin},     {kMin, kMax, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.coins));
        relaunch();
        openResult({20, 10, 1, c.coins, c.balance});
        EXPECT_EQ(stored(keys::kTovikCoins), c.credited);
        // The label shows the coins as stored, even when the balance could not take them all or
        // the number is negative.
        EXPECT_EQ(textOf(result()->coinsLabel()), "tovikcoins: " + std::to_string(c.coins));
    }
}

TEST_F(ResultTest, AStoredMatchNumberOutsideTheTournamentCountsAsItsNearestMatch) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const struct {
        // The number is first brought into 1 to 5, then used: 0 counts as match 1, with a price of
        // 100 and match 2 next, while 6 counts as match 5, with a price of 500 and no match next.
        int32_t stored, price, next;  // the loss's continue price; the match after a win (0: none)
    } cases[] = {{kMin, 100, 2}, {-1, 100, 2}, {0, 100, 2}, {1, 100, 2},
                 {5, 500, 0},    {6, 500, 0},  {kMax, 500, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        relaunch();
        openResult({10, 20, c.stored, 0, 1000});
        EXPECT_EQ(result()->continuePrice(), c.price);
        tapNode(result()->actionItem());
        EXPECT_EQ(openMessageBox().text, "Continue the game for " + std::to_string(c.price) + " tovikcoins?");
        EXPECT_EQ(stored(keys::kTovikAmount), c.price);

        // The same stored number is tried a second time as a win, from a fresh start because the
        // loss has left an offer open.
        relaunch();
        openResult({20, 10, c.stored, 0, 0});
        if (c.next == 0) {
            EXPECT_EQ(result()->actionItem(), nullptr);  // the last match has no next opponent
            continue;
        }
        tapNode(result()->actionItem());
        // The next match is counted from the corrected number, so the lowest 32-bit value leads to
        // 2 and not to itself plus one.
        EXPECT_EQ(stored(keys::kGamePlayed), c.next);
    }
}

TEST_F(ResultTest, TheShortBalanceNoticeStandsOutFromTheScreenBehindIt) {
    // Contrast is measured on drawn pixels, so the option is set before the relaunch that starts
    // the game anew.
    options_.video = true;
    relaunch();
    openResult({10, 20, 3, 40, 259});
    tapNode(result()->actionItem());
    const auto texts = test::screen::shownTexts(game());
    // The notice is picked out by its label pointer, and the assertion below stops the test before
    // a missing one is dereferenced.
    const auto notice = std::find_if(texts.begin(), texts.end(),
                                     [&](const auto& t) { return t.label == result()->noticeLabel(); });
    ASSERT_NE(notice, texts.end());
    const test::screen::Frame behind = test::screen::drawBehindTexts(game(), texts);
    EXPECT_GE(test::screen::contrastBehind(*notice, behind), test::screen::kLeastContrast);
    EXPECT_TRUE(test::screen::onScreen(notice->box));
}

}  // namespace
}  // namespace lantag
