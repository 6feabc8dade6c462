#pragma once
// The whole game as the Android library runs it on the host's GL thread: the engine made for
// a phone, the application's start-up and lifecycle, the frame pacing, and the host's input
// turned into the director's. The JNI entries (JniEntry.cpp) own one of these.
//
// The engine for a phone: GL ES 2 drawing into the host's current GL context, the sound mixed
// by the game's own mixer (the host pulls it into the phone's audio output), the files read
// from the application's package through the host's reader (or from a folder), the SQLite
// store "lantag.db" in the application's data folder, and the host class's services through
// JNI. Nothing of SDL's Java side is needed.

#include <functional>
#include <memory>
#include <string>

#include "hosts/android/FramePacer.h"
#include "hosts/android/JniHost.h"
#include "platform/core/Geometry.h"
#include "platform/engine/Engine.h"

namespace platform {
class FileSource;
namespace mix {
class Mixer;
}
}  // namespace platform
namespace lantag {
class Application;
}
namespace platform::gles2 {
class Gles2Renderer;
}

namespace lantag::android {

/// Where the game's files are: the asset pack (pictures, atlases, fonts, sounds) and the
/// application's own data folder, where the store is kept. With a `package` the pack is read
/// from it (the application's package, through the host) and `assets` is not used.
struct Folders {
    std::string assets;
    std::string data;
    std::shared_ptr<const platform::FileSource> package;
};

/// What a test changes about the engine before it is made, and what it attaches once it is
/// made (before start-up runs). Left empty on a device.
struct Customisation {
    std::function<void(platform::EngineConfig&)> config;
    std::function<void(platform::Engine&)> engineMade;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class AndroidGame {
public:
    /// The store file inside the data folder.
    static constexpr const char* kStoreFile = "lantag.db";

    /// The engine in the GL context current on this thread, with a `surface` of that many
    /// pixels, playing into `mixer`; then start-up runs (the splash first). Throws
    /// std::runtime_error when the renderer cannot be made.
    AndroidGame(const Folders& folders, platform::Size surface, std::shared_ptr<platform::mix::Mixer> mixer,
                const Customisation& customisation = {});
    ~AndroidGame();
    AndroidGame(const AndroidGame&) = delete;
    AndroidGame& operator=(const AndroidGame&) = delete;

    /// The host made the surface again after its GL context was lost; the new context is
    /// current. Every picture is uploaded again and "event_come_to_foreground" is posted;
    /// start-up does not run again.
    void surfaceRecreated(platform::Size surface);
    /// Before a game goes whose GL context is already lost: its GL names are forgotten, not
    /// deleted (in the context now current they may name something else).
    void abandonLostContext();
    /// The surface has a new size: the design area fills it, exact fit.
    void surfaceChanged(platform::Size surface);
    /// Steps the frames due at `now` (seconds of a monotonic clock), then draws the frame.
    void drawFrame(double now);

    /// A touch at `pixels` of the surface (origin top-left, y down).
    void touch(TouchPhase phase, int id, platform::Vec2 pixels);
    void backKey();
    /// The application goes to the background / comes back. Repeats are ignored.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// The game ended itself (the player confirmed "Exit").
    bool hasEnded();

    platform::Engine& engine() { return *engine_; }
    platform::gles2::Gles2Renderer& renderer();

private:
    static platform::EngineConfig configFor(const Folders& folders, platform::Size surface,
                                            std::shared_ptr<platform::mix::Mixer> mixer, JniHost& host);

    JniHost host_;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<lantag::Application> app_;
    platform::Size surface_;
    FramePacer pacer_;
    bool paused_ = false;
};

}  // namespace lantag::android
