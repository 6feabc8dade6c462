#pragma once
// The audio backend that feeds the game's own mixer (Mixer.h) instead of a sound device: a
// host that plays the sound itself pulls the mix from the mixer. Sounds are read through the
// engine's file lookup (so from the application's package where the host gave one) and
// decoded once, when first preloaded or played; a missing or undecodable file is reported
// once and then played as silence.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundFiles.h"
#include "platform/audio/mix/Mixer.h"

namespace platform::mix {

class MixerAudio : public Audio {
public:
    /// The whole content of a file found by the resolver; false when it cannot be read.
    using FileReader = std::function<bool(const std::string& fullPath, std::string& bytes)>;

    /// Plays into `mixer` (which may outlive this backend); `resolve` finds the files and
    /// `read` reads them.
    MixerAudio(std::shared_ptr<Mixer> mixer, PathResolver resolve, FileReader read);
    /// What this backend started stops.
    ~MixerAudio() override;

    void preloadBackgroundMusic(const std::string& file) override { sound(file); }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override { mixer_->stopMusic(); }
    void pauseBackgroundMusic() override { mixer_->pauseMusic(); }
    void resumeBackgroundMusic() override { mixer_->resumeMusic(); }
    bool isBackgroundMusicPlaying() const override { return mixer_->isMusicPlaying(); }
    void preloadEffect(const std::string& file) override { sound(file); }
    void playEffect(const std::string& file) override;

private:
    /// The decoded sound of `file`, or null (a failure is remembered and not reported again).
    std::shared_ptr<const Sound> sound(const std::string& file);

    std::shared_ptr<Mixer> mixer_;
    PathResolver resolve_;
    FileReader read_;
    std::map<std::string, std::shared_ptr<const Sound>> sounds_;
};

}  // namespace platform::mix
