/*
 * Lets the autoplay bot play the game in the window. Its taps and back presses go to the session
 * recorder when there is one, otherwise straight to the director's queue, and one frame is then
 * stepped so that the game takes them in.
 */
#include "hosts/desktop/WindowSeat.h"

#include <cstdio>

#include "hosts/desktop/DesktopGame.h"
#include "hosts/desktop/SessionRecord.h"
#include "hosts/gamerunner/GameRunner.h"
#include "platform/director/Director.h"
#include "platform/host/sdl/SdlHostServices.h"
#include "platform/render/Renderer.h"

namespace lantag::desktop {

namespace {
constexpr int kBotTouchId = 0;  // the mouse's finger
}  // namespace

platform::Scene* WindowSeat::screen() { return game_.engine().director().runningScene(); }

std::string WindowSeat::screenName() { return headless::GameRunner::classNameOf(screen()); }

// False as well when the engine has no desktop host.
bool WindowSeat::boxWaiting() {
    const platform::SdlHostServices* host = game_.engine().desktopHost();
    return host && host->hasPendingBoxes();
}

void WindowSeat::tap(platform::Vec2 p) {
    // With a box waiting the input is dropped, but the frame below is still stepped, so the bot's
    // turn always moves time on.
    if (!boxWaiting()) {
        if (recorder_) {
            recorder_->touchBegan(p);
            recorder_->touchEnded(p);
        } else {
            game_.engine().director().queueTouchBegan(kBotTouchId, p);
            game_.engine().director().queueTouchEnded(kBotTouchId, p);
        }
    }
    stepFrame_();
}

void WindowSeat::back() {
    if (!boxWaiting()) {
        if (recorder_) {
            recorder_->backKey();
        } else {
            game_.engine().director().queueBackKey();
        }
    }
    stepFrame_();
}

bool WindowSeat::isOver() { return timeUp_ || game_.isOver(); }

void WindowSeat::picture(const std::string& name) {
    platform::Renderer* renderer = game_.engine().renderer();
    // Without a folder or a renderer this does nothing; a failed write is only reported, and play
    // goes on.
    if (picturesDir_.empty() || !renderer) return;
    renderer->drawFrame(game_.engine().director().drawList());
    const std::string file = picturesDir_ + "/" + name + ".png";
    if (!renderer->savePng(file)) std::fprintf(stderr, "lantag: cannot write %s\n", file.c_str());
}

}  // namespace lantag::desktop
