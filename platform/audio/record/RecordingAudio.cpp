/*
 * Records audio requests as events and keeps a small model of the music state. Each request
 * updates that state or checks the file first, then goes through record, so a listener that
 * queries this object sees the state after the request.
 */
#include "platform/audio/record/RecordingAudio.h"

namespace platform {

const char* audioEventName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::PreloadMusic: return "preload_music";
        case AudioEvent::Kind::PlayMusic: return "music";
        case AudioEvent::Kind::StopMusic: return "music_stop";
        case AudioEvent::Kind::PauseMusic: return "music_pause";
        case AudioEvent::Kind::ResumeMusic: return "music_resume";
        case AudioEvent::Kind::PreloadEffect: return "preload_sound";
        case AudioEvent::Kind::PlayEffect: return "sound";
    }
    // Reached only by a value outside the enumeration.
    return "sound";
}

RecordingAudio::RecordingAudio(PathResolver resolve) : resolve_(std::move(resolve)) {}

bool RecordingAudio::found(const std::string& file) const {
    // Without a resolver the lookup is skipped, so no warning is given; with one, a missing file
    // is warned about inside findSoundFile.
    return !resolve_ || !findSoundFile(resolve_, file).empty();
}

void RecordingAudio::record(AudioEvent event) {
    // Stored before the listener runs, so events() already includes it. The listener receives the
    // parameter and not the list element, which stays valid even if it calls clear().
    events_.push_back(event);
    if (listener_) listener_(event);
}

void RecordingAudio::preloadBackgroundMusic(const std::string& file) {
    // Called for its warning; the event is recorded either way.
    found(file);
    record({AudioEvent::Kind::PreloadMusic, file, false});
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    loop_ = loop;
    playing_ = found(file);  // a missing track is silence: nothing plays
    paused_ = false;
    record(AudioEvent::playMusic(file, loop));
}

void RecordingAudio::stopBackgroundMusic() {
    // The track name and loop flag are kept, so currentMusic() still answers after a stop.
    playing_ = false;
    paused_ = false;
    record(AudioEvent::of(AudioEvent::Kind::StopMusic));
}

void RecordingAudio::pauseBackgroundMusic() {
    // With nothing playing, a pause leaves no paused state behind.
    paused_ = playing_;
    record(AudioEvent::of(AudioEvent::Kind::PauseMusic));
}

void RecordingAudio::resumeBackgroundMusic() {
    // Does not touch playing_, so resuming after a stop starts nothing.
    paused_ = false;
    record(AudioEvent::of(AudioEvent::Kind::ResumeMusic));
}

void RecordingAudio::preloadEffect(const std::string& file) {
    found(file);
    record({AudioEvent::Kind::PreloadEffect, file, false});
}

void RecordingAudio::playEffect(const std::string& file) {
    found(file);
    record(AudioEvent::playEffect(file));
}

std::vector<AudioEvent> RecordingAudio::eventsOf(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> list;
    for (const AudioEvent& event : events_) {
        if (event.kind == kind) list.push_back(event);
    }
    return list;
}

}  // namespace platform
