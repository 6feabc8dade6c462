#pragma once
// The audio backend of the web build: Web Audio, with the browser decoding the files (MP3 and
// the rest) from the asset pack. Browsers let a page make sound only after the player has
// touched it, so the sound starts on the first touch, click or key: effects asked for before
// then are not heard, and music started before then begins at that moment. Each file is
// decoded once and kept. A file that is missing or that the browser cannot decode is reported
// once and then played as silence. The browser's audio thread never calls game code.
// While the page is still downloading files of the pack (`filesArrived(true)`), a sound not
// there yet is not missing: music asked for starts, and sounds asked to be read ahead are
// read, once it has arrived; an effect not there yet is not heard.

#include <optional>
#include <string>
#include <vector>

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

    /// Files of the pack have arrived: the sounds that waited for them are read or played.
    /// `more`: more are on their way (until called with false, a sound not found waits).
    void filesArrived(bool more);

private:
    /// The sound's file, or "" when it is not there; "" without a warning while it may still
    /// arrive.
    std::string soundFile(const std::string& file) const;
    bool mayArrive(const std::string& file) const;

    struct Track {
        std::string file;
        bool loop = false;
        bool paused = false;  // the game went to the background meanwhile
    };
    PathResolver resolve_;
    bool filesArriving_ = false;
    std::vector<std::string> preloadsWaiting_;
    std::optional<Track> musicWaiting_;
};

}  // namespace platform
