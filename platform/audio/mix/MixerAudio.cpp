/*
 * Turns file names into decoded sounds and starts them on the shared mixer. Lookup, reading and
 * decoding happen on the calling thread before the mixer is called, so they do not hold up a pull.
 * The cache has no lock, so calls must not overlap.
 */
#include "platform/audio/mix/MixerAudio.h"

namespace platform::mix {

MixerAudio::MixerAudio(std::shared_ptr<Mixer> mixer, PathResolver resolve, FileReader read)
    : mixer_(std::move(mixer)), resolve_(std::move(resolve)), read_(std::move(read)) {}

// Clears the whole mixer, including sounds started on it by others.
MixerAudio::~MixerAudio() { mixer_->stopAll(); }

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    mixer_->playMusic(sound(file), loop);  // a track that cannot play still replaces the old one
}

void MixerAudio::playEffect(const std::string& file) {
    if (std::shared_ptr<const Sound> effect = sound(file)) mixer_->playEffect(std::move(effect));
}

std::shared_ptr<const Sound> MixerAudio::sound(const std::string& file) {
    const auto known = sounds_.find(file);
    if (known != sounds_.end()) return known->second;
    std::shared_ptr<const Sound> decoded;
    const std::string full = findSoundFile(resolve_, file);
    if (!full.empty()) {
        std::string bytes;
        auto sound = std::make_shared<Sound>();
        std::string error;
        if (!read_(full, bytes)) {
            warnUnplayableSound(file, "it cannot be read");
        } else if (!decodeMp3(bytes, *sound, error)) {
            warnUnplayableSound(file, error);
        } else {
            decoded = std::move(sound);
        }
    }
    // Keyed by the requested name; a stored null also prevents a later retry.
    sounds_[file] = decoded;
    return decoded;
}

}  // namespace platform::mix
