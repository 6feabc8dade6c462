/*
 * Keeps two lists: `calls_`, the history of requests, and `open_`, a stack of boxes still waiting
 * for an answer. Answering a box shortens only the stack, and `clear` empties only the history, so
 * either can hold a box the other lacks.
 */
#include "platform/host/record/RecordingHost.h"

namespace platform {

const char* hostCallName(HostCall::Kind kind) {
    switch (kind) {
        case HostCall::Kind::MessageBox: return "messageBox";
        case HostCall::Kind::DisplayAds: return "displayAds";
        case HostCall::Kind::HideAds: return "hideAds";
        case HostCall::Kind::ShowInterstitial: return "showIntersitial";  // the host's own spelling
        case HostCall::Kind::PlayVideoAd: return "playVideoAd";
        case HostCall::Kind::EndApplication: return "endApplication";
    }
    return "messageBox";
}

void RecordingHost::record(HostCall call) {
    calls_.push_back(call);
    // The call is stored first, so the listener already finds it at the end of `calls()`.
    if (listener_) listener_(call);
}

void RecordingHost::showMessageBox(const std::string& text, const std::string& title) {
    HostCall box{HostCall::Kind::MessageBox, title, text};
    // Opened before it is recorded, so a listener can answer the box from inside its own
    // notification.
    open_.push_back(box);
    record(std::move(box));
}

void RecordingHost::endApplication() {
    ended_ = true;
    record({HostCall::Kind::EndApplication, {}, {}});
}

std::vector<std::string> RecordingHost::callNames() const {
    std::vector<std::string> names;
    for (const HostCall& call : calls_) names.push_back(hostCallName(call.kind));
    return names;
}

bool RecordingHost::confirm() {
    if (open_.empty()) return false;
    // Copied because `pop_back` destroys the box that holds it. With A then B shown, the first
    // confirm answers B.
    const std::string title = open_.back().title;
    open_.pop_back();
    deliverConfirmation(title);
    return true;
}

bool RecordingHost::decline() {
    if (open_.empty()) return false;
    open_.pop_back();
    return true;
}

}  // namespace platform
