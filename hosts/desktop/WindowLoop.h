#pragma once
// The desktop window's loop, one turn at a time: the window's events, the game frames the
// clock says are due, a picture drawn only when one of them (or the window itself) changed
// what shows, and a wait until the next frame is due. A minimised or hidden window steps
// and draws nothing (as a phone's game in the background); a window that lost focus draws
// nothing while its game is paused, and a frame that draws what the last one drew (a paused
// match) is not drawn again.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>

#include "platform/core/Geometry.h"

namespace lantag::desktop {

class DesktopGame;
class InputRecorder;

/// The window's input and lifecycle events, turned into the director's input and the game's
/// lifecycle calls.
class WindowInput {
public:
    WindowInput(SDL_Window* window, DesktopGame& game);
    /// While recording, the mouse and the back key go to the game through `recorder`.
    void recordTo(InputRecorder* recorder) { recorder_ = recorder; }
    /// Handles one event; false when the application should quit.
    bool handle(const SDL_Event& event);
    /// Ends the touches in progress as cancelled (a message box took the pointer).
    void cancelTouches();

private:
    platform::Vec2 fromWindow(double x, double y);
    platform::Vec2 fromFinger(const SDL_TouchFingerEvent& finger);
    int fingerId(SDL_FingerID finger);
    void handleWindowEvent(uint8_t what);

    SDL_Window* window_;
    DesktopGame& game_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_;
    platform::Vec2 lastPoint_;
    InputRecorder* recorder_ = nullptr;
};

/// How many frames a turn of the window loop steps. On the real-time clock, as many as the
/// time since the last turn holds; a timed run (`seconds`) steps exactly one a turn, so the
/// same run shows the same frames however fast the machine is.
class FrameClock {
public:
    /// `now`: seconds on a steady clock (SDL's performance counter unless a test gives one).
    explicit FrameClock(double seconds, std::function<double()> now = {});
    long framesDue();
    void stepped() { ++stepped_; }
    /// A timed run has stepped all its frames.
    bool isUp() const { return frameLimit_ > 0 && stepped_ >= frameLimit_; }
    bool isTimed() const { return frameLimit_ > 0; }
    /// The time since the last turn is not the game's (a message box blocked the loop, or
    /// the window was hidden).
    void restart();
    /// Seconds until the next frame is due (0 for a timed run).
    double secondsUntilDue() const;

private:
    std::function<double()> now_;
    long frameLimit_;
    long stepped_ = 0;
    double last_ = 0;
    double owed_ = 0;
};

class WindowLoop {
public:
    /// `step`: how one game frame is stepped (the host's, with its trace and recorder).
    WindowLoop(SDL_Window* window, DesktopGame& game, FrameClock& clock, std::function<void()> step);
    WindowInput& input() { return input_; }
    /// What a due frame does instead of stepping one itself (the bot's turn, which steps
    /// through `stepFrame`); none: it steps one.
    void setTurnOfFrame(std::function<void()> turn) { turnOfFrame_ = std::move(turn); }
    /// Called once a turn before the picture is shown; true ends the loop after this turn
    /// (the picture is then drawn whatever changed, for a screenshot of the last frame).
    void setFinishedCheck(std::function<bool()> finished) { finished_ = std::move(finished); }
    /// Called with the renderer between drawing the last frame and showing it.
    void setLastFrameHook(std::function<void()> hook) { lastFrame_ = std::move(hook); }
    /// Called after the first frame is shown.
    void setFirstFrameHook(std::function<void()> hook) { firstFrame_ = std::move(hook); }

    /// Steps one game frame; a frame that can change what shows asks for a picture.
    void stepFrame();
    /// One turn (events, due frames, the picture when it is needed, the game's message
    /// boxes); false when the loop ends (the player quit, the game ended, or it is finished).
    bool turn();
    /// Waits for the next turn: until the next frame is due or an event comes; while the
    /// window is hidden, until an event comes. A timed run does not wait.
    void waitForNextTurn();
    bool isHidden() const { return hidden_; }

private:
    /// What a window event means for the loop (besides the game's lifecycle).
    void noteWindowEvent(uint8_t what);
    void showPicture(bool last);
    /// The window's pixels are to be drawn again, whatever the game shows.
    void redrawWindow();

    SDL_Window* window_;
    DesktopGame& game_;
    FrameClock& clock_;
    WindowInput input_;
    std::function<void()> step_;
    std::function<void()> turnOfFrame_;
    std::function<bool()> finished_;
    std::function<void()> lastFrame_;
    std::function<void()> firstFrame_;
    bool needsPicture_ = true;  // the first frame, then whatever changed what shows
    bool hidden_ = false;
    bool firstShown_ = false;
};

}  // namespace lantag::desktop
