// The trophy screen after a won tournament: the last match's coins credited at once, its
// timeline, the champion's name sized by its length, and a tap anywhere, at any time, back to
// the main menu through the loading scene, once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/director/Director.h"
#include "platform/input/TouchDispatcher.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "results/FinalResultScene.h"
#include "shell/StoredState.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScreenCheck.h"

namespace lantag {
namespace {

using platform::Node;

// Runs the trophy scene inside a launched game and compares what it leaves in the store, on its
// labels and in the recorded sound, music and scene events. A test may first write a high score;
// openTrophy then seeds the match's values and starts the scene, and wait and tap move the game on
// before the next look. Credited coins and the high score are read before any wait, because they
// must be right on entry, while resting positions and sounds are read after it. Times are compared
// within a few kFrame, since an action can land only on a frame.
constexpr double kFrame = 1.0 / 60.0;

class FinalResultTest : public test::GameFixture {
protected:
    /// Starts the trophy screen as the fifth match won would lead to it.
    void openTrophy(int team = 1, int score = 60, int coins = 25, int balance = 500) {
        launchScene(FinalResultScene::kClassName, [&] {
            setStored(keys::kPlayerSelect, team);
            // The opponent is the last team that is not the player's: 6, or 5 when the player's
            // own team is 6.
            setStored(keys::kComputerSelect, team == 6 ? 5 : 6);
            setStored(keys::kGamePlayed, 5);
            setStored(keys::kPlayerScore, score);
            // One point behind is the narrowest win: a score of 60 is stored against 59.
            setStored(keys::kComputerScore, score - 1);
            setStored(keys::kGameTovikcoins, coins);
            setStored(keys::kTovikCoins, balance);
            setStoredBool(keys::kFromGame, true);  // since the start of the match
            clearEvents();
        });
        // A fatal assertion has to sit in a function returning void, so the helper hands nothing
        // back and tests fetch the layer through trophy().
        ASSERT_EQ(sceneName(), FinalResultScene::kClassName);
    }
    FinalResultScene* trophy() const { return layer<FinalResultScene>(); }
    int stored(IntKey key) { return stored::read(store(), key); }
    // The time of the earliest event whose field has this value, or -1 when there is none, which
    // fails a comparison with a time of 0 or later.
    double firstTime(const std::string& event, const std::string& field, const std::string& value) const {
        for (const auto& e : events(event)) {
            if (e.text(field) == value) return e.t;
        }
        return -1;
    }
};

TEST_F(FinalResultTest, TheLastMatchsCoinsAreInTheBalanceAtOnce) {
    // Written before openTrophy, which does not touch the high score, so the scene finds 40 there
    // and must raise it to 61.
    setStored(keys::kHighScore, 40);
    openTrophy(1, 61, 25, 500);
    EXPECT_EQ(stored(keys::kTovikCoins), 525);
    EXPECT_EQ(stored(keys::kHighScore), 61);
    EXPECT_EQ(textOf(trophy()->scoreLabel()), "score: 61");
    EXPECT_EQ(textOf(trophy()->coinsLabel()), "tovikcoins: 25");
    EXPECT_EQ(textOf(trophy()->nameLabel()), "Team Pata");
    EXPECT_NE(findByFrame("team1_cbg.png"), nullptr);
    wait(4);
    // A second credit somewhere in the timeline would show here as 550.
    EXPECT_EQ(stored(keys::kTovikCoins), 525);
}

TEST_F(FinalResultTest, ABalanceAtTheTopOfItsRangeStaysThere) {
    // The balance starts 10 below the largest 32-bit value, so adding 25 would overflow by 15. The
    // label must still show the 25 earned, not the 10 that fitted.
    openTrophy(1, 61, 25, std::numeric_limits<int32_t>::max() - 10);
    EXPECT_EQ(stored(keys::kTovikCoins), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(textOf(trophy()->coinsLabel()), "tovikcoins: 25");
}

TEST_F(FinalResultTest, AHighScoreAboveTheScoreStays) {
    setStored(keys::kHighScore, 90);
    openTrophy(2, 61);
    EXPECT_EQ(stored(keys::kHighScore), 90);
}

TEST_F(FinalResultTest, ShorterNamesShowLarger) {
    const struct {
        int team;
        int size;
    } cases[] = {{1, 47}, {2, 38}, {3, 36}, {4, 41}, {5, 38}, {6, 34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.team);
        // The size follows from the name alone: "Team Pata" with its 9 characters gets 47, "Team
        // Ecto-Ones" with 14 gets 34.
        EXPECT_EQ(FinalResultScene::nameFontSize(FinalResultScene::getName(c.team)), c.size);
    }
    // 0 and 7 are the nearest numbers outside teams 1 to 6, and both must give an empty name
    // instead of reading past the table.
    EXPECT_EQ(FinalResultScene::getName(0), "");
    EXPECT_EQ(FinalResultScene::getName(7), "");

    openTrophy(6);
    const auto* name = static_cast<platform::Label*>(trophy()->nameLabel());
    EXPECT_EQ(name->getString(), "Team Ecto-Ones");
    EXPECT_EQ(name->fontSize(), 34);
    EXPECT_EQ(name->dimensions().width, 300);
    // The label's box is as high as its font size, which leaves room for one line.
    EXPECT_EQ(name->dimensions().height, 34);
    EXPECT_EQ(name->children().size(), 4u);  // outlined

    // Every team's champions exist as pictures.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.team);
        relaunch();
        openTrophy(c.team);
        wait(3.5);
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(warnings().empty()) << warnings().front();
    }
}

TEST_F(FinalResultTest, ATeamNumberOutsideTheTableShowsNoName) {
    openTrophy(0);
    EXPECT_EQ(textOf(trophy()->nameLabel()), "");
    wait(3.5);
    EXPECT_EQ(sceneName(), FinalResultScene::kClassName);
}

TEST_F(FinalResultTest, TheTimelineBringsEverythingInByAboutThreeAndAQuarterSeconds) {
    openTrophy(3);
    // The name starts at scale 0 and has to reach 1 by the end of the timeline.
    EXPECT_EQ(trophy()->nameLabel()->scaleX(), 0);
    wait(3.3);
    EXPECT_NEAR(findByFrame(assets::kTrophyTitle)->position().y, 455, 1e-6);
    EXPECT_NEAR(findByFrame(assets::kTrophyFooter)->position().y, 65, 1e-6);
    EXPECT_NEAR(findByFrame(assets::kTrophy)->scaleX(), 1, 1e-6);
    EXPECT_EQ(findByFrame("team3_cbg.png")->opacity(), 255);
    EXPECT_NEAR(trophy()->nameLabel()->scaleX(), 1, 1e-6);
    EXPECT_NEAR(trophy()->scoreLabel()->position().x, 80, 1e-6);
    EXPECT_NEAR(trophy()->coinsLabel()->position().x, 240, 1e-6);
    EXPECT_NEAR(trophy()->tapLabel()->position().y, 15, 1e-6);
    EXPECT_EQ(trophy()->tapLabel()->children().size(), 4u);
    EXPECT_EQ(trophy()->tapLabel()->children().front()->color(), stroke::kBlack);
    EXPECT_EQ(trophy()->scoreLabel()->children().front()->color(), stroke::kCyan);

    // Half a frame of tolerance ties the jingle to the very start, while the later cues get two
    // frames because their delays are rounded to frames.
    EXPECT_NEAR(firstTime("music", "file", AfterMatchLayer::kWinJingle), 0, kFrame / 2);
    EXPECT_NEAR(firstTime("music", "file", AfterMatchLayer::kMenuMusic), 3, 2 * kFrame);
    EXPECT_TRUE(store().getBool(keys::kBGMusic));
    // Five things share this sound, and the earliest of them is the name, so the first match gives
    // the name's cue.
    EXPECT_NEAR(firstTime("sound", "file", assets::sounds::kUi1), 1.25, 2 * kFrame);  // the name
    EXPECT_EQ(count(sounds(), assets::sounds::kUi1), 5);  // name, score, coins, tap label, trophy
    EXPECT_EQ(count(sounds(), assets::sounds::kUi2), 4);  // title, footer, champions, tap label
}

TEST_F(FinalResultTest, TheSparkleCyclesThroughItsThreeFrames) {
    openTrophy();
    // The sprite is looked up by its first picture, so this must happen before the cycle moves on;
    // the pointer then stays good whichever picture is shown.
    auto* sparkle = static_cast<platform::Sprite*>(findByFrame("c1.png"));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->opacity(), 0);
    std::vector<std::string> seen;
    wait(0.075);  // halfway through the first frame of the cycle
    // Each picture lasts 0.15 s, so samples at 0.075, 0.225, 0.375 s and so on fall mid-picture,
    // where rounding to frames cannot tip them into a neighbour. Nine samples cover three cycles.
    for (int i = 0; i < 9; ++i) {
        seen.push_back(sparkle->frameName());
        wait(0.15);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"c1.png", "c2.png", "c3.png", "c1.png", "c2.png", "c3.png",
                                              "c1.png", "c2.png", "c3.png"}));
    wait(2);
    EXPECT_EQ(sparkle->opacity(), 255);
}

TEST_F(FinalResultTest, ATapRightAwayReturnsToTheMenuAfterAQuarterSecondOfFade) {
    openTrophy(1, 60, 25, 500);
    const double tapped = time();
    tap(20, 400);
    ASSERT_NE(trophy()->cover(), nullptr);
    ASSERT_TRUE(waitForScene(scenes::kLoadingScene, 1));
    // The tap itself and the scene change may each take a frame, hence three frames around the
    // fade's length.
    EXPECT_NEAR(time() - tapped, AfterMatchLayer::kCoverFadeSeconds, 3 * kFrame);
    EXPECT_EQ(sounds().front(), kButtonSound);
    // The match's coins are cleared on leaving, while the balance keeps the 525 credited on entry.
    EXPECT_EQ(stored(keys::kGameTovikcoins), 0);
    EXPECT_EQ(stored(keys::kTovikCoins), 525);
    EXPECT_TRUE(store().getBool(keys::kFromGame));
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 6));
    EXPECT_EQ(stored(keys::kGamePlayed), 1);
}

TEST_F(FinalResultTest, SeveralTapsLeaveOnce) {
    openTrophy();
    wait(1);
    for (int i = 0; i < 4; ++i) tap(160, 240);
    // A touch held over the cover's fade, ended later, too.
    press(300, 300);
    // Five touches have begun by now, but the first one alone may sound the button and add a
    // cover.
    EXPECT_EQ(count(sounds(), kButtonSound), 1);
    EXPECT_EQ(findAllByFrame(AfterMatchLayer::kCoverPicture).size(), 1u);
    ASSERT_TRUE(waitForScene(scenes::kLoadingScene, 1));
    // This touch began on the trophy screen and ends while the loading scene is up; it must not
    // trigger a second exit in the second that follows.
    release(300, 300);
    wait(1);
    EXPECT_EQ(count(sceneEvents(), "enter LoadingScene"), 1);
    EXPECT_EQ(count(sounds(), kButtonSound), 1);
}

TEST_F(FinalResultTest, TouchesInLaterScenesAreNotCaptured) {
    openTrophy();
    // The reference keeps the layer alive after its scene is gone, so the dispatcher can still be
    // asked about it. It is dropped before the menu is tried.
    platform::RefPtr<Node> old(trophy());
    platform::TouchDispatcher& touches = director().touches();
    EXPECT_TRUE(touches.isRegistered(old.get()));
    tap(160, 240);
    ASSERT_TRUE(waitForScene(scenes::kLoadingScene, 1));
    EXPECT_FALSE(touches.isRegistered(old.get()));
    ASSERT_TRUE(waitForScene(scenes::kMainMenu, 6));
    old = nullptr;
    wait(2.5);  // the menu's buttons are in
    clearEvents();
    tap(160, 182);  // play
    EXPECT_EQ(sounds(), std::vector<std::string>{kButtonSound});
    EXPECT_TRUE(waitForScene(scenes::kSelectionScene, 3));
}

TEST_F(FinalResultTest, ScoreAndCoinsStayOnTheFooterAndTheScreenWhateverTheirLength) {
    options_.video = true;  // the panel's edge is read from its picture
    const struct {
        int score, coins;
    } cases[] = {{7, 9}, {999, 195}, {999, 9999}};
    for (const auto& c : cases) {
        relaunch();
        openTrophy(1, c.score, c.coins);
        wait(3.5);  // every label at rest
        for (platform::Label* label : {trophy()->scoreLabel(), trophy()->coinsLabel()}) {
            const auto texts = test::screen::shownTexts(game());
            // The shown text is matched by label pointer, not by string, so equal texts could not
            // be confused.
            const auto shown = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.label == label; });
            ASSERT_NE(shown, texts.end()) << textOf(label);
            EXPECT_TRUE(test::screen::onScreen(shown->box)) << shown->text << " ends at x " << shown->box.maxX();
            // An empty string means that the text stays on its panel; otherwise the result says
            // how it leaves it.
            EXPECT_EQ(test::screen::leavesPanel(game(), *shown), "");
        }
        // A short text keeps its size.
        if (c.coins < 10) EXPECT_EQ(trophy()->coinsLabel()->scaleX(), 1);
    }
}

}  // namespace
}  // namespace lantag
