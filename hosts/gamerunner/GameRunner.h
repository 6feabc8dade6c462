#pragma once
// The game on a virtual clock: a fresh director with recording audio and host services, the
// SQLite store, the asset pack on the search path, and every frame exactly 1/60 s. It feeds
// inputs at design coordinates, keeps message boxes modal as a phone does, and records what
// the game does as events (EventLog). The headless driver plays scripts on it; the test
// fixture (tests/support/GameFixture.h) drives scenes with it, the benchmarks measure with it
// and the desktop host runs its headless demo on it. Making one registers every scene of the
// game (hosts/common/GameScenes.h), so a launch or a scene asked for by name always finds it.
//
// Frames and time: `frame()` counts the frames stepped so far; an event that happens while
// frame n runs is stamped with frame n and the game time at that frame's start. Game time
// stops while the application is in the background.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/gamerunner/EventLog.h"
#include "hosts/gamerunner/FrameTimes.h"
#include "platform/core/Geometry.h"

namespace platform {
class Director;
class KeyValueStore;
class Node;
class Scene;
}  // namespace platform

namespace lantag {
class Application;
}

namespace lantag::headless {

struct RunnerOptions {
    /// The asset pack folder; "" takes the pack the build made.
    std::string assetDir;
    /// The store file; "" makes a new temporary file that is removed with the runner.
    std::string storeFile;
    /// Seed of the director's random source.
    uint64_t seed = 1;
    /// Make the offscreen drawing target (for screenshots and drawing every frame).
    bool video = false;
    /// Draw every frame to the offscreen target (not only for screenshots).
    bool drawEveryFrame = false;
    /// Nothing will draw in this run, not even through a renderer of the caller's: pictures
    /// keep only their sizes, and each is decoded once (the driver without video).
    bool neverDraws = false;
    /// Time every frame on the wall clock (the driver's --stats), and where it draws every
    /// frame by the process's processor time too.
    bool timeFrames = false;
    /// The loop stepping frames never sleeps (the driver steps them as fast as it can): between
    /// frames, workers reading ahead that get no processor time (they run at idle priority, and
    /// may share the core) are lent the core for a moment, as the idle time of a real frame would.
    bool lendTimeToWorkers = false;
};

/// What the slowest frame of a run did: the frame, the scene running at its end, and what
/// happened in it (event names with their scene or file, at most EventLog::kRecent).
struct SlowestFrame {
    uint64_t frame = 0;
    std::string scene;
    std::vector<std::string> events;
};

/// A message box the game showed.
struct MessageBox {
    std::string title;
    std::string text;
};

/// A value written to the store, as the trace shows it.
struct StoreWrite {
    std::string key;
    json::Value value;  // integer, boolean or string
};

/// A store file in a fresh temporary folder; the file, its journal files and the folder go
/// when this does.
class TemporaryStoreFile {
public:
    /// Throws std::system_error when no folder can be made.
    TemporaryStoreFile();
    ~TemporaryStoreFile();
    TemporaryStoreFile(const TemporaryStoreFile&) = delete;
    TemporaryStoreFile& operator=(const TemporaryStoreFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

class GameRunner {
public:
    explicit GameRunner(RunnerOptions options = {});
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // --- Starting ----------------------------------------------------------------------------
    /// Runs the shell's start-up (launch values, menu atlas) with `first` as the first scene;
    /// null takes the game's usual first scene. `beforeFirstScene` runs after the launch
    /// values were written and before the first scene enters (the driver's --set).
    void launch(platform::Scene* first = nullptr, const std::function<void()>& beforeFirstScene = {});
    /// Start-up with the scene class `name` first (the driver's --scene): after
    /// `beforeFirstScene`, the frame cache holds what the scene's usual predecessors would
    /// have left there (read from the store as it stands). False for an unknown class.
    bool launchScene(const std::string& name, const std::function<void()>& beforeFirstScene = {});
    /// Runs `scene` at once without start-up (a behaviour test of one scene).
    void runScene(platform::Scene* scene);
    /// Loads atlases into the frame cache, as earlier scenes would have.
    void loadAtlases(const std::vector<std::string>& atlases);

    // --- Time --------------------------------------------------------------------------------
    /// Steps `frames` frames (draws them too when drawing every frame).
    void step(int frames = 1);
    /// Steps `seconds` of game time, rounded to whole frames.
    void wait(double seconds);
    /// Steps until `done` is true (checked before each frame); false after `maxSeconds`.
    bool stepUntil(const std::function<bool()>& done, double maxSeconds);
    /// Steps until a scene of class `name` has had its entry (the running one counts);
    /// false after `maxSeconds`.
    bool stepUntilScene(const std::string& name, double maxSeconds);
    uint64_t frame() const { return frame_; }
    /// Game time in seconds.
    double time() const;
    /// The game ended itself (the director's end).
    bool hasEnded() const;
    /// No frame is stepped once `frame()` reaches `limit` (none: no limit): the driver's
    /// --seconds. A limit of 0 steps no frame at all.
    void setFrameLimit(std::optional<uint64_t> limit) { frameLimit_ = limit; }
    bool reachedFrameLimit() const { return frameLimit_ && frame_ >= *frameLimit_; }
    /// Frames for `seconds`, rounded to the nearest whole frame.
    static int framesFor(double seconds);

    // --- Input (design coordinates; while a message box is open these are dropped) ---------
    /// A touch begins and ends at `p` within one frame, then that frame passes.
    void tap(platform::Vec2 p);
    /// One touch in parts, each followed by one frame.
    void press(platform::Vec2 p);
    void move(platform::Vec2 p);
    void release(platform::Vec2 p);
    /// Begins at `from`, moves along the straight line every frame for `seconds`, ends at `to`.
    void drag(platform::Vec2 from, platform::Vec2 to, double seconds);
    bool isTouchDown() const { return touch_.has_value(); }
    /// The back key, then one frame.
    void back();
    /// The application goes to the background (the shell's entry) / comes back.
    void background();
    void foreground();
    bool isInBackground() const { return inBackground_; }

    // --- Message boxes -------------------------------------------------------------------------
    bool isMessageBoxOpen() const { return !boxes_.empty(); }
    /// The box the player sees (the last one shown, on top of any earlier); check it is open.
    const MessageBox& openMessageBox() const { return boxes_.back(); }
    /// The player confirms the box on top: it closes and the host calls the entry point of its
    /// title at the next frame's input step; then one frame passes. False when none is open.
    bool confirm();
    /// The player declines the open box: it closes, nothing is called; then one frame passes.
    /// False when none is open.
    bool decline();
    /// The host calls the confirmation entry point of `title` now, box or not. False when no
    /// entry point belongs to `title`.
    bool hostConfirm(const std::string& title);
    /// Titles that have a confirmation entry point.
    static bool hasEntryPoint(const std::string& title);

    // --- The scene graph ---------------------------------------------------------------------
    /// The running scene (during a transition, the incoming one), or null.
    platform::Scene* scene() const;
    /// The class name of the running scene (its layer's class for the game's scenes).
    std::string sceneName() const;
    /// The class name a scene shows in the trace.
    static std::string classNameOf(const platform::Scene* scene);
    /// Every node of the running scene, depth first in drawing order, that matches.
    std::vector<platform::Node*> findAll(const std::function<bool(const platform::Node*)>& match) const;
    /// The running scene's tree as a node object (the `dump` command).
    json::Value dumpTree() const;

    // --- What the game did ---------------------------------------------------------------------
    EventLog& log() { return log_; }
    const EventLog& log() const { return log_; }
    platform::Director& director();
    const platform::Director& director() const;
    /// The store as the game uses it (writes are recorded).
    platform::KeyValueStore& store();
    /// Every key of the store with its value, by key (the `store` command).
    json::Value storeValues() const;
    const std::string& storeFile() const;
    /// Another running process holds the store file (this run keeps its state in memory).
    bool storeIsHeldElsewhere() const;
    /// Tries once more to save what the game flushed; why it could not be saved, or "" when all
    /// of it is kept (the end of a session says so).
    std::string unsavedStoreReason();
    /// Values the game wrote that the store does not keep yet: not flushed, or flushed and not
    /// committed (a frame commits its flushes at its end).
    std::size_t unflushedStoreWrites() const;

    // --- Pictures -------------------------------------------------------------------------------
    /// Draws the current frame offscreen and saves it as a 320 x 480 PNG; false with `why`.
    bool saveScreenshot(const std::string& path, std::string& why);
    /// Wall-clock milliseconds the frames took (update, and drawing where it drew), when the
    /// options asked for them.
    const FrameTimes& frameTimes() const { return frameTimes_; }
    /// The processor time the whole process spent on each frame (all its threads), when the
    /// options asked for frame times and drawing every frame. Reading that clock sums every
    /// thread's time in the kernel, as long as a whole frame takes when nothing is drawn.
    const FrameTimes& frameCpuTimes() const { return frameCpuTimes_; }
    bool timesProcessor() const { return options_.timeFrames && options_.drawEveryFrame; }
    const SlowestFrame& slowestFrame() const { return slowestFrame_; }

private:
    struct Services;
    lantag::Application& application();
    void stepOne();
    void drawFrame();
    /// Records that a script input went to the open box; cancels a touch the game holds.
    void dropInput(const std::string& input);
    void showMessageBox(const std::string& text, const std::string& title);
    void watchScenes();
    void watchLog();
    /// Adds a frame's time; the slowest so far keeps what happened since `eventsBefore`.
    void noteFrameTime(double millis, uint64_t eventsBefore);
    static double processCpuMillis();

    RunnerOptions options_;
    EventLog log_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<lantag::Application> app_;
    uint64_t frame_ = 0;
    std::optional<uint64_t> frameLimit_;
    double frameStartTime_ = 0;
    bool inFrame_ = false;
    bool inBackground_ = false;
    std::vector<MessageBox> boxes_;
    std::optional<platform::Vec2> touch_;  // the script's touch, while it is down
    bool touchReachedGame_ = false;       // its beginning went to the game, not a box
    std::map<std::string, uint64_t> entries_;  // scene entries so far, by class name
    FrameTimes frameTimes_;
    FrameTimes frameCpuTimes_;
    SlowestFrame slowestFrame_;
};

}  // namespace lantag::headless
