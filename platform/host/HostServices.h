#pragma once
// What the game asks of the application that hosts it. Message boxes are modal: while one
// is open the host keeps touches and the back key from the game, and the player's answer
// comes back later, between frames, on the main thread (posted to the running engine).
//
// The confirmation path: the game registers one handler with `setConfirmationHandler`; when
// the player confirms a box, the host calls `deliverConfirmation(title)`, and the handler
// runs with that title at the input step of the next frame, never inside the host's own
// call. A declined box calls nothing.

#include <functional>
#include <string>

namespace platform {

class HostServices {
public:
    using ConfirmationHandler = std::function<void(const std::string& title)>;

    virtual ~HostServices() = default;
    virtual void showMessageBox(const std::string& text, const std::string& title) = 0;
    virtual void displayAds() = 0;
    virtual void hideAds() = 0;
    virtual void showInterstitial() = 0;
    virtual void playVideoAd() = 0;
    /// The application ends (after the director's end).
    virtual void endApplication() = 0;

    /// The game's entry for confirmed boxes (replaces any earlier one; empty removes it).
    void setConfirmationHandler(ConfirmationHandler handler) { confirmationHandler_ = std::move(handler); }
    /// For hosts: the player confirmed the box titled `title`. The handler registered now
    /// runs at the next frame's input step of the running engine (dropped, with a warning,
    /// when no engine runs).
    void deliverConfirmation(const std::string& title);

private:
    ConfirmationHandler confirmationHandler_;
};

}  // namespace platform
