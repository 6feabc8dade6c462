#pragma once
// The game as the desktop window runs it: one engine, the game's start-up and lifecycle
// (lantag::Application), the frames the host steps, and what the host does between frames
// (the message boxes the game asked for). `--demo` runs the engine's demonstration scene on
// the same engine instead of the game.

#include <memory>

#include "platform/engine/Engine.h"

namespace lantag {
class Application;
}

namespace lantag::desktop {

class DesktopGame {
public:
    enum class Content { Game, Demo };

    /// Makes the engine of `config` (throws std::runtime_error when its video target cannot
    /// be made). Nothing runs until `start`.
    DesktopGame(platform::EngineConfig config, Content content);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    /// Another running game holds the store: says so to the player in a message box and
    /// returns true (the host then quits rather than overwrite the other's payments).
    bool tellIfAlreadyOpen();
    /// The session ends: when what the game flushed could not all be saved, says why to the
    /// player in a message box (and on standard error) and returns true.
    bool tellIfNotSaved();
    /// The game's start-up (splash first), or the demonstration scene.
    void start();
    /// Steps one frame of the director (1/60 s of game time).
    void step();
    /// The game ended itself ("Exit" confirmed): the host closes its window.
    bool isOver();

    /// Between frames: shows the message boxes the game asked for, each until answered; a
    /// confirmation reaches the game at the next frame. True when any was shown (the host
    /// restarts its clock and cancels its touches). Nothing to show without desktop boxes.
    bool showPendingBoxes();

    /// The window lost focus or was minimised (true) / is back (false). Repeats are ignored.
    void setInBackground(bool background);
    bool isInBackground() const { return inBackground_; }
    /// The drawing target was lost and made again: pictures go up again from their pixels.
    void surfaceRecreated();

    platform::Engine& engine() { return engine_; }

    static constexpr const char* kAlreadyOpenTitle = "Lantag";
    static constexpr const char* kAlreadyOpenText =
        "The game is already open in another window. Close it there first.";

    static constexpr const char* kNotSavedText = "The game could not be saved, so its latest coins and teams are lost: ";

private:
    platform::Engine engine_;
    Content content_;
    std::unique_ptr<lantag::Application> app_;
    bool inBackground_ = false;
};

}  // namespace lantag::desktop
