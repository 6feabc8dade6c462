/*
 * Sums one music voice and a limited set of effect voices into interleaved 16-bit stereo, one
 * output frame at a time. The control methods only replace voices or set flags; sound advances
 * solely when `mix` pulls it through `addFrame`. One mutex guards all this state, and `mix` holds
 * it for a whole pull, so a change lands between pulls. `addFrame` takes no lock itself and relies
 * on its caller's.
 */
#include "platform/audio/mix/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::mix {

void Mixer::playMusic(std::shared_ptr<const Sound> track, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    music_ = Voice{std::move(track), 0, loop};
    musicPaused_ = false;
}

void Mixer::stopMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    music_ = Voice{};
    musicPaused_ = false;
}

void Mixer::pauseMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (music_.sound) musicPaused_ = true;
}

void Mixer::resumeMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    musicPaused_ = false;
}

bool Mixer::isMusicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return music_.sound && !musicPaused_;
}

bool Mixer::playEffect(std::shared_ptr<const Sound> effect) {
    if (!effect || effect->frames() == 0) return true;  // nothing to hear, nothing dropped
    std::lock_guard<std::mutex> lock(mutex_);
    // Finished effects give up their place only at the end of an unsilenced `mix`, so until then
    // they still count here.
    if (static_cast<int>(effects_.size()) >= kEffectVoices) return false;
    effects_.push_back(Voice{std::move(effect), 0, false});
    return true;
}

void Mixer::stopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    music_ = Voice{};
    musicPaused_ = false;
    effects_.clear();
}

void Mixer::silence(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    silenced_ = on;
}

bool Mixer::isSilenced() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return silenced_;
}

void Mixer::setRate(int framesPerSecond) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lower bound also keeps the divisor in `addFrame` above zero.
    rate_ = std::clamp(framesPerSecond, kLowestRate, kHighestRate);
}

int Mixer::rate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rate_;
}

bool Mixer::addFrame(Voice& voice, int rate, int32_t& left, int32_t& right) {
    const Sound& sound = *voice.sound;
    const std::size_t frames = sound.frames();
    if (frames == 0) return false;
    // Keeps the overshoot when a loop wraps: with 1000 frames, 1000.5 becomes 0.5.
    if (voice.position >= static_cast<double>(frames)) voice.position = std::fmod(voice.position, static_cast<double>(frames));
    // Linear interpolation between the two source frames around the position; past the last
    // frame a looping sound goes on with its first.
    const std::size_t at = static_cast<std::size_t>(voice.position);
    // At position 2.25, samples 100 and 200 in frames 2 and 3 give 125.
    const double part = voice.position - static_cast<double>(at);
    std::size_t next = at + 1;
    if (next >= frames) next = voice.loop ? 0 : at;
    const int channels = sound.channels;
    for (int c = 0; c < 2; ++c) {
        const int source = channels == 1 ? 0 : c;
        const double a = sound.samples[at * channels + source];
        const double b = sound.samples[next * channels + source];
        (c == 0 ? left : right) += static_cast<int32_t>(std::lround(a + (b - a) * part));
    }
    // A 22050 Hz sound mixed at 44100 moves half a frame per output frame, which keeps its pitch.
    voice.position += static_cast<double>(sound.rate) / rate;
    return voice.loop || voice.position < static_cast<double>(frames);  // ended with its last frame
}

void Mixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (silenced_) {
        std::memset(out, 0, sizeof(int16_t) * kChannels * static_cast<std::size_t>(frames));
        return;
    }
    for (int f = 0; f < frames; ++f) {
        // Summed in 32 bits so that loud voices cannot overflow before the clamp: 40000 comes out
        // as 32767.
        int32_t left = 0, right = 0;
        if (music_.sound && !musicPaused_ && !addFrame(music_, rate_, left, right)) music_ = Voice{};
        for (Voice& effect : effects_) {
            // Only emptied here, since erasing would invalidate the running loop; the erase after
            // the last frame removes it.
            if (effect.sound && !addFrame(effect, rate_, left, right)) effect.sound.reset();
        }
        out[2 * f] = static_cast<int16_t>(std::clamp<int32_t>(left, INT16_MIN, INT16_MAX));
        out[2 * f + 1] = static_cast<int16_t>(std::clamp<int32_t>(right, INT16_MIN, INT16_MAX));
    }
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(), [](const Voice& v) { return !v.sound; }),
                   effects_.end());
}

}  // namespace platform::mix
