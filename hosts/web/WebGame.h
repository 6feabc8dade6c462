#pragma once
// The game as the browser's page runs it: the director with the web backends (Web Audio, the
// browser's storage, the page's dialog, WebGL drawing), the game's start-up and lifecycle
// (lantag::Application), and the frames, stepped at 1/60 s of game time by the page's clock.
// The page (WebPage) feeds it touches, the back key, visibility and the canvas's size.

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace lantag {
class Application;
}

namespace platform {
class Director;
class Engine;
class WebAudio;
class WebStorageStore;
class WebHostServices;
namespace gles2 {
class Gles2Renderer;
}
}  // namespace platform

namespace lantag::web {

class WebGame {
public:
    /// Where the page's file system holds the asset pack.
    static constexpr const char* kPackFolder = "/pack";
    /// The pack's second part, beside the page, streamed into kPackFolder while the game runs.
    static constexpr const char* kPackStream = "rest.data";
    /// At most this many frames of game time are stepped for one frame of the page; a page
    /// that fell further behind (a stall, a slow machine) drops the rest rather than racing.
    static constexpr int kMaxStepsPerPageFrame = 4;
    /// The fastest the page's `?speed=N` may run the game (tests play through the splash and
    /// the loading scenes at several times real time).
    static constexpr int kMaxSpeed = 8;

    /// Makes the engine with the page's backends (platform/engine); it draws on the page's
    /// canvas through WebGL into a drawing buffer of `canvasPixels` (none: the browser has no
    /// WebGL, and the game runs without drawing).
    explicit WebGame(std::optional<platform::Size> canvasPixels);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    /// One frame of the page at `nowMs` (the page's clock): start-up once the pack's fonts are
    /// ready and the saved game is this tab's, then the frames of game time due, then the
    /// picture. False once the game has ended itself, or when another tab holds the saved game
    /// (the page then stops calling).
    bool pageFrame(double nowMs);

    // --- From the page --------------------------------------------------------------------
    /// A touch (mouse, finger or pen) at page pixels inside the canvas of `canvasSize`. While
    /// a message box is open new touches go to the box only; one the game already had ends
    /// for it as cancelled.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void touch(TouchPhase phase, int id, platform::Vec2 at, platform::Size canvasSize);
    /// Escape or the browser's back gesture: the open message box declines, else the game's
    /// back key.
    void backKey();
    /// The page was hidden (true) or shows again (false). Repeats are ignored.
    void setHidden(bool hidden);
    /// The canvas's drawing buffer is now this many pixels.
    void resized(platform::Size pixels);
    /// The WebGL context was lost and is back: pictures go up again from their CPU copies.
    void contextRestored();
    /// Tries once more to keep what the game flushed (the page's "Try again"); true when all
    /// of it is kept now.
    bool saveAgain();
    /// Game time runs `speed` times as fast as the page's clock (1 to kMaxSpeed; 1 for a player).
    void setSpeed(int speed);

    // --- For the page's scripts (its tests) ---------------------------------------------------
    /// The texts of the labels shown now (visible, with every parent visible), in drawing
    /// order of the tree, one a line.
    std::string visibleTexts() const;
    /// Draws the frame as it stands and reads it back: how many different colours a sample of
    /// its pixels has (1 for a blank picture, 0 when nothing can be read).
    int distinctColoursDrawn();

    bool hasStarted() const { return app_ != nullptr; }
    bool hasShownFirstFrame() const { return firstFrameShown_; }
    platform::Director& director() { return *director_; }

    /// Milliseconds a frame of the page may spend reading pictures the browser has just
    /// decoded into their textures; the rest wait for the next frame.
    static constexpr double kArrivalsMs = 6.0;
    /// A frame of the page whose own work took less than this does one piece of the work a
    /// scene asked to have done ahead (the browser gives the game no threads).
    static constexpr double kAheadMs = 8.0;

private:
    void start();
    void stepDueFrames(double nowMs);
    void draw();
    /// Reads pictures the browser decoded late into their textures, for a while at most
    /// (`budgetMs`; negative: all of them).
    void takeArrivedPictures(double budgetMs);
    void workAhead(double frameStartMs);
    /// Shows on the page whether everything flushed is kept, when that changed.
    void showSaveState();
    /// Hands the files the pack's stream brought since the last frame to the decoders.
    void takeArrivedFiles();
    /// True while the running scene waits for files of the stream (see kFilesAwaited).
    bool waitsForFiles() const;

    std::unique_ptr<platform::Engine> engine_;
    // The engine's director and web backends (null renderer: nothing is drawn).
    platform::Director* director_ = nullptr;
    platform::gles2::Gles2Renderer* renderer_ = nullptr;
    platform::WebStorageStore* store_ = nullptr;
    platform::WebHostServices* host_ = nullptr;
    platform::WebAudio* audio_ = nullptr;
    std::unique_ptr<lantag::Application> app_;

    double lastMs_ = -1;
    double owedMs_ = 0;  // page time not yet stepped as game frames
    int speed_ = 1;
    std::set<int> touchesInGame_;  // ids of the touches that began in the game and go on
    std::vector<std::string> arrived_;  // decoded late, not read into their textures yet
    std::string shownUnsaved_;  // why the game is not kept, as the page shows it ("": it is)
    bool hidden_ = false;
    bool firstFrameShown_ = false;
    bool menuFilesIn_ = false;   // the stream's part the main menu needs has arrived
    bool allFilesIn_ = false;    // and every other file of the pack
    bool shownWaiting_ = false;  // the page shows that the game waits for files
    bool offlineAsked_ = false;  // the page was told every file of the build is here
};

}  // namespace lantag::web
