#pragma once
// The desktop's host services. Message boxes are SDL's own boxes with a confirm and a cancel
// button. A box the game asks for is not shown inside the game's handler: the host's loop
// shows it between frames (`showPendingBoxes`), where it blocks until answered; a confirmed
// box goes back to the game through `deliverConfirmation`, so the game's handler runs at the
// next frame's input step. While the box is open the window gets no input (the box is modal),
// and the host's loop must neither feed the blocked time to the game as a long frame nor pass
// on input queued meanwhile. Advertising calls are written to the log.

#include <functional>
#include <string>
#include <vector>

#include "platform/host/HostServices.h"

struct SDL_Window;

namespace platform {

class SdlHostServices : public HostServices {
public:
    /// `window`: the parent of the boxes (may be null).
    explicit SdlHostServices(SDL_Window* window = nullptr) : window_(window) {}

    void showMessageBox(const std::string& text, const std::string& title) override;
    void displayAds() override;
    void hideAds() override;
    void showInterstitial() override;
    void playVideoAd() override;
    void endApplication() override;

    bool hasPendingBoxes() const { return !pending_.empty(); }
    /// Shows the boxes asked for since the last call, one after another, each until answered,
    /// and throws away the window's input queued meanwhile. Returns true when any was shown
    /// (the caller then restarts its frame clock and cancels the touches in progress).
    bool showPendingBoxes();
    bool hasEndedApplication() const { return ended_; }
    /// Tells the player something at once, in a box with one button, and waits until it is
    /// closed (the answerer stands in for the player when there is one).
    void tell(const std::string& title, const std::string& text);
    /// Who answers the boxes instead of SDL's box (true = confirmed): a test's stand-in
    /// player. Empty (the default) shows SDL's box.
    using Answerer = std::function<bool(const std::string& title, const std::string& text)>;
    void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }
    /// Told of every answer as it is given (true = confirmed): a recording of the session.
    using AnswerListener = std::function<void(const std::string& title, bool confirmed)>;
    void setAnswerListener(AnswerListener listener) { answerListener_ = std::move(listener); }

private:
    struct Box {
        std::string title;
        std::string text;
    };
    /// True when the player pressed the confirming button.
    bool askPlayer(const Box& box);

    SDL_Window* window_;
    std::vector<Box> pending_;
    bool ended_ = false;
    Answerer answerer_;
    AnswerListener answerListener_;
};

}  // namespace platform
