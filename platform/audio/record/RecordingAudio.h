#pragma once
// An audio backend that plays nothing and keeps the list of what the game asked for: music
// started (with its loop flag), stopped, paused and resumed, effects preloaded and played.
// Tests read the list; the headless driver listens and writes each event to its trace. Like
// the real backend it tracks whether music is playing, and reports a missing file once.
// A track never ends by itself here (the list has no clock), looping or not.

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundFiles.h"

namespace platform {

struct AudioEvent {
    enum class Kind { PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic, PreloadEffect, PlayEffect };
    Kind kind = Kind::PlayEffect;
    std::string file;   // as the game named it; empty for stop, pause and resume
    bool loop = false;  // PlayMusic only
    bool operator==(const AudioEvent&) const = default;

    static AudioEvent playMusic(std::string file, bool loop) { return {Kind::PlayMusic, std::move(file), loop}; }
    static AudioEvent playEffect(std::string file) { return {Kind::PlayEffect, std::move(file), false}; }
    static AudioEvent of(Kind kind) { return {kind, {}, false}; }
};

/// The event's name as the headless trace writes it ("music", "music_stop", "music_pause",
/// "music_resume", "sound", "preload_music", "preload_sound").
const char* audioEventName(AudioEvent::Kind kind);

class RecordingAudio : public Audio {
public:
    using Listener = std::function<void(const AudioEvent&)>;

    /// `resolve` finds the sound files (so that missing ones are reported); with none given,
    /// every file counts as present.
    explicit RecordingAudio(PathResolver resolve = {});

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
    void preloadEffect(const std::string& file) override;
    void playEffect(const std::string& file) override;

    /// Everything asked for since construction (or `clear`), in order.
    const std::vector<AudioEvent>& events() const { return events_; }
    /// Only the events of one kind, in order.
    std::vector<AudioEvent> eventsOf(AudioEvent::Kind kind) const;
    void clear() { events_.clear(); }
    /// The track last started ("" before any), and whether it loops.
    const std::string& currentMusic() const { return music_; }
    bool isMusicLooping() const { return loop_; }
    /// Called with every event as it is recorded; an empty listener removes it.
    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    void record(AudioEvent event);
    bool found(const std::string& file) const;

    PathResolver resolve_;
    std::vector<AudioEvent> events_;
    Listener listener_;
    std::string music_;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace platform
