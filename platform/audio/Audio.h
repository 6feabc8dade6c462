#pragma once
// Audio: one background music track at a time and short sound effects. File names are
// passed as the game names them; backends resolve them through the file search path.
// A missing file is reported once and otherwise ignored (silence).

#include <string>

namespace platform {

class Audio {
public:
    virtual ~Audio() = default;
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    /// Starts `file`, replacing any track that plays.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void playEffect(const std::string& file) = 0;
};

}  // namespace platform
