#pragma once
// A host that shows nothing and keeps the list of what the game asked of it, for tests and
// the headless driver. Message boxes stay open until the test (or script) confirms or declines
// them; the latest box shown is the one on top, the one the player answers.

#include <functional>
#include <string>
#include <vector>

#include "platform/host/HostServices.h"

namespace platform {

struct HostCall {
    enum class Kind { MessageBox, DisplayAds, HideAds, ShowInterstitial, PlayVideoAd, EndApplication };
    Kind kind = Kind::MessageBox;
    std::string title;  // MessageBox only
    std::string text;   // MessageBox only
    bool operator==(const HostCall&) const = default;
};

/// The call's name as the host application knows it ("displayAds", "hideAds",
/// "showIntersitial", "playVideoAd"; "messageBox", "endApplication").
const char* hostCallName(HostCall::Kind kind);

class RecordingHost : public HostServices {
public:
    using Listener = std::function<void(const HostCall&)>;

    void showMessageBox(const std::string& text, const std::string& title) override;
    void displayAds() override { record({HostCall::Kind::DisplayAds, {}, {}}); }
    void hideAds() override { record({HostCall::Kind::HideAds, {}, {}}); }
    void showInterstitial() override { record({HostCall::Kind::ShowInterstitial, {}, {}}); }
    void playVideoAd() override { record({HostCall::Kind::PlayVideoAd, {}, {}}); }
    void endApplication() override;

    /// Every call since construction (or `clear`), in order.
    const std::vector<HostCall>& calls() const { return calls_; }
    /// The names of the calls, in order (see `hostCallName`).
    std::vector<std::string> callNames() const;
    void clear() { calls_.clear(); }

    /// True while a message box is open (touches and the back key then belong to it).
    bool hasOpenBox() const { return !open_.empty(); }
    /// Title and text of the box on top, "" when none is open.
    std::string openBoxTitle() const { return open_.empty() ? std::string() : open_.back().title; }
    std::string openBoxText() const { return open_.empty() ? std::string() : open_.back().text; }
    /// The player confirms the box on top: it closes and the game's confirmation handler runs
    /// with its title at the next input step. False when no box is open.
    bool confirm();
    /// The player declines the box on top: it closes and nothing is called. False when none.
    bool decline();
    bool hasEndedApplication() const { return ended_; }
    /// Called with every call as it is recorded; an empty listener removes it.
    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void record(HostCall call);

    std::vector<HostCall> calls_;
    std::vector<HostCall> open_;
    Listener listener_;
    bool ended_ = false;
};

}  // namespace platform
