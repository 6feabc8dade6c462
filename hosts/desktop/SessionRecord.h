#pragma once
// Recording a session in the window (`--record FILE`): the inputs the game took, written as a
// script of the headless driver, and (`--trace FILE`) what the game did, in the driver's
// trace format. `lantag-headless --script FILE` then plays the same session again and
// writes the same trace, byte for byte, when it starts from the same store (the script's
// first lines say which stored values the session began with).
//
// The driver takes one input a frame (a tap's touch begins and ends within one), so while
// recording the window hands the game its input the same way: held here and passed on one
// a frame, consecutive moves of the finger merged into the last. A message box's answer is
// the input of the frame after it; what reached the window while a box was open is dropped,
// as the box took it. A finger held down when a box shows up is cancelled for the game and
// written as a `release` (the driver's trace also notes that release as dropped, which the
// window's trace does not).

#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <string>

#include "hosts/gamerunner/EventLog.h"
#include "hosts/gamerunner/Recorders.h"
#include "platform/core/Geometry.h"

namespace platform {
class Director;
class Engine;
class KeyValueStore;
}  // namespace platform

namespace lantag::desktop {

/// The session's inputs as a headless script.
class InputRecorder {
public:
    /// Throws std::runtime_error when `path` cannot be written. The script's opening comment
    /// gives the values `store` holds now, which the session begins with.
    InputRecorder(const std::string& path, const platform::KeyValueStore& store);
    ~InputRecorder();

    void touchBegan(platform::Vec2 p) { held_.push_back({Kind::Began, p}); }
    void touchMoved(platform::Vec2 p) { held_.push_back({Kind::Moved, p}); }
    void touchEnded(platform::Vec2 p) { held_.push_back({Kind::Ended, p}); }
    void backKey() { held_.push_back({Kind::Back, {}}); }
    /// A box was answered (between frames): what was held goes to the box.
    void boxAnswered(bool confirmed);
    /// Between frames.
    void background();
    void foreground();

    /// Before each frame: passes at most one held input on to `director` and writes it.
    void beforeFrame(platform::Director& director);

private:
    enum class Kind { Began, Moved, Ended, Cancelled, Back, Confirm, Decline };
    struct Input {
        Kind kind;
        platform::Vec2 at;
    };
    void writeIdle();
    void write(const std::string& command, platform::Vec2 at);

    std::ofstream out_;
    std::deque<Input> held_;
    uint64_t idleFrames_ = 0;
    bool touching_ = false;  // a touch reached the game and has not ended
    platform::Vec2 lastTouch_;
};

/// What the game did in the window, as the driver's trace.
class SessionTrace {
public:
    /// Throws std::runtime_error when `path` cannot be written.
    SessionTrace(platform::Engine& engine, const std::string& path);
    ~SessionTrace();
    void beforeFrame();
    void afterFrame();
    /// The trace's last event.
    void end();

private:
    platform::Engine& engine_;
    std::ofstream out_;
    headless::EventLog log_;
    std::unique_ptr<headless::TracingAudio> audio_;
    std::unique_ptr<headless::TracingHost> host_;
    uint64_t frame_ = 0;
    double frameStart_ = 0;
    bool inFrame_ = false;
};

}  // namespace lantag::desktop
