// Start-up, going to the background and coming back, and the surface made again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/TovikLoader.h"
#include "hosts/common/GameScenes.h"
#include "platform/actions/Action.h"
#include "platform/core/Node.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/Texture.h"
#include "shell/Application.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"
#include "tests/shell/ShellFixture.h"

namespace lantag::test {
namespace {

using platform::Director;

// Runs the shell's start-up, its way into the background and back, and the remaking of its drawing
// surface on a headless engine, and checks what reached the store, the audio and the director.
// Store and audio events land as text lines in one shared timeline_, so a line's index shows the
// order in which things happened. The start-up tests build a fresh Application per launch; the
// lifecycle tests keep one as a member and step frames around the background calls. A relaunch is
// stop, start, launch, in that order, on the same store file.
class StartUpTest : public ShellTest {
protected:
    void SetUp() override { start(); }
    /// Start-up with a plain first scene; the first scene's making is written to the timeline.
    void launch() {
        // The two callbacks write their own lines among the store and audio lines, which lets a
        // test place the hook and the first scene relative to the flush. The Application ends with
        // this method, while the engine and the running scene stay for the checks that follow.
        Application app([this] {
            timeline_.push_back(std::string("first scene, menu atlas ") +
                                (engine().frames().isLoaded(assets::kMenuAtlas) ? "loaded" : "missing"));
            return plainScene();
        });
        EXPECT_TRUE(app.startUp([this] { timeline_.push_back("before first scene"); }));
    }
};

TEST_F(StartUpTest, WritesTheLaunchValuesInOrderAndFlushesOnce) {
    launch();
    // Compared whole and in order, so a missing, extra or swapped write fails, and so does a
    // second flush or a write after the flush.
    const std::vector<std::string> expected{
        "set BGOFConnect=true",
        "set LantagOutView=false",
        "set LantagOFConnect=false",
        "set LantagBGMusic=false",
        "set LantagTextureLoad=false",
        "set LantagFromGame=false",
        "set LantagTeam1Unlock=true",
        "set LantagPlayerSelect=1",
        "set LantagComputerSelect=2",
        "set LantagLose=0",
        "set LantagWin=0",
        "set LantagTag=0",
        "set LantagGamePlayed=1",
        "set LantagGameTovikcoins=0",
        "set LantagYAxis=30",
        "set LantagUnlockTap=false",
        "flush",
    };
    std::vector<std::string> storeLines;
    for (const std::string& line : timeline_) {
        // rfind with position 0 matches at the start of the line only, which makes it a prefix
        // test. It leaves out the preload lines and the two lines written by launch.
        if (line.rfind("set ", 0) == 0 || line == "flush") storeLines.push_back(line);
    }
    EXPECT_EQ(storeLines, expected);
    EXPECT_EQ(store().pendingCount(), 0u);
}

TEST_F(StartUpTest, RunsItsStepsInOrder) {
    // Switched on beforehand, so that the check after launch passes only if start-up switches it
    // off.
    director().setDisplayStats(true);
    launch();
    EXPECT_FALSE(director().isDisplayingStats());

    // Music, then the 25 effects, then the launch values and their flush, then the menu
    // atlas (already there when the first scene is made), the hook, the first scene.
    auto indexOf = [this](const std::string& line) {
        // Gives the first match, or -1 if the line never came. The checks on music and firstSet
        // name exact places and flush must come after firstSet, so a -1 cannot slip through.
        for (std::size_t i = 0; i < timeline_.size(); ++i) {
            if (timeline_[i] == line) return static_cast<int>(i);
        }
        return -1;
    };
    const int music = indexOf("preload_music TovikLoaderBGMusic.mp3");
    const int firstSet = indexOf("set BGOFConnect=true");
    const int flush = indexOf("flush");
    const int hook = indexOf("before first scene");
    const int scene = indexOf("first scene, menu atlas loaded");
    ASSERT_EQ(music, 0);
    // The music preload is at index 0 and the 25 effects at 1 to 25, so the first launch value is
    // at 26.
    EXPECT_EQ(firstSet, 1 + 25);
    EXPECT_GT(flush, firstSet);
    EXPECT_EQ(hook, flush + 1);
    // The scene line ends in "missing" if the atlas is not loaded when the scene is made. The
    // search then gives -1 and this check fails, so it covers the atlas as well as the order.
    EXPECT_EQ(scene, hook + 1);
    EXPECT_TRUE(engine().frames().isLoaded(assets::kMenuAtlas));
    ASSERT_NE(director().runningScene(), nullptr);
    // Start-up plays nothing.
    EXPECT_TRUE(audio().eventsOf(platform::AudioEvent::Kind::PlayMusic).empty());
    EXPECT_TRUE(audio().eventsOf(platform::AudioEvent::Kind::PlayEffect).empty());
}

TEST_F(StartUpTest, TheGameStartsWithTheSplash) {
    registerGameScenes();
    Application app(splashScene);
    ASSERT_TRUE(app.startUp());
    step();
    platform::Scene* scene = director().runningScene();
    ASSERT_NE(scene, nullptr);
    // Stops the test here when the scene is empty, as front() on an empty list is undefined.
    ASSERT_FALSE(scene->children().empty());
    EXPECT_NE(dynamic_cast<TovikLoader*>(scene->children().front()), nullptr);
}

TEST_F(StartUpTest, PreloadsTheEffectsInOrderByTheirFullPaths) {
    launch();
    const std::vector<std::string> names{
        assets::sounds::kButton,   assets::sounds::kGo,   assets::sounds::kHomeRun,  assets::sounds::kTag,      assets::sounds::kTimesUp,
        assets::sounds::kLose, assets::sounds::kWin,  assets::sounds::kUi1,      assets::sounds::kUi2,      assets::sounds::kUi3,
        assets::sounds::kVersus1,  assets::sounds::kVersus2,  assets::sounds::kVersus3,      assets::sounds::kPowerUpAppears, assets::sounds::kPowerUpCollected,
        "t1p1a.mp3",    "t1p1b.mp3",    "t1p2a.mp3",        "t1p2b.mp3",        "t1p3a.mp3",
        "t1p3b.mp3",    "t1p4a.mp3",    "t1p4b.mp3",        "t1p5a.mp3",        "t1p5b.mp3",
    };
    const auto preloads = audio().eventsOf(platform::AudioEvent::Kind::PreloadEffect);
    // An ASSERT, because the loop indexes preloads by the length of names and would read past the
    // end of a shorter list.
    ASSERT_EQ(preloads.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(preloads[i].file, platform::FileUtils::get().fullPathForFilename(names[i])) << names[i];
        // Spells the path out as well. If the lookup failed and handed back the bare name, the
        // check above would compare that name with itself and pass.
        EXPECT_EQ(preloads[i].file, std::string(LANTAG_TEST_ASSETS) + "/" + names[i]);
    }
    // The menu and match music are not preloaded.
    const auto music = audio().eventsOf(platform::AudioEvent::Kind::PreloadMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, assets::kLoaderMusic);
}

TEST_F(StartUpTest, AnEffectMissingFromTheSearchPathIsPreloadedByItsName) {
    // Set between the engine's start, which is given the real asset folder, and the launch, which
    // looks the sounds up. The temporary folder holds just the store.
    platform::FileUtils::get().setSearchPaths({folder_});  // holds no sound at all
    launch();
    const auto preloads = audio().eventsOf(platform::AudioEvent::Kind::PreloadEffect);
    ASSERT_EQ(preloads.size(), 25u);
    EXPECT_EQ(preloads.front().file, assets::sounds::kButton);
    EXPECT_EQ(preloads.back().file, "t1p5b.mp3");
}

TEST_F(StartUpTest, AFreshStoreHasOnlyTeamOneUnlockedAndNoCoins) {
    launch();
    // Team 1 is unlocked by a launch value. The other keys read here are not among the launch
    // values, so on this new store file they show their defaults.
    EXPECT_TRUE(stored::read(store(), keys::teamUnlock(1)));
    for (int team = 2; team <= teams::kCount; ++team) {
        EXPECT_FALSE(stored::read(store(), keys::teamUnlock(team))) << team;
    }
    EXPECT_EQ(stored::read(store(), keys::kTovikCoins), 0);
    EXPECT_EQ(stored::read(store(), keys::kHighScore), 0);
}

TEST_F(StartUpTest, PersistentKeysSurviveARelaunchAndTheTournamentStartsAgain) {
    launch();
    // What a first run leaves: coins, a high score, team 3 bought, match 4 against team 5.
    stored::write(store(), keys::kTovikCoins, 12345);
    stored::write(store(), keys::kHighScore, 321);
    stored::write(store(), keys::teamUnlock(3), true);
    // The values from here to kOFConnect differ from the launch values (4 against 1, 3 against 1,
    // 5 against 2, true against false), so a launch that failed to reset one of them would show.
    stored::write(store(), keys::kGamePlayed, 4);
    stored::write(store(), keys::kPlayerSelect, 3);
    stored::write(store(), keys::kComputerSelect, 5);
    stored::write(store(), keys::kUnlockTap, true);
    stored::write(store(), keys::kOFConnect, true);
    store().flush();

    // The values are written once and then read after two relaunches. The third run shows that the
    // second run's own writes and flush did not lose the persistent ones.
    for (int run = 2; run <= 3; ++run) {
        stop();
        start();
        launch();
        SCOPED_TRACE("run " + std::to_string(run));
        EXPECT_EQ(stored::read(store(), keys::kTovikCoins), 12345);
        EXPECT_EQ(stored::read(store(), keys::kHighScore), 321);
        EXPECT_TRUE(stored::read(store(), keys::teamUnlock(3)));
        EXPECT_FALSE(stored::read(store(), keys::teamUnlock(2)));
        EXPECT_TRUE(stored::read(store(), keys::teamUnlock(1)));
        EXPECT_EQ(stored::read(store(), keys::kGamePlayed), 1);
        EXPECT_EQ(stored::read(store(), keys::kPlayerSelect), 1);
        EXPECT_EQ(stored::read(store(), keys::kComputerSelect), 2);
        EXPECT_FALSE(stored::read(store(), keys::kUnlockTap));
        EXPECT_FALSE(stored::read(store(), keys::kOFConnect));
    }
}

// A stored value no game could have left (negative coins, a team that does not exist) reads as
// the nearest sound one from start-up on, and is written back as that with the launch values.
TEST_F(StartUpTest, ValuesOutsideTheirRangeReadAsTheNearestSoundValue) {
    launch();
    // Four rows lie below zero, one of them at the lowest int32_t, and read as 0. The last is the
    // control: two billion still fits below the type's maximum of 2,147,483,647 and must come back
    // unchanged.
    const struct {
        IntKey key;
        int32_t stored;
        int32_t reads;
    } cases[] = {
        {keys::kTovikCoins, -500, 0},     {keys::kHighScore, INT32_MIN, 0},  {keys::kTovikAmount, -1, 0},
        {keys::kPlayerScore, -3, 0},      {keys::kTovikCoins, 2'000'000'000, 2'000'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key.name) + " = " + std::to_string(c.stored));
        stored::write(store(), c.key, c.stored);
        store().flush();
        stop();
        start();
        launch();
        EXPECT_EQ(stored::read(store(), c.key), c.reads);
        stop();
        // Started without a launch, so this read meets the store as the run before left it, ahead
        // of any new launch values.
        start();
        EXPECT_EQ(stored::read(store(), c.key), c.reads) << "the mended value was written back";
        launch();
    }
}

// --- Background and foreground ------------------------------------------------------------

class LifecycleTest : public ShellTest {
protected:
    // The engine must exist before startUp, and the one frame gets the first scene going before a
    // test adds nodes to it.
    void SetUp() override {
        start();
        EXPECT_TRUE(app.startUp());
        step();
    }
    // Constructed before SetUp has made the engine, so its constructor must not need one. As a
    // member of the derived class it is destroyed before the base destructor calls stop(), while
    // the engine is still there.
    Application app{plainScene};
};

TEST_F(LifecycleTest, BackgroundStopsActionsTimersAndMusicWhereTheyStand) {
    platform::Node* walker = platform::Node::create();
    director().runningScene()->addChild(walker);
    // 120 points in 2 seconds is 60 a second, or 1 for each frame of a sixtieth.
    walker->runAction(platform::MoveBy::create(2.0, {120, 0}));  // 1 point a frame
    int ticks = 0;
    walker->schedule("tick", [&ticks](double) { ++ticks; }, 0.5);
    audio().playBackgroundMusic(assets::kMenuMusic, true);
    step(61);  // the move's first step advances nothing: 60 points after 61 frames
    const double x = walker->position().x;
    const int ticksBefore = ticks;
    EXPECT_NEAR(x, 60, 1e-6);
    EXPECT_EQ(ticksBefore, 2);

    timeline_.clear();
    app.enterBackground();
    // The director stopped before the music paused.
    EXPECT_TRUE(director().isPaused());
    EXPECT_EQ(timeline_, std::vector<std::string>{"music_pause"});
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Two seconds of frames: without the pause the move would reach its end and the half-second
    // timer would fire about four more times.
    step(120);
    EXPECT_EQ(walker->position().x, x);
    EXPECT_EQ(ticks, ticksBefore);

    app.enterForeground();
    EXPECT_FALSE(director().isPaused());
    EXPECT_EQ(timeline_, (std::vector<std::string>{"music_pause", "music_resume"}));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().currentMusic(), assets::kMenuMusic);
    // The move goes on from 60 to 90, then to 120 with the next 30 frames. Time spent in the
    // background is not caught up, and no frame is lost to a fresh start of the action.
    step(30);
    EXPECT_NEAR(walker->position().x, x + 30, 1e-6);
    step(30);
    EXPECT_NEAR(walker->position().x, 120, 1e-6);
    EXPECT_EQ(ticks, ticksBefore + 2);
    // Neither entry writes a key nor restarts the music.
    EXPECT_EQ(timeline_, (std::vector<std::string>{"music_pause", "music_resume"}));
}

TEST_F(LifecycleTest, ANodePausedByTheGameStaysPausedAfterComingBack) {
    platform::Node* popupHeld = platform::Node::create();
    director().runningScene()->addChild(popupHeld);
    popupHeld->runAction(platform::MoveBy::create(1.0, {60, 0}));
    step(10);
    // A pause of this one node, separate from the director's. Nine points are covered by now, as
    // the first of the ten frames advances nothing.
    popupHeld->pause();  // as a match pauses under its pop-up
    const double x = popupHeld->position().x;

    app.enterBackground();
    step(5);
    app.enterForeground();
    // Half a second in which the node would move if coming back resumed nodes one by one instead
    // of just the director.
    step(30);
    EXPECT_EQ(popupHeld->position().x, x);
    popupHeld->resume();
    // 51 points are left at 1 a frame, so 60 frames are more than enough and the move stops at its
    // end.
    step(60);
    EXPECT_NEAR(popupHeld->position().x, 60, 1e-6);
}

TEST_F(LifecycleTest, TheDirectorResumesBeforeTheMusic) {
    bool directorRunningAtResume = false;
    // The director writes nothing to the timeline, so its state is sampled at the moment of the
    // resume event. With no such event the flag stays false and the test fails.
    audio().setListener([&](const platform::AudioEvent& e) {
        if (e.kind == platform::AudioEvent::Kind::ResumeMusic) directorRunningAtResume = !director().isPaused();
    });
    // Without this the director would be running anyway and the flag would prove nothing about the
    // order.
    app.enterBackground();
    app.enterForeground();
    EXPECT_TRUE(directorRunningAtResume);
}

// --- The surface made again ----------------------------------------------------------------

TEST_F(ShellTest, ARecreatedSurfaceReloadsTexturesAndTellsTheListenersOnly) {
    // Started here rather than in a SetUp, because this test needs a drawing surface and the
    // fixture's default has no video.
    start(platform::EngineConfig::Video::Offscreen);
    int firstScenes = 0;
    Application app([&firstScenes] {
        ++firstScenes;
        return plainScene();
    });
    app.startUp();
    step();
    int told = 0;
    director().addObserver(Application::kForegroundNotification, this, [&told] { ++told; });
    // Read before the surface is remade and compared with "greater than" afterwards, so the test
    // does not rely on how far the count moves.
    const uint64_t generation = platform::Texture::surfaceGeneration();
    timeline_.clear();

    app.surfaceRecreated();
    step();

    EXPECT_EQ(told, 1);
    EXPECT_GT(platform::Texture::surfaceGeneration(), generation);
    EXPECT_EQ(firstScenes, 1);          // start-up did not run again
    EXPECT_TRUE(timeline_.empty());     // no key written, no sound touched
    // The observer refers to the local told, so it has to go before the test body ends.
    director().removeObserver(this);
}

TEST_F(ShellTest, ARecreatedSurfaceWithoutDrawingStillPostsTheNotification) {
    start();
    Application app(plainScene);
    app.startUp();
    int told = 0;
    // The literal name instead of the constant, which pins the text that listeners may register
    // under.
    director().addObserver("event_come_to_foreground", this, [&told] { ++told; });
    app.surfaceRecreated();
    // No frame is stepped in between, so the notification has to be posted within surfaceRecreated
    // itself.
    EXPECT_EQ(told, 1);
    director().removeObserver(this);
}

}  // namespace
}  // namespace lantag::test
