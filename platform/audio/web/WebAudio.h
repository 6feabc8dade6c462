#pragma once
// The audio backend of the web build: Web Audio, with the browser decoding the files (MP3 and
// the rest) from the asset pack. Browsers let a page make sound only after the player has
// touched it, so the sound starts on the first touch, click or key: effects asked for before
// then are not heard, and music started before then begins at that moment. Each file is
// decoded once and kept. A file that is missing or that the browser cannot decode is reported
// once and then played as silence. The browser's audio thread never calls game code.

#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundFiles.h"

namespace platform {

class WebAudio : public Audio {
public:
    /// `resolve` finds the files the game names.
    explicit WebAudio(PathResolver resolve = {});
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void preloadEffect(const std::string& file) override;
    void playEffect(const std::string& file) override;

private:
    PathResolver resolve_;
};

}  // namespace platform
