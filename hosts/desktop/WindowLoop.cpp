/*
 * Drives the desktop window one turn at a time. A turn drains SDL's event queue, passing window
 * events to the loop's own bookkeeping first and then every event to the input handler, before it
 * steps the frames the clock owes and draws if a picture is wanted. Frames and window events ask
 * for that picture through one shared flag, which drawing clears. Message boxes come last in a
 * turn, since they block: afterwards held touches are cancelled, the clock restarts and the window
 * is redrawn. Between turns the caller waits, leaving any new event in the queue for the next
 * turn.
 */
#include "hosts/desktop/WindowLoop.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "hosts/desktop/DesktopGame.h"
#include "hosts/desktop/SessionRecord.h"
#include "platform/director/Director.h"
#include "platform/render/Renderer.h"

namespace lantag::desktop {
namespace {

// At most this much real time is made up in one go (after a stall the game slows down
// rather than running many frames at once).
constexpr double kMaxCatchUpSeconds = 0.25;
// Real fingers are numbered from one above this, so the mouse and a finger can be down together
// without sharing an id.
constexpr int kMouseTouchId = 0;

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

double performanceSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// --- Input -----------------------------------------------------------------------------------

WindowInput::WindowInput(SDL_Window* window, DesktopGame& game)
    : window_(window), game_(game), nextFinger_(kMouseTouchId + 1) {}

// Mouse events that SDL makes up from a touch carry SDL_TOUCH_MOUSEID and are skipped below: the
// same touch also arrives as a finger event and would otherwise be played twice.
bool WindowInput::handle(const SDL_Event& event) {
    platform::Director& director = game_.engine().director();
    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                const platform::Vec2 p = fromWindow(event.button.x, event.button.y);
                if (recorder_) recorder_->touchBegan(p); else director.queueTouchBegan(kMouseTouchId, p);
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves count only while the button is held; a hovering pointer is no touch.
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                const platform::Vec2 p = fromWindow(event.motion.x, event.motion.y);
                if (recorder_) recorder_->touchMoved(p); else director.queueTouchMoved(kMouseTouchId, p);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // The flag is checked because a press may have been cancelled since: its release then
            // has no touch left to end.
            if (mouseDown_ && event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = false;
                const platform::Vec2 p = fromWindow(event.button.x, event.button.y);
                if (recorder_) recorder_->touchEnded(p); else director.queueTouchEnded(kMouseTouchId, p);
            }
            break;
        case SDL_FINGERDOWN:
            if (recorder_) break;  // a recording has the mouse's one finger
            director.queueTouchBegan(fingerId(event.tfinger.fingerId), fromFinger(event.tfinger));
            break;
        case SDL_FINGERMOTION:
            // A finger that was never entered in the map (put down while recording) or was
            // cancelled since is ignored here and when it lifts.
            if (fingers_.count(event.tfinger.fingerId)) {
                director.queueTouchMoved(fingers_[event.tfinger.fingerId], fromFinger(event.tfinger));
            }
            break;
        case SDL_FINGERUP:
            if (fingers_.count(event.tfinger.fingerId)) {
                director.queueTouchEnded(fingers_[event.tfinger.fingerId], fromFinger(event.tfinger));
                fingers_.erase(event.tfinger.fingerId);
            }
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats; only the first press counts as a back.
            if (!event.key.repeat && isBackKey(event.key.keysym.sym)) {
                if (recorder_) recorder_->backKey(); else director.queueBackKey();
            }
            break;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window.event); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The drawing surface was lost and made again.
            game_.surfaceRecreated();
            break;
        default: break;
    }
    return true;
}

// Every cancel is given the last point converted, whichever pointer it came from, as no position
// is kept for each finger. Clearing the map and the flag makes later moves and lifts of these
// touches fall through in handle().
void WindowInput::cancelTouches() {
    platform::Director& director = game_.engine().director();
    if (recorder_) {
        mouseDown_ = false;  // the recorder drops the held touch itself
        return;
    }
    if (mouseDown_) director.queueTouchCancelled(kMouseTouchId, lastPoint_);
    for (const auto& [finger, id] : fingers_) director.queueTouchCancelled(id, lastPoint_);
    mouseDown_ = false;
    fingers_.clear();
}

// The size is read at each call, so a resized window maps correctly at once. The result is also
// kept as the point cancelTouches() uses.
platform::Vec2 WindowInput::fromWindow(double x, double y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    lastPoint_ = platform::Director::windowToDesign({x, y}, {static_cast<double>(w), static_cast<double>(h)});
    return lastPoint_;
}

// SDL gives finger positions as a share of the window: 0.5 across a window 640 wide becomes 320,
// which then goes the same way as a mouse position.
platform::Vec2 WindowInput::fromFinger(const SDL_TouchFingerEvent& finger) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return fromWindow(finger.x * w, finger.y * h);
}

// Numbers are not reused: if the first finger gets 1 and lifts, the next one to come down gets 2,
// even if SDL gives it the same finger id.
int WindowInput::fingerId(SDL_FingerID finger) {
    const auto known = fingers_.find(finger);
    if (known != fingers_.end()) return known->second;
    return fingers_[finger] = nextFinger_++;
}

// Focus loss and minimising send the application to the background.
void WindowInput::handleWindowEvent(uint8_t what) {
    // Several events can report one change (focus lost, then minimised), so the state before is
    // compared with the state after and the recorder hears of each real change once.
    const bool wasInBackground = game_.isInBackground();
    switch (what) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: game_.setInBackground(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: game_.setInBackground(false); break;
        default: break;
    }
    if (recorder_ && game_.isInBackground() != wasInBackground) {
        if (wasInBackground) recorder_->foreground(); else recorder_->background();
    }
}

// --- The clock -------------------------------------------------------------------------------

FrameClock::FrameClock(double seconds, std::function<double()> now)
    : now_(now ? std::move(now) : std::function<double()>(performanceSeconds)),
      frameLimit_(seconds > 0 ? std::lround(seconds / platform::Director::kFrameInterval) : 0) {
    // Without this first reading, the first turn would measure from zero and owe the whole
    // catch-up limit.
    restart();
}

// Whole frames are taken out of the time owed and the rest is carried over, so rounding does not
// slow the game. With a frame of 1/60 s, 40 ms owed gives 2 frames and leaves about 6.7 ms. A
// timed run answers 1 until its limit is reached, then 0.
long FrameClock::framesDue() {
    if (frameLimit_ > 0) return stepped_ < frameLimit_ ? 1 : 0;
    const double now = now_();
    owed_ = std::min(owed_ + (now - last_), kMaxCatchUpSeconds);
    last_ = now;
    const long due = static_cast<long>(owed_ / platform::Director::kFrameInterval);
    owed_ -= due * platform::Director::kFrameInterval;
    return due;
}

// The part of a frame still owed is dropped too, but the count of stepped frames stays, so a timed
// run keeps its length.
void FrameClock::restart() {
    last_ = now_();
    owed_ = 0;
}

// Adds the time since the last framesDue() to what that call left over, without moving the clock
// on; never negative when a frame is already late.
double FrameClock::secondsUntilDue() const {
    if (frameLimit_ > 0) return 0;
    return std::max(0.0, platform::Director::kFrameInterval - owed_ - (now_() - last_));
}

// --- The loop --------------------------------------------------------------------------------

WindowLoop::WindowLoop(SDL_Window* window, DesktopGame& game, FrameClock& clock, std::function<void()> step)
    : window_(window), game_(game), clock_(clock), input_(window, game), step_(std::move(step)) {
    // A frame stepped that changes nothing on screen (a paused match) is not drawn again.
    game_.engine().renderer()->setSkipUnchangedFrames(true);
}

void WindowLoop::stepFrame() {
    const platform::Director& director = game_.engine().director();
    // Read before the step, which may itself pause or resume the game: either change still needs a
    // picture.
    const bool wasPaused = director.isPaused();
    step_();
    // Counted here rather than in turn(), so that frames a turn hook steps through this method
    // also count towards a timed run's limit.
    clock_.stepped();
    // A paused director's frame moves nothing: the picture on screen is still right.
    if (!wasPaused || !director.isPaused()) needsPicture_ = true;
}

void WindowLoop::noteWindowEvent(uint8_t what) {
    // Focus changes are not handled here, so a visible window without focus still has its frames
    // stepped.
    switch (what) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (hidden_) clock_.restart();  // the time away is not the game's
            hidden_ = false;
            redrawWindow();
            break;
        default: break;
    }
}

bool WindowLoop::turn() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
            noteWindowEvent(event.window.event);
        }
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) redrawWindow();
        // Quitting leaves at once: no more events are read, and no last picture is drawn.
        if (!input_.handle(event)) return false;
    }
    if (hidden_) return !game_.isOver();  // a phone's game in the background: nothing steps
    // Checked again before each frame, because a frame may end the game while others are still
    // due.
    for (long due = clock_.framesDue(); due > 0 && !game_.isOver(); --due) {
        if (turnOfFrame_) {
            turnOfFrame_();
        } else {
            stepFrame();
        }
    }
    // The finished check is not asked once a timed run is up, nor in a turn spent hidden, which
    // returned above.
    const bool last = clock_.isUp() || (finished_ && finished_());
    if (needsPicture_ || last) showPicture(last);
    if (game_.showPendingBoxes()) {
        // The box blocked the loop: that time is not the game's, the pointer belonged to the
        // box, and the window is to be drawn again where the box was.
        input_.cancelTouches();
        clock_.restart();
        redrawWindow();
    }
    return !last && !game_.isOver();
}

void WindowLoop::redrawWindow() {
    needsPicture_ = true;
    game_.engine().renderer()->redrawNextFrame();
}

void WindowLoop::showPicture(bool last) {
    platform::Renderer& renderer = *game_.engine().renderer();
    if (last) renderer.redrawNextFrame();  // drawn whatever it shows: the screenshot reads it back
    renderer.drawFrame(game_.engine().director().drawList());
    // The hook runs before the picture is presented, while what was just drawn can still be read
    // back.
    if (last && lastFrame_) lastFrame_();
    renderer.present();
    needsPicture_ = false;
    if (!firstShown_) {
        firstShown_ = true;
        if (firstFrame_) firstFrame_();
    }
}

// Passing no event to SDL's wait functions leaves the one that woke them in the queue, so turn()
// still gets it. A wait of 16.2 ms is rounded up to 17.
void WindowLoop::waitForNextTurn() {
    if (clock_.isTimed()) return;
    if (hidden_) {
        SDL_WaitEvent(nullptr);
        return;
    }
    const double seconds = clock_.secondsUntilDue();
    if (seconds <= 0) return;
    // Whole milliseconds, rounded up: a frame a little late is made up at the next turn.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
}

}  // namespace lantag::desktop
