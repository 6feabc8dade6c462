// The game's own mixer: what the host's audio thread pulls is the music and the effects at the
// output rate, summed and clipped; pause, stop and silence; the MP3 decoding of the pack's
// sounds; the backend that reads, decodes once and reports a missing file once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "generated/Names.h"
#include "platform/audio/mix/Mixer.h"
#include "platform/audio/mix/MixerAudio.h"
#include "platform/core/Log.h"

namespace platform::mix {
namespace {

/// A mono sound at `rate` with these samples.
std::shared_ptr<const Sound> mono(std::vector<int16_t> samples, int rate = Mixer::kRate) {
    auto sound = std::make_shared<Sound>();
    sound->rate = rate;
    sound->channels = 1;
    sound->samples = std::move(samples);
    return sound;
}

/// The next `frames` frames the host would pull.
std::vector<int16_t> pull(Mixer& mixer, int frames) {
    // The buffer starts with a value that is not silence, so any sample the mixer fails to write
    // shows up in the comparison.
    std::vector<int16_t> out(static_cast<std::size_t>(frames) * Mixer::kChannels, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

/// The left channel of pulled frames (the right one is checked equal for mono sounds).
std::vector<int16_t> left(const std::vector<int16_t>& pcm) {
    std::vector<int16_t> out;
    for (std::size_t i = 0; i < pcm.size(); i += 2) {
        // An expectation rather than an assertion, since an assertion cannot be used in a function
        // that returns a value.
        EXPECT_EQ(pcm[i], pcm[i + 1]) << "a mono sound is the same on both sides, frame " << i / 2;
        out.push_back(pcm[i]);
    }
    return out;
}

using Samples = std::vector<int16_t>;

TEST(MixerTest, NothingPlayingIsSilence) {
    Mixer mixer;
    // Four frames of two channels are eight samples, and silence has to be written as zeros rather
    // than left out.
    EXPECT_EQ(pull(mixer, 4), Samples(8, 0));
    EXPECT_FALSE(mixer.isMusicPlaying());
}

TEST(MixerTest, SoundsAtHalfTheRateAreStretchedBetweenTheirSamples) {
    Mixer mixer;
    mixer.playMusic(mono({0, 100, 200}, Mixer::kRate / 2), false);
    // Each output frame moves half a sample on: positions 0, 0.5, 1, 1.5, 2 and 2.5 give 0, 50,
    // 100, 150, 200 and 200. The last sample is held since nothing follows it, and then the track
    // is over.
    EXPECT_EQ(left(pull(mixer, 8)), (Samples{0, 50, 100, 150, 200, 200, 0, 0}));
    EXPECT_FALSE(mixer.isMusicPlaying()) << "a track that ran to its end no longer plays";
}

TEST(MixerTest, MixesAtTheRateItIsGiven) {
    Mixer mixer;
    mixer.setRate(48000);
    EXPECT_EQ(mixer.rate(), 48000);
    // 24000 to 48000 is the same one-to-two ratio as in the test above, so the same samples must
    // come out; only the ratio of the two rates matters.
    mixer.playMusic(mono({0, 100, 200}, 24000), false);  // half the output's rate
    EXPECT_EQ(left(pull(mixer, 8)), (Samples{0, 50, 100, 150, 200, 200, 0, 0}));
    mixer.setRate(1);
    EXPECT_EQ(mixer.rate(), Mixer::kLowestRate) << "a rate no output has is brought inside";
}

TEST(MixerTest, MusicAndEffectsPlayAsTold) {
    struct Case {
        const char* what;
        std::function<void(Mixer&)> before;  // what the game did
        int frames;
        Samples heard;  // left channel
        bool musicPlaying;
    };
    const auto track = mono({1000, 2000, 3000});
    const auto click = mono({10, 20});
    // The cases share these two sounds, which playing does not change. Mixed, they add up frame by
    // frame: 1000 + 10, 2000 + 20, then 3000 alone once the click has ended.
    const Case cases[] = {
        {"a looping track starts again", [&](Mixer& m) { m.playMusic(track, true); }, 7,
         {1000, 2000, 3000, 1000, 2000, 3000, 1000}, true},
        {"an effect sounds over the music", [&](Mixer& m) { m.playMusic(track, false); m.playEffect(click); }, 4,
         {1010, 2020, 3000, 0}, false},
        {"paused music is neither heard nor moved on", [&](Mixer& m) { m.playMusic(track, true); m.pauseMusic(); m.playEffect(click); }, 3,
         {10, 20, 0}, false},
        {"stopped music is gone", [&](Mixer& m) { m.playMusic(track, true); m.stopMusic(); m.resumeMusic(); }, 2, {0, 0}, false},
        {"a new track replaces the old one", [&](Mixer& m) { m.playMusic(track, true); m.playMusic(click, true); }, 3,
         {10, 20, 10}, true},
        {"a track that cannot play silences the old one", [&](Mixer& m) { m.playMusic(track, true); m.playMusic(nullptr, true); }, 2,
         {0, 0}, false},
        {"stop all stops the effects too", [&](Mixer& m) { m.playMusic(track, true); m.playEffect(click); m.stopAll(); }, 2, {0, 0}, false},
        {"the sum is clipped", [&](Mixer& m) { m.playMusic(mono({30000, -30000}), false); m.playEffect(mono({30000, -30000})); }, 2,
         {32767, -32768}, false},
    };
    for (const Case& c : cases) {
        // A fresh mixer for each case keeps voices and music from leaking into the next one.
        Mixer mixer;
        c.before(mixer);
        EXPECT_EQ(left(pull(mixer, c.frames)), c.heard) << c.what;
        // Asked after the pull, because a track that does not loop only stops counting as playing
        // once its frames have been pulled.
        EXPECT_EQ(mixer.isMusicPlaying(), c.musicPlaying) << c.what;
    }
}

TEST(MixerTest, PausedMusicGoesOnWhereItWas) {
    Mixer mixer;
    mixer.playMusic(mono({1, 2, 3, 4}), false);
    EXPECT_EQ(left(pull(mixer, 2)), (Samples{1, 2}));
    mixer.pauseMusic();
    // Frames pulled during the pause must not move the track on, or the resumed pull would miss
    // the 3.
    EXPECT_EQ(left(pull(mixer, 2)), (Samples{0, 0}));
    mixer.resumeMusic();
    EXPECT_EQ(left(pull(mixer, 2)), (Samples{3, 4}));
}

TEST(MixerTest, SilenceHoldsEverythingUntilItIsLifted) {
    Mixer mixer;
    mixer.playMusic(mono({1, 2, 3, 4}), false);
    mixer.playEffect(mono({10, 20, 30}));
    EXPECT_EQ(left(pull(mixer, 1)), (Samples{11}));
    mixer.silence(true);
    EXPECT_TRUE(mixer.isSilenced());
    // Three frames go by here, enough to end both sounds if silence merely muted them instead of
    // holding their positions.
    EXPECT_EQ(pull(mixer, 3), Samples(6, 0));
    mixer.playEffect(mono({100}));  // started while silent: waits with the rest
    mixer.silence(false);
    // Everything goes on from its second sample while the new effect begins: 2 + 20 + 100 = 122,
    // then 3 + 30 = 33, then 4 from the music alone.
    EXPECT_EQ(left(pull(mixer, 4)), (Samples{122, 33, 4, 0}));
}

TEST(MixerTest, StereoSoundsKeepTheirSides) {
    auto sound = std::make_shared<Sound>();
    sound->rate = Mixer::kRate;
    sound->channels = 2;
    sound->samples = {100, -100, 200, -200};
    Mixer mixer;
    mixer.playEffect(sound);
    // Samples are interleaved left then right, so four of them are two frames and the third frame
    // is silent.
    EXPECT_EQ(pull(mixer, 3), (Samples{100, -100, 200, -200, 0, 0}));
}

TEST(MixerTest, EffectsBeyondTheVoicesAreDropped) {
    Mixer mixer;
    for (int i = 0; i < Mixer::kEffectVoices; ++i) EXPECT_TRUE(mixer.playEffect(mono({1, 1})));
    EXPECT_FALSE(mixer.playEffect(mono({1000})));
    // Each voice adds 1, so the sum equals the number of voices; the refused effect would have
    // added 1000. The pull also plays the two-sample effects to their end, which frees the voices
    // for the next check.
    EXPECT_EQ(left(pull(mixer, 2)), (Samples{Mixer::kEffectVoices, Mixer::kEffectVoices}));
    EXPECT_TRUE(mixer.playEffect(mono({1000}))) << "an effect that ended frees its voice";
}

TEST(MixerTest, TheHostPullsWhileTheGamePlays) {
    // The game's thread starts and stops sounds while the audio thread pulls.
    Mixer mixer;
    // Atomic because one thread writes it while the other reads it in its loop.
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<int16_t> block(512 * Mixer::kChannels);
        while (!done) mixer.mix(block.data(), 512);
    });
    // One track is started again and again, so the audio thread may be reading it at the moment it
    // is replaced or stopped.
    const auto track = mono(Samples(1000, 7));
    for (int i = 0; i < 2000; ++i) {
        mixer.playMusic(track, i % 2 == 0);
        // The result is ignored on purpose: when the game's loop outruns the pulling thread the
        // voices can be full, and a dropped effect is fine here.
        mixer.playEffect(mono({1, 2, 3}));
        if (i % 3 == 0) mixer.stopAll();
    }
    done = true;
    audio.join();
    // The loop's last round, 1999, is no multiple of 3 and so leaves its sounds running; they are
    // stopped here before silence is expected.
    mixer.stopAll();
    EXPECT_EQ(pull(mixer, 2), Samples(4, 0));
}

// A click and the menu's music track, as the pack names them.
constexpr const char* kClick = lantag::assets::sounds::kButton;
constexpr const char* kTrack = lantag::assets::kMenuMusic;

// Reads a whole file in binary mode. One that cannot be opened gives an empty string, which the
// decoder refuses, so a wrong asset folder shows up as a failed decode.
std::string packFile(const std::string& name) {
    std::ifstream in(std::string(LANTAG_ASSET_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Mp3DecoderTest, DecodesThePacksSounds) {
    for (const char* name : {kClick, kTrack}) {
        Sound sound;
        std::string error;
        ASSERT_TRUE(decodeMp3(packFile(name), sound, error)) << name << ": " << error;
        EXPECT_EQ(sound.rate, 22050) << name;
        EXPECT_EQ(sound.channels, 1) << name;
        long peak = 0;
        // `labs` works in long, so -32768 has a valid absolute value and the type matches `peak`.
        for (int16_t s : sound.samples) peak = std::max(peak, std::labs(s));
        EXPECT_GT(peak, 1000) << name << " is audible";
    }
    Sound music;
    std::string error;
    ASSERT_TRUE(decodeMp3(packFile(kTrack), music, error));
    EXPECT_GT(music.frames(), 10u * 22050) << "the menu's track lasts more than ten seconds";
}

TEST(Mp3DecoderTest, BytesThatAreNoMp3AreRefused) {
    // Three kinds of bad input: nothing at all, a short text, and a real file of the pack that
    // holds a picture.
    for (const std::string& bytes : {std::string(), std::string("not a sound at all"), packFile(lantag::assets::kBackgroundPicture)}) {
        Sound sound;
        std::string error;
        EXPECT_FALSE(decodeMp3(bytes, sound, error)) << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(sound.frames(), 0u);
    }
}

TEST(MixerAudioTest, ReadsAndDecodesEachFileOnceAndReportsAMissingOneOnce) {
    std::vector<std::string> warnings;
    // Clears what earlier tests in the process may have reported, so that this test sees its own
    // first warnings.
    log::resetWarnings();
    log::setSink([&](log::Level level, const std::string& message) {
        if (level == log::Level::Warning) warnings.push_back(message);
    });
    std::map<std::string, int> reads;
    // Shared with the backend, so the test can still pull from the mixer after the backend is
    // gone.
    auto mixer = std::make_shared<Mixer>();
    {
        MixerAudio audio(
            mixer, [](const std::string& name) { return name == "missing.mp3" ? "" : "pack/" + name; },
            [&](const std::string& path, std::string& bytes) {
                ++reads[path];
                // Dropping the five characters of "pack/" gives back the pack's own name. The
                // noise file reads successfully but holds no MP3, so it fails at decoding and not
                // at reading.
                bytes = path == "pack/noise.mp3" ? "noise" : packFile(path.substr(5));
                return true;
            });
        audio.preloadEffect(kClick);
        audio.playEffect(kClick);
        audio.playEffect(kClick);
        audio.playBackgroundMusic(kTrack, true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        audio.pauseBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        audio.resumeBackgroundMusic();
        std::vector<int16_t> pcm(2048 * Mixer::kChannels);
        mixer->mix(pcm.data(), 2048);
        EXPECT_NE(pcm, std::vector<int16_t>(pcm.size(), 0)) << "the track and the clicks are heard";
        // The second round must add neither a warning nor a read: a file that failed to decode is
        // remembered just like a good one.
        for (int i = 0; i < 2; ++i) {
            audio.playEffect("missing.mp3");
            audio.playEffect("noise.mp3");
        }
        audio.playBackgroundMusic("missing.mp3", true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "the missing track replaced the old one";
    }
    // The sink refers to the local `warnings`, so it is removed before that list goes out of
    // scope.
    log::setSink({});
    // One read each, though the click was preloaded and played twice. The missing file is absent
    // from the map because its empty path never reaches the reader.
    EXPECT_EQ(reads, (std::map<std::string, int>{
                         {std::string("pack/") + kClick, 1}, {std::string("pack/") + kTrack, 1}, {"pack/noise.mp3", 1}}));
    // "missing.mp3" was asked for three times, twice as an effect and once as music, and still
    // counts as one warning.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("missing.mp3"), std::string::npos);
    EXPECT_NE(warnings[1].find("noise.mp3"), std::string::npos);
    std::vector<int16_t> after(8);
    mixer->mix(after.data(), 4);
    EXPECT_EQ(after, std::vector<int16_t>(8, 0)) << "what the backend started stops with it";
}

}  // namespace
}  // namespace platform::mix
