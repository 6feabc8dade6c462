#pragma once
// The audio backend that plays through SDL_mixer: one music track at a time, effects on a
// pool of mixing channels. Tracks and effects are decoded once and kept; a preloaded effect
// is decoded on a worker of low priority (or when first played, whichever comes first). A missing or undecodable file is reported once and then played as
// silence; so is a machine without a sound device (the whole backend is then silent).
// SDL's audio thread only mixes: this backend registers no callbacks into game code.
// Headless runs and tests set SDL_AUDIODRIVER=dummy.

#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundFiles.h"

namespace platform {

class SdlMixerAudio : public Audio {
public:
    /// Opens the sound device; `resolve` finds the files the game names.
    explicit SdlMixerAudio(PathResolver resolve = {});
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    /// True when a sound device was opened (else everything is silent).
    bool hasDevice() const;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void preloadEffect(const std::string& file) override;
    void playEffect(const std::string& file) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
