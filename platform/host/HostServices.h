#pragma once
// What the game asks of the application that hosts it. Message boxes are modal: while one
// is open the host keeps touches and the back key from the game, and the player's answer
// comes back later, between frames, on the main thread (through Director::post).

#include <string>

namespace platform {

class HostServices {
public:
    virtual ~HostServices() = default;
    virtual void showMessageBox(const std::string& text, const std::string& title) = 0;
    virtual void displayAds() = 0;
    virtual void hideAds() = 0;
    virtual void showInterstitial() = 0;
    virtual void playVideoAd() = 0;
    /// The application ends (after the director's end).
    virtual void endApplication() = 0;
};

}  // namespace platform
