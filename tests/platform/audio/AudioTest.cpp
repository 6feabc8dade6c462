/*
 * Runs two audio backends through the same kinds of calls: one that records what it is asked to
 * play, and one that plays through SDL. Both fixtures collect the logged warnings in a list, and
 * the richer one adds a temporary folder holding a playable tone and an undecodable file. Its
 * resolver gives the backends their paths, so a test controls which names exist. The tests then
 * compare the playing state and the exact number of warnings, which is one for each bad file
 * however often it is asked for.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/record/RecordingAudio.h"
#include "platform/audio/sdl/SdlMixerAudio.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;
using platform::AudioEvent;
using Kind = platform::AudioEvent::Kind;

namespace {

// The warnings logged while a test runs.
struct Warnings : ::testing::Test {
    std::vector<std::string> lines;
    void SetUp() override {
        // Tests can share a process and reuse names such as missing.mp3, so the log's warning
        // state is cleared before each test counts its own.
        platform::log::resetWarnings();
        platform::log::setSink([this](platform::log::Level level, const std::string& message) {
            if (level == platform::log::Level::Warning) lines.push_back(message);
        });
    }
    // The sink holds a pointer to this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { platform::log::setSink({}); }
};

// A folder with a short tone "tone.wav" and a file "noise.wav" that is not sound.
struct SoundFolder : Warnings {
    fs::path dir;
    void SetUp() override {
        // An override does not run the base version by itself; without this call no warning would
        // reach `lines`.
        Warnings::SetUp();
        std::string pattern = (fs::temp_directory_path() / "lantag-audio-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern must be a writable string and `dir`
        // can only be taken from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        writeTone(dir / "tone.wav");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test opens it.
        std::ofstream(dir / "noise.wav") << "this is not a sound";
    }
    void TearDown() override {
        Warnings::TearDown();
        fs::remove_all(dir);
    }
    platform::PathResolver resolver() const {
        // The folder is copied into the closure, so the resolver does not depend on the fixture. A
        // name that is not in the folder gives an empty path.
        return [folder = dir](const std::string& name) {
            return fs::exists(folder / name) ? (folder / name).string() : std::string();
        };
    }
    // Writes half a second of a 440 Hz sine as a 16-bit mono WAV: 22050 / 2 = 11025 samples, or
    // 22050 bytes of sound after a 44-byte header.
    static void writeTone(const fs::path& path) {
        const uint32_t rate = 22050, samples = rate / 2;
        std::vector<int16_t> pcm(samples);
        for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
        std::ofstream out(path, std::ios::binary);
        // WAV fields are little-endian and these helpers write the value as it lies in memory, so
        // they rely on a little-endian host.
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const uint32_t bytes = samples * 2;
        out << "RIFF";
        // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data chunk's header make 36, so the field holds 22086 here.
        u32(36 + bytes);
        out << "WAVEfmt ";
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(rate);
        // Bytes per second, 44100 here; the next two fields are the bytes per frame and the bits
        // per sample.
        u32(rate * 2);
        u16(2);
        u16(16);
        out << "data";
        u32(bytes);
        out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    }
};

}  // namespace

TEST_F(Warnings, TheRecordingBackendKeepsTheListOfWhatWasPlayed) {
    platform::RecordingAudio audio;
    std::vector<AudioEvent> heard;
    audio.setListener([&](const AudioEvent& event) { heard.push_back(event); });
    // The calls go through the general interface, while the recorded list is read from the
    // concrete object.
    platform::Audio& game = audio;

    game.preloadBackgroundMusic("intro.mp3");
    game.preloadEffect("click.mp3");
    EXPECT_FALSE(game.isBackgroundMusicPlaying());
    game.playBackgroundMusic("theme.mp3", true);
    EXPECT_TRUE(game.isBackgroundMusicPlaying());
    game.playEffect("click.mp3");
    game.pauseBackgroundMusic();
    EXPECT_FALSE(game.isBackgroundMusicPlaying());
    game.resumeBackgroundMusic();
    EXPECT_TRUE(game.isBackgroundMusicPlaying());
    // Starting a track over another one needs no stop first, and the expected list shows that no
    // stop event is added for it.
    game.playBackgroundMusic("match.mp3", false);
    EXPECT_EQ(audio.currentMusic(), "match.mp3");
    EXPECT_FALSE(audio.isMusicLooping());
    game.stopBackgroundMusic();
    EXPECT_FALSE(game.isBackgroundMusicPlaying());
    game.resumeBackgroundMusic();  // nothing to resume after a stop
    EXPECT_FALSE(game.isBackgroundMusicPlaying());

    // Calls are listed in order even when they change nothing, like the last resume, while asking
    // whether music plays leaves no entry.
    const std::vector<AudioEvent> expected = {
        {Kind::PreloadMusic, "intro.mp3", false},
        {Kind::PreloadEffect, "click.mp3", false},
        AudioEvent::playMusic("theme.mp3", true),
        AudioEvent::playEffect("click.mp3"),
        AudioEvent::of(Kind::PauseMusic),
        AudioEvent::of(Kind::ResumeMusic),
        AudioEvent::playMusic("match.mp3", false),
        AudioEvent::of(Kind::StopMusic),
        AudioEvent::of(Kind::ResumeMusic),
    };
    EXPECT_EQ(audio.events(), expected);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(audio.eventsOf(Kind::PlayMusic).size(), 2u);
    EXPECT_STREQ(platform::audioEventName(Kind::PlayEffect), "sound");
    EXPECT_STREQ(platform::audioEventName(Kind::StopMusic), "music_stop");
    EXPECT_TRUE(lines.empty());  // no resolver: every file counts as present
}

TEST_F(SoundFolder, TheRecordingBackendReportsAMissingFileOnceAndKeepsRecording) {
    platform::RecordingAudio audio(resolver());
    audio.playEffect("missing.mp3");
    audio.playEffect("missing.mp3");
    audio.preloadEffect("tone.wav");
    audio.playBackgroundMusic("missing-track.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());  // silence
    // All four calls are recorded, the three for missing files included; only the repeated warning
    // is held back.
    EXPECT_EQ(audio.events().size(), 4u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("missing.mp3"), std::string::npos);
    EXPECT_NE(lines[1].find("missing-track.mp3"), std::string::npos);
}

TEST_F(SoundFolder, TheMixerBackendPlaysOnTheDummyDriver) {
    // The last argument 0 keeps a driver already set in the environment. It must be set before the
    // backend is built, because SDL reads it when it opens the audio.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SdlMixerAudio audio(resolver());
    ASSERT_TRUE(audio.hasDevice());
    audio.preloadEffect("tone.wav");
    audio.playEffect("tone.wav");
    audio.playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The message is only evaluated when the check fails, so `front()` is not called on an empty
    // list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SoundFolder, TheMixerBackendPlaysMissingAndBrokenFilesAsSilenceWithOneWarningEach) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SdlMixerAudio audio(resolver());
    ASSERT_TRUE(audio.hasDevice());
    // A real track has to be running first, or the later check that the missing one silences it
    // would prove nothing.
    audio.playBackgroundMusic("tone.wav", true);
    // Nine calls on two bad files give two warnings: preloading and playing the same missing name
    // share one.
    for (int i = 0; i < 3; ++i) {
        audio.preloadEffect("missing.mp3");
        audio.playEffect("missing.mp3");
        audio.playEffect("noise.wav");
    }
    audio.playBackgroundMusic("missing-track.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());  // the old track stopped for the silent one
    audio.playBackgroundMusic("missing-track.mp3", false);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("missing.mp3"), std::string::npos);
    EXPECT_NE(lines[1].find("noise.wav"), std::string::npos);
    EXPECT_NE(lines[2].find("missing-track.mp3"), std::string::npos);
}

TEST_F(SoundFolder, TheMixerBackendDecodesPreloadedEffectsAheadAndPlaysThemWhenAsked) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Separate names make separate files to decode, so several preloads can be waiting when the
    // first effect is played.
    for (int i = 0; i < 3; ++i) fs::copy_file(dir / "tone.wav", dir / ("tone" + std::to_string(i) + ".wav"));
    {
        platform::SdlMixerAudio audio(resolver());
        ASSERT_TRUE(audio.hasDevice());
        // Played at once after the preload (the worker may not have begun), twice, and a broken
        // one: one warning, when it is played, and never twice.
        for (const char* name : {"tone.wav", "tone0.wav", "tone1.wav", "tone2.wav", "noise.wav"}) audio.preloadEffect(name);
        // The broken file has been preloaded by now, yet its warning waits until it is played.
        EXPECT_TRUE(lines.empty());
        audio.playEffect("tone2.wav");
        audio.playEffect("tone.wav");
        audio.playEffect("tone.wav");
        audio.playEffect("noise.wav");
        audio.playEffect("noise.wav");
        audio.preloadEffect("noise.wav");
        ASSERT_EQ(lines.size(), 1u) << lines.back();
        EXPECT_NE(lines[0].find("noise.wav"), std::string::npos);
        // tone0 and tone1 were never played: they go with the backend, decoded or not.
    }
    // Destroying the backend with unplayed preloads left over must not log anything more.
    EXPECT_EQ(lines.size(), 1u);
}
