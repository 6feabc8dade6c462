#pragma once
// Audio and host services that record what the game asks of them as events and pass the
// calls on to the backend behind them (if any).

#include <functional>
#include <string>

#include "hosts/gamerunner/EventLog.h"
#include "platform/audio/Audio.h"
#include "platform/host/HostServices.h"

namespace lantag::headless {

/// Records "sound", "music", "music_stop", "music_pause" and "music_resume" events.
class TracingAudio : public platform::Audio {
public:
    TracingAudio(EventLog& log, platform::Audio* inner) : log_(log), inner_(inner) {}

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void preloadEffect(const std::string& file) override;
    void playEffect(const std::string& file) override;

private:
    EventLog& log_;
    platform::Audio* inner_;  // not owned; may be null
    bool playing_ = false;    // what the game would hear when there is no backend behind
};

/// Records "host" and "message_box" events; a message box is handed to `onMessageBox`, which
/// keeps it open until the player answers.
class TracingHost : public platform::HostServices {
public:
    using MessageBoxHandler = std::function<void(const std::string& text, const std::string& title)>;
    TracingHost(EventLog& log, platform::HostServices* inner, MessageBoxHandler onMessageBox)
        : log_(log), inner_(inner), onMessageBox_(std::move(onMessageBox)) {}

    void showMessageBox(const std::string& text, const std::string& title) override;
    void displayAds() override { call("displayAds", &platform::HostServices::displayAds); }
    void hideAds() override { call("hideAds", &platform::HostServices::hideAds); }
    void showInterstitial() override { call("showIntersitial", &platform::HostServices::showInterstitial); }
    void playVideoAd() override { call("playVideoAd", &platform::HostServices::playVideoAd); }
    void endApplication() override;

private:
    void call(const char* name, void (platform::HostServices::*method)());

    EventLog& log_;
    platform::HostServices* inner_;  // not owned; may be null
    MessageBoxHandler onMessageBox_;
};

}  // namespace lantag::headless
