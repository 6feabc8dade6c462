#pragma once
// The game's own sound mixer, for a host that plays the sound itself (the Android library's
// host pulls it into the phone's audio output): decoded sounds in, 16-bit stereo PCM out.
// One music track (looping or not, pausable) and up to kEffectVoices effects at once, each at
// full volume, summed and clipped, as the desktop's mixer does. The game's thread starts and
// stops sounds; the host's audio thread pulls with `mix`; `silence` may come from any thread
// and takes effect at the next pull.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::mix {

/// Decoded sound: 16-bit samples, interleaved when there are two channels.
struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

/// Decodes an MP3 file's bytes; false with `error` set when they are not one.
bool decodeMp3(const std::string& bytes, Sound& out, std::string& error);

class Mixer {
public:
    /// What `mix` puts out: frames a second (until `setRate` says otherwise), channels (left,
    /// right) per frame.
    static constexpr int kRate = 44100;
    /// The rates `setRate` takes; others are brought inside.
    static constexpr int kLowestRate = 8000;
    static constexpr int kHighestRate = 192000;
    static constexpr int kChannels = 2;
    /// Effects sounding at once; one more started while all sound is dropped.
    static constexpr int kEffectVoices = 16;

    /// Starts `track` from its beginning, replacing the one that plays (null: silence).
    void playMusic(std::shared_ptr<const Sound> track, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    /// A track is playing and not paused (one that ran to its end is not).
    bool isMusicPlaying() const;
    /// Starts an effect; false when every voice is busy (it is dropped).
    bool playEffect(std::shared_ptr<const Sound> effect);
    /// Stops the music and every effect.
    void stopAll();

    /// While silenced, every pull is silence and nothing advances; what was playing goes on
    /// where it was once the silence is lifted.
    void silence(bool on);
    bool isSilenced() const;

    /// The mix is made at `framesPerSecond` from the next pull on (the output's own rate: a
    /// phone's low-latency path wants its native one, often 48 kHz).
    void setRate(int framesPerSecond);
    int rate() const;

    /// Writes `frames` frames (kChannels samples each) of the mix to `out`, and advances.
    void mix(int16_t* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const Sound> sound;
        double position = 0;  // in the sound's own frames
        bool loop = false;
    };
    /// Adds the voice's next frame (both channels) to `left` and `right` and advances it;
    /// false when that was its last.
    static bool addFrame(Voice& voice, int rate, int32_t& left, int32_t& right);

    mutable std::mutex mutex_;
    Voice music_;
    bool musicPaused_ = false;
    std::vector<Voice> effects_;
    bool silenced_ = false;
    int rate_ = kRate;
};

}  // namespace platform::mix
