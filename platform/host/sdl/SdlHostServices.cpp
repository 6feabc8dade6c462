/*
 * Message boxes wait in `pending_` until the host's loop calls `showPendingBoxes`, which puts each
 * one to `askPlayer` and passes a yes to `deliverConfirmation`. `tell` skips that queue and shows
 * its box at once. `endApplication` only raises a flag for the host to read.
 */
#include "platform/host/sdl/SdlHostServices.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {
namespace {

// SDL reports the pressed button by these ids, so both must differ from the -1 that stands for no
// button.
constexpr int kConfirmButton = 1;
constexpr int kCancelButton = 0;

void logAdCall(const char* name) { log::info(std::string("host: ") + name); }

}  // namespace

void SdlHostServices::showMessageBox(const std::string& text, const std::string& title) {
    log::info("host: message box '" + title + "': " + text);
    pending_.push_back({title, text});
}

void SdlHostServices::displayAds() { logAdCall("displayAds"); }
void SdlHostServices::hideAds() { logAdCall("hideAds"); }
void SdlHostServices::showInterstitial() { logAdCall("showIntersitial"); }
void SdlHostServices::playVideoAd() { logAdCall("playVideoAd"); }

void SdlHostServices::endApplication() {
    logAdCall("endApplication");
    ended_ = true;
}

void SdlHostServices::tell(const std::string& title, const std::string& text) {
    log::info("host: told the player '" + title + "': " + text);
    if (answerer_) {
        // The result is ignored, as a box with one button leaves nothing to decide.
        answerer_(title, text);
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_) != 0) {
        log::warning("host: cannot show the message box '" + title + "' (" + SDL_GetError() + ")");
    }
}

bool SdlHostServices::askPlayer(const Box& box) {
    if (answerer_) return answerer_(box.title, box.text);
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancelButton, "Cancel"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kConfirmButton, "OK"},
    };
    // Zeroed so that the colour scheme is null and SDL uses its default colours.
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = window_;
    data.title = box.title.c_str();
    data.message = box.text.c_str();
    data.numbuttons = SDL_arraysize(buttons);
    data.buttons = buttons;
    int pressed = -1;  // stays -1 when the box is closed without a button
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        log::warning("host: cannot show the message box '" + box.title + "' (" + SDL_GetError() + "); taken as declined");
        return false;
    }
    // Both cancel (0) and a box closed without a button (-1) count as declined.
    return pressed == kConfirmButton;
}

bool SdlHostServices::showPendingBoxes() {
    if (pending_.empty()) return false;
    std::vector<Box> boxes;
    // Emptying the queue first keeps the loop's vector unchanged if an answerer or listener asks
    // for another box. With A and B queued and C requested during A, this call shows A and B, and
    // C waits for the next one.
    boxes.swap(pending_);
    for (const Box& box : boxes) {
        const bool confirmed = askPlayer(box);
        log::info("host: message box '" + box.title + "' " + (confirmed ? "confirmed" : "declined"));
        if (confirmed) deliverConfirmation(box.title);
        // Hears refusals too, unlike the game, which is told only of confirmations.
        if (answerListener_) answerListener_(box.title, confirmed);
    }
    // Keys, clicks and touches that reached the window while a box was open were meant for
    // the box, not the game.
    SDL_PumpEvents();
    // The pump must come first: it moves waiting system events into SDL's queue, where the flush
    // can drop them. Quit and window events lie below this range and survive.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
    return true;
}

}  // namespace platform
