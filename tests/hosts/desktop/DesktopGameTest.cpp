// The game as the desktop window runs it, on the hidden target with the desktop's own host
// services: message boxes answered by a stand-in player reach the game through the host
// bridge, and the window's lifecycle events pause and resume it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/desktop/DesktopGame.h"
#include "tests/hosts/desktop/HiddenDesktopConfig.h"
#include "hosts/gamerunner/GameRunner.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/host/sdl/SdlHostServices.h"
#include "platform/store/BufferedStore.h"
#include "shell/Application.h"
#include "shell/HostBridge.h"
#include "shell/StoredState.h"
#include "tests/platform/store/StoreHeldElsewhere.h"

namespace lantag::desktop {
namespace {

// Steps a DesktopGame frame by frame and checks what passes between the window's side and the
// game. A box the game asks for waits in the host services until showPendingBoxes() puts it to the
// answerer, and the game acts on the answer in a later step(), so the tests go step, show, step.
// The fixture shares one game, the boxes shown so far and the answer to give. The last two tests
// build games of their own on an SQLite file in a temporary folder.
constexpr double kMaxSecondsToMenu = 30;
constexpr double kMenuIntroSeconds = 2.5;

struct Box {
    std::string title;
    std::string text;
};

class DesktopGameTest : public ::testing::Test {
protected:
    DesktopGameTest() : game_(hiddenDesktopConfig(), DesktopGame::Content::Game) {
        // Set before start(), so a box has an answerer from the first frame on. The lambda reads
        // answer_ when a box is shown, not now, so a test may change it at any point before
        // showPendingBoxes().
        host().setAnswerer([this](const std::string& title, const std::string& text) {
            shown_.push_back({title, text});
            return answer_;
        });
        game_.start();
    }

    // Relies on the Desktop host backend that hiddenDesktopConfig() selects.
    platform::SdlHostServices& host() { return *game_.engine().desktopHost(); }
    platform::Director& director() { return game_.engine().director(); }
    std::string sceneName() { return headless::GameRunner::classNameOf(director().runningScene()); }

    // Runs the number of frames that `seconds` of game time takes, without waiting for real time,
    // and stops early once the game is over.
    void step(double seconds) {
        for (int i = 0; i < headless::GameRunner::framesFor(seconds) && !game_.isOver(); ++i) game_.step();
    }
    // Looks at the scene before each frame, so it stops on the frame that brings the menu in, or
    // gives up after 30 seconds' worth of frames. The further 2.5 seconds let the menu's intro
    // pass before a test sends it input.
    void reachMainMenu() {
        for (int i = 0; i < headless::GameRunner::framesFor(kMaxSecondsToMenu) && sceneName() != scenes::kMainMenu; ++i) {
            game_.step();
        }
        ASSERT_EQ(sceneName(), scenes::kMainMenu);
        step(kMenuIntroSeconds);
    }

    DesktopGame game_;
    std::vector<Box> shown_;
    bool answer_ = true;
};

// No frame has been stepped here: start() alone puts the scene up.
TEST_F(DesktopGameTest, StartsWithTheSplash) { EXPECT_EQ(sceneName(), scenes::kTovikLoader); }

TEST_F(DesktopGameTest, ConfirmedExitEndsTheGameAtTheNextFrame) {
    reachMainMenu();
    // The key is only queued; the next step delivers it, and the box that results stays pending
    // until it is shown.
    director().queueBackKey();
    game_.step();
    ASSERT_TRUE(host().hasPendingBoxes());
    ASSERT_TRUE(game_.showPendingBoxes());
    // Fatal on a wrong count, because the next lines read shown_[0].
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "Exit");
    EXPECT_EQ(shown_[0].text, "Do you really want to exit ?");
    // The answer comes between frames; the game hears it at the next frame's input step.
    EXPECT_FALSE(game_.isOver());
    game_.step();
    EXPECT_TRUE(game_.isOver());
    EXPECT_TRUE(director().hasEnded());
    EXPECT_TRUE(host().hasEndedApplication());
}

TEST_F(DesktopGameTest, DeclinedExitKeepsTheMenuRunning) {
    reachMainMenu();
    answer_ = false;
    director().queueBackKey();
    game_.step();
    ASSERT_TRUE(game_.showPendingBoxes());
    // A whole second rather than one frame, so that an exit coming a few frames late would be
    // caught too.
    step(1);
    EXPECT_FALSE(game_.isOver());
    EXPECT_EQ(sceneName(), scenes::kMainMenu);
    EXPECT_FALSE(game_.showPendingBoxes());  // nothing left to show
}

TEST_F(DesktopGameTest, UnlockTeamBoxSetsTheFlagOnlyWhenConfirmed) {
    struct Case {
        bool confirm;
        bool flag;
    };
    // Declined goes first: both cases share one game and store, and a flag already set by the
    // confirmed case could hide what declining does.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.confirm ? "confirmed" : "declined");
        answer_ = c.confirm;
        // The test raises the box itself, with the title the host bridge uses for it. The text
        // comes first here, while the answerer gets the title first.
        host().showMessageBox("Unlock this team ?", hostbridge::kUnlockTeamTitle);
        ASSERT_TRUE(game_.showPendingBoxes());
        game_.step();
        EXPECT_EQ(stored::read(game_.engine().store(), keys::kUnlockTap), c.flag);
    }
}

TEST_F(DesktopGameTest, BackgroundStopsGameTimeUntilForeground) {
    step(1);
    game_.setInBackground(true);
    game_.setInBackground(true);  // focus loss then minimising: one pause
    EXPECT_TRUE(director().isPaused());
    const double pausedAt = director().time();
    step(1);
    EXPECT_DOUBLE_EQ(director().time(), pausedAt);
    // One call undoes the two above: being in the background is a state, not a count.
    game_.setInBackground(false);
    EXPECT_FALSE(director().isPaused());
    step(1);
    EXPECT_GT(director().time(), pausedAt);
}

TEST_F(DesktopGameTest, RecreatedSurfaceTellsTheGameWithoutStartingAgain) {
    step(1);
    int heard = 0;
    // The lambda refers to a local, so the observer is removed again before the test ends, by the
    // same `this` it was added under.
    director().addObserver(Application::kForegroundNotification, this, [&heard] { ++heard; });
    int writes = 0;
    game_.engine().store().setListener([&writes](const platform::StoreEvent&) { ++writes; });
    platform::Scene* before = director().runningScene();
    game_.surfaceRecreated();
    game_.step();
    director().removeObserver(this);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(director().runningScene(), before);
}

}  // namespace
}  // namespace lantag::desktop

namespace lantag::desktop {
namespace {

// A second window on a store another running game holds says so and goes no further.
TEST(DesktopSecondWindow, SaysTheGameIsAlreadyOpenAndStartsNothing) {
    std::string folder = "/tmp/lantag-desktop-store-XXXXXX";
    // mkdtemp writes the real name over the six X's in place, so `folder` holds the path from here
    // on.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string storeFile = folder + "/lantag.db";
    {
        // The file is held for this block only. Locals go in reverse order, so `second` is gone
        // before `first`, and `alone` below finds the file free.
        test::StoreHeldElsewhere first(storeFile);
        ASSERT_TRUE(first.isHolding());
        platform::EngineConfig config = hiddenDesktopConfig();
        config.store = platform::EngineConfig::StoreBackend::Sqlite;
        config.storePath = storeFile;
        DesktopGame second(config, DesktopGame::Content::Game);
        std::vector<Box> told;
        second.engine().desktopHost()->setAnswerer([&](const std::string& title, const std::string& text) {
            told.push_back({title, text});
            return true;
        });
        // Shows its box at once: neither start(), step() nor showPendingBoxes() is called before
        // the answerer has heard it.
        EXPECT_TRUE(second.tellIfAlreadyOpen());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].text, DesktopGame::kAlreadyOpenText);
        EXPECT_EQ(second.engine().store().getInt(keys::kTovikCoins), 0) << "nothing was read from the other's file";
    }
    platform::EngineConfig config = hiddenDesktopConfig();
    config.store = platform::EngineConfig::StoreBackend::Sqlite;
    config.storePath = storeFile;
    DesktopGame alone(config, DesktopGame::Content::Game);
    EXPECT_FALSE(alone.tellIfAlreadyOpen());
    // The same key reads 60000 once the file is free, so the 0 above is not simply what an
    // unstarted game gives.
    EXPECT_EQ(alone.engine().store().getInt(keys::kTovikCoins), 60000);
    std::filesystem::remove_all(folder);
}

// A window whose game could not be saved says so, and why, when the session ends; one that
// kept everything says nothing.
TEST(DesktopSessionEnd, SaysInABoxThatTheGameCouldNotBeSaved) {
    std::string folder = "/tmp/lantag-desktop-store-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    platform::EngineConfig config = hiddenDesktopConfig();
    config.store = platform::EngineConfig::StoreBackend::Sqlite;
    config.storePath = folder + "/lantag.db";
    DesktopGame game(config, DesktopGame::Content::Game);
    std::vector<Box> told;
    game.engine().desktopHost()->setAnswerer([&](const std::string& title, const std::string& text) {
        told.push_back({title, text});
        return true;
    });
    game.start();
    for (int i = 0; i < 10; ++i) game.step();
    // Asked first while the folder still exists, so the same game is seen both silent and
    // complaining.
    EXPECT_FALSE(game.tellIfNotSaved());
    EXPECT_TRUE(told.empty());

    std::filesystem::remove_all(folder);  // the store's folder goes, and with it any way to save
    // A new value gives flush() something to write, and the attempt has to be made before
    // tellIfNotSaved() can report it.
    game.engine().store().setInt(keys::kTovikCoins, 195);
    game.engine().store().flush();
    EXPECT_TRUE(game.tellIfNotSaved());
    ASSERT_EQ(told.size(), 1u);
    // rfind from position 0 can match only at the very start, so this tests that the text begins
    // with the fixed part.
    EXPECT_EQ(told[0].text.rfind(DesktopGame::kNotSavedText, 0), 0u) << told[0].text;
    // More than one character must follow the fixed part: a separator alone would not pass as a
    // reason.
    EXPECT_GT(told[0].text.size(), std::string(DesktopGame::kNotSavedText).size() + 1) << "and why";
}

}  // namespace
}  // namespace lantag::desktop
