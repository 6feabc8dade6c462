#pragma once
// The host services of the web build. Message boxes are the page's own modal dialog with a
// confirm and a cancel button, made by this backend when first needed; boxes asked for while
// one is open wait their turn. While a box is open the page's dialog takes every touch and the
// back key (Escape, or the browser's back gesture through the host), and the game keeps
// running behind it. A confirmed box goes back to the game through `deliverConfirmation`, so
// the game's handler runs at the next frame's input step. Advertising calls go to the log.

#include <deque>
#include <string>

#include "platform/host/HostServices.h"

namespace platform {

class WebHostServices : public HostServices {
public:
    WebHostServices();
    ~WebHostServices() override;
    WebHostServices(const WebHostServices&) = delete;
    WebHostServices& operator=(const WebHostServices&) = delete;

    void showMessageBox(const std::string& text, const std::string& title) override;
    void displayAds() override;
    void hideAds() override;
    void showInterstitial() override;
    void playVideoAd() override;
    void endApplication() override;

    bool isBoxOpen() const { return !boxes_.empty(); }
    /// Answers the open box as the player would (the back gesture declines it).
    void answerOpenBox(bool confirmed);
    /// The page's dialog was closed with this answer: the box leaves, a confirmation goes to
    /// the game, and the next box waiting opens.
    void boxAnswered(bool confirmed);
    bool hasEndedApplication() const { return ended_; }

private:
    struct Box {
        std::string title;
        std::string text;
    };
    void showFront();

    std::deque<Box> boxes_;  // the open box first
    bool ended_ = false;
};

}  // namespace platform
