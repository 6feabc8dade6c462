// The road into a match: the loading scene's atlas swap both ways, and the versus intro's
// coin toss, which stores the first role and a fresh clock and starts that half.

#include <gtest/gtest.h>

#include <string>

#include "frontend/LoadingScene.h"
#include "frontend/VersusScene.h"
#include "platform/audio/Audio.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "match/MatchScene.h"
#include "runner/RunnerScene.h"
#include "shell/StoredState.h"
#include "tagger/TaggerScene.h"
#include "tests/support/GameFixture.h"

namespace lantag {
namespace {

using platform::Node;
using platform::Sprite;

// Team 4 has two atlases, so seven entries cover six teams. The return to the menu checks that
// none of them stays loaded.
const char* const kTeamAtlases[] = {assets::kTeam1Atlas, assets::kTeam2Atlas, assets::kTeam3Atlas, assets::kTeam4aAtlas,
                                    assets::kTeam4bAtlas, assets::kTeam5Atlas, assets::kTeam6Atlas};

class LoadingTest : public test::GameFixture {
protected:
    // Prepares the store, cache and music as an earlier scene would leave them, then enters. The
    // stored fromGame flag picks the direction: false leads to the versus intro, true back to the
    // main menu.
    void enterLoading(int player, int computer, bool fromGame) {
        setStored(keys::kPlayerSelect, player);
        setStored(keys::kComputerSelect, computer);
        setStoredBool(keys::kFromGame, fromGame);
        setStoredBool(keys::kBGMusic, true);
        // What the menus or a match leave in the cache.
        loadAtlases({assets::kMenuAtlas, assets::kResultAtlas, assets::kTeam6Atlas, assets::kGameUiAtlas});
        director().audio().playBackgroundMusic(assets::kMenuMusic, true);
        // Has to come after the music is started and before the scene runs, so that the recorded
        // calls are the loading scene's own.
        clearEvents();
        runScene(LoadingScene::scene());
        entered_ = time();
    }
    /// Seconds from the loading scene's entry to the entry of `next`.
    double secondsUntil(const std::string& next) {
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. After a timeout the time spent waiting is still returned.
        EXPECT_TRUE(waitForScene(next, 15)) << next;
        return time() - entered_;
    }
    bool loaded(const std::string& atlas) { return director().frameCache().isLoaded(atlas); }

    double entered_ = 0;
};

TEST_F(LoadingTest, TowardsAMatchItLoadsBothTeamsAndTheMatchAtlasesIn10_5Seconds) {
    enterLoading(1, 4, false);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showIntersitial"});
    // Checked before any time passes: the old atlases go and the music stops on entry, not as the
    // new atlases come in.
    EXPECT_FALSE(loaded(assets::kMenuAtlas));  // everything goes out at once
    EXPECT_FALSE(director().audio().isBackgroundMusicPlaying());

    // Half-way (after load0 to load3) the opponent's second atlas is not there yet.
    wait(1.5 * 4 + 0.1);
    // This is 6.1 s in, just after the fourth step of 1.5 s. Team 4's first atlas is there and its
    // second is still to come, so loading really is spread over time.
    EXPECT_TRUE(loaded(assets::kTeam1Atlas));
    EXPECT_TRUE(loaded(assets::kTeam4aAtlas));
    EXPECT_FALSE(loaded(assets::kTeam4bAtlas));
    EXPECT_EQ(sceneName(), scenes::kLoadingScene);

    const double seconds = secondsUntil(scenes::kVersusScene);
    // Two frames of tolerance at 60 a second, for the rounding of timed steps to whole frames.
    EXPECT_NEAR(seconds, 10.5, 2.0 / 60);
    for (const char* atlas : {assets::kTeam1Atlas, assets::kTeam4aAtlas, assets::kTeam4bAtlas, assets::kTapperAtlas, assets::kVersusAtlas})
        EXPECT_TRUE(loaded(atlas)) << atlas;
    // Team 6 was put in the cache beforehand and takes no part in this match, so its absence shows
    // that leftovers are dropped.
    for (const char* atlas : {assets::kTeam2Atlas, assets::kTeam6Atlas, assets::kMenuAtlas, assets::kResultAtlas})
        EXPECT_FALSE(loaded(atlas)) << atlas;
    EXPECT_FALSE(store().getBool(keys::kBGMusic));
    // The flag is now set, so the next pass through the loading scene leads back to the menu. That
    // return clears it again.
    EXPECT_TRUE(store().getBool(keys::kFromGame));
    // The menu music stopped at entry and nothing played until the versus intro's own track.
    const auto calls = music();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().call, "stop");
    // The versus intro may already have started its track when the wait ends, so a play call is
    // allowed but has to be that track.
    for (const auto& call : calls) {
        if (call.call == "play") {
            EXPECT_EQ(call.file, assets::kGameMusic);
        }
    }
}

// Team 4 on the player's side, where the first test had it as the opponent: the second atlas has
// to load for either side.
TEST_F(LoadingTest, ThePlayersOwnTeamFourLoadsBothItsAtlases) {
    enterLoading(4, 1, false);
    secondsUntil(scenes::kVersusScene);
    for (const char* atlas : {assets::kTeam4aAtlas, assets::kTeam4bAtlas, assets::kTeam1Atlas}) EXPECT_TRUE(loaded(atlas)) << atlas;
}

TEST_F(LoadingTest, FromAMatchItLoadsTheMenuAtlasAndReturnsIn5_25Seconds) {
    enterLoading(4, 2, true);
    const double seconds = secondsUntil(scenes::kMainMenu);
    EXPECT_NEAR(seconds, 5.25, 2.0 / 60);
    EXPECT_TRUE(loaded(assets::kMenuAtlas));
    // Covers both teams of the match just played, 4 and 2, as well as the team 6 atlas left by the
    // setup.
    for (const char* atlas : kTeamAtlases) EXPECT_FALSE(loaded(atlas)) << atlas;
    EXPECT_FALSE(loaded(assets::kTapperAtlas));
    EXPECT_FALSE(loaded(assets::kVersusAtlas));
    EXPECT_FALSE(store().getBool(keys::kBGMusic));
    EXPECT_FALSE(store().getBool(keys::kFromGame));
}

TEST_F(LoadingTest, ShowsASpinnerAndAnOutlinedLabelAndIgnoresTheBackKey) {
    enterLoading(1, 2, false);
    Node* spinner = findByFrame(assets::kCirclePicture);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->position(), (platform::Vec2{163, 245}));
    EXPECT_DOUBLE_EQ(spinner->scaleX(), 0.6);
    auto* label = dynamic_cast<platform::Label*>(findByText("Loading"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color(), (platform::Color3B{61, 1, 238}));
    // Four child nodes make up the outline around the text.
    EXPECT_EQ(label->children().size(), 4u);  // the outline
    step(1);
    // Read after one step, so both readings are of a spinner already turning. It makes half a turn
    // a second.
    const double before = spinner->rotation();
    wait(1);
    EXPECT_NEAR(spinner->rotation() - before, 180, 1e-6);
    EXPECT_EQ(spinner->opacity(), 255);
    back();
    wait(1);
    EXPECT_EQ(sceneName(), scenes::kLoadingScene);
}

class VersusTest : public test::GameFixture {
protected:
    // Enters the intro directly. The atlases loaded here take the place of what the main menu and
    // the loading scene would have left in the cache, and events are cleared just before entry so
    // that only the intro's own are seen.
    VersusScene* enterVersus(int player = 1, int computer = 3) {
        setStored(keys::kPlayerSelect, player);
        setStored(keys::kComputerSelect, computer);
        loadAtlases({assets::kGameUiAtlas, assets::kTapperAtlas, assets::kVersusAtlas});
        clearEvents();
        runScene(VersusScene::scene());
        return layer<VersusScene>();
    }
};

TEST_F(VersusTest, EveryEntryResetsTheClockAndTheScores) {
    // What a lost match and a continuation leave behind.
    setStored(keys::kMin, 0);
    setStored(keys::kSec, 12);
    setStored(keys::kPlayerScore, 30);
    setStored(keys::kComputerScore, 70);
    setStoredBool(keys::kCTap, true);
    enterVersus();
    // A fresh clock is stored as 1 and 60, not as 2 and 0.
    EXPECT_EQ(store().getInt(keys::kMin), 1);
    EXPECT_EQ(store().getInt(keys::kSec), 60);
    EXPECT_EQ(store().getInt(keys::kPlayerScore), 0);
    EXPECT_EQ(store().getInt(keys::kComputerScore), 0);
    EXPECT_FALSE(store().getBool(keys::kCTap));
    // The reset has to be flushed to the store as well as set.
    EXPECT_GE(flushCount(), 1);
    const auto calls = music();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].call, "stop");
    EXPECT_EQ(calls[1].call, "play");
    EXPECT_EQ(calls[1].file, assets::kGameMusic);
    EXPECT_TRUE(calls[1].loop);
}

TEST_F(VersusTest, ThePortraitsFaceEachOtherWithTheTeamsNames) {
    enterVersus(2, 5);
    auto* court = static_cast<Sprite*>(findByFrame("game_bg5.png"));
    ASSERT_NE(court, nullptr);
    // Gives the portraits time to arrive before their resting places are compared.
    wait(2.0);
    Node* player = findByFrame("team2_vs1.png");
    Node* computer = findByFrame("team5_vs2.png");
    ASSERT_TRUE(player && computer);
    EXPECT_EQ(player->position(), (platform::Vec2{140, 430}));
    EXPECT_EQ(computer->position(), (platform::Vec2{180, 70}));
    EXPECT_NE(findByText("Team Sagabal"), nullptr);
    EXPECT_NE(findByText("Team Veegees"), nullptr);
    // The name is a child of its portrait, so it moves along with it.
    EXPECT_EQ(findByText("Team Sagabal")->parent(), player);
    EXPECT_EQ(findByText("Team Sagabal")->children().size(), 4u);
}

TEST_F(VersusTest, OpponentsOneAndTwoShareTheirCourt) {
    // Opponent 1 plays on game_bg2.png, whereas opponent 5 in the test above has the court with
    // its own number.
    enterVersus(3, 1);
    EXPECT_NE(findByFrame("game_bg2.png"), nullptr);
}

TEST_F(VersusTest, TheCoinFlips21TimesAndTheFinalFaceDecidesTheFirstHalf) {
    VersusScene* versus = enterVersus();
    // Late enough for the coin to be showing and before the first flip at about 5 s, so the face
    // read here is the starting one.
    wait(3.6);
    Node* coin = findByFrame("coin1.png");
    if (!coin) coin = findByFrame("coin2.png");
    ASSERT_NE(coin, nullptr);
    // Read now, while the versus scene is still up, because the pointer is of no use once the next
    // scene replaces it.
    const int firstFace = versus->face();
    EXPECT_NE(findByFrame(firstFace == 1 ? "coin1.png" : "coin2.png"), nullptr);

    ASSERT_TRUE(stepUntil([&] { return sceneName() != scenes::kVersusScene; }, 10));
    std::vector<double> flips;
    // Each flip plays this sound, so the times of the sound events are the times of the flips.
    for (const auto& e : events("sound"))
        if (e.text("file") == assets::sounds::kVersus3) flips.push_back(e.t);
    ASSERT_EQ(flips.size(), 21u);
    EXPECT_NEAR(flips.front(), 5.0, 3.0 / 60);
    // Gaps of 0.02 s to 0.21 s, each at least as long as the one before.
    EXPECT_NEAR(flips.back() - flips.front(), 2.3, 21.0 / 60);
    // Starts at 2 because two gaps need three flips. The small allowance is for rounding when
    // times are subtracted.
    for (std::size_t i = 2; i < flips.size(); ++i)
        EXPECT_GE(flips[i] - flips[i - 1], flips[i - 1] - flips[i - 2] - 1e-9) << i;

    // The last flip leaves the face opposite to the first; the stored role follows it.
    const int finalFace = firstFace == 1 ? 2 : 1;
    const std::string role = store().getString(keys::kPlayerRole);
    EXPECT_EQ(role, finalFace == 1 ? "Tagger" : "Runner");
    EXPECT_EQ(sceneName(), finalFace == 1 ? scenes::kTaggerScene : scenes::kRunnerScene);
    // About 9.6 s, each of the chain's links (the flips included) adding up to a frame.
    EXPECT_NEAR(time(), 9.6, 0.35);
}

TEST_F(VersusTest, ThePlayerStartsAsRunnerAboutHalfTheTime) {
    int runnerStarts = 0;
    const int seeds = 60;
    for (int seed = 1; seed <= seeds; ++seed) {
        // The seed is set before relaunching so that the new game starts from it. Seeds 1 to 60
        // are fixed, so the count is the same on each run and the test does not fail by chance.
        options_.seed = static_cast<uint64_t>(seed);
        relaunch();
        enterVersus();
        ASSERT_TRUE(stepUntil([&] { return sceneName() != scenes::kVersusScene; }, 12));
        const bool runs = sceneName() == scenes::kRunnerScene;
        // The stored role and the scene entered have to agree for each seed, whatever the toss
        // gave.
        EXPECT_EQ(runs, store().getString(keys::kPlayerRole) == "Runner");
        runnerStarts += runs ? 1 : 0;
    }
    // Binomial(60, 1/2): within about three standard deviations of 30.
    EXPECT_GE(runnerStarts, 18);
    EXPECT_LE(runnerStarts, 42);
    EXPECT_GT(runnerStarts, 0);
    EXPECT_LT(runnerStarts, seeds);
}

class RoadIntoTheMatchTest : public test::GameFixture {};

TEST_F(RoadIntoTheMatchTest, FromTeamSelectionToTheFirstHalfWaitingForItsTap) {
    // The main menu puts the match's interface atlas in the cache on its first showing.
    launch();
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 40));
    wait(3);
    tap(160, 184);  // play
    ASSERT_TRUE(waitForScene(scenes::kSelectionScene, 5));
    wait(3);
    tap(160, 290);  // team 1's card
    ASSERT_TRUE(waitForScene(scenes::kLoadingScene, 3));
    // The toss may lead to either half. 25 s leaves room for about 10.5 s of loading and 9.6 s of
    // versus intro.
    ASSERT_TRUE(stepUntil([&] { return sceneName() == scenes::kRunnerScene || sceneName() == scenes::kTaggerScene; }, 25));
    wait(1);
    // Both halves are reached through the MatchScene type, so the checks below need not know which
    // one the toss chose.
    auto* match = layer<MatchScene>();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->match().playerTeam, 1);
    EXPECT_EQ(match->match().computerTeam, 2);
    // A second after entry the match still has not started and its go button is there: it waits
    // for the player's tap.
    EXPECT_FALSE(match->match().started);
    EXPECT_NE(match->panels.goButton, nullptr);
    EXPECT_EQ(store().getString(keys::kPlayerRole), match->playerRuns() ? "Runner" : "Tagger");
    // Compared with an empty list, not just counted, so that a failure prints the warnings
    // gathered along the way.
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lantag
