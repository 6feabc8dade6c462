#pragma once
// The engine put together for one host: the director and the backends the host chose, created
// and attached to the director, and torn down in a safe order (the scenes go first, while the
// services they use still work). A host makes one Engine and runs the director's frames.
//
//     platform::EngineConfig config;
//     config.assetDirs = {"build/assets/pack"};
//     config.video = platform::EngineConfig::Video::Offscreen;
//     config.audio = platform::EngineConfig::Audio::Record;
//     platform::Engine engine(config);
//     engine.director().runWithScene(scene);

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {

class Director;
class Renderer;
class Audio;
class RecordingAudio;
class BufferedStore;
class HostServices;
class RecordingHost;
class SdlHostServices;
class TextureCache;
class FrameCache;
class FileSource;
namespace mix {
class Mixer;
}

struct EngineConfig {
    enum class Video { Window, Offscreen, Gles2, None };
    // Web: the browser page's backends (the web build only; Sdl, Mix, Sqlite and Desktop are
    // the native build's).
    enum class AudioBackend { Sdl, Record, Web, Mix };
    enum class StoreBackend { Sqlite, Memory, Web };
    enum class HostBackend { Desktop, Record, External, Web };

    /// Folders where the game's files are looked up, in order (FileUtils' search path).
    std::vector<std::string> assetDirs;
    /// Where the files in those folders are read from; null: the file system. (A package's
    /// source takes the folder "" for its root.)
    std::shared_ptr<const FileSource> files;
    /// Window: draws into `window` (an SDL_Window* the host made and keeps); Offscreen: the
    /// hidden 320 x 480 target, no display needed; Gles2: OpenGL ES 2 into the GL context
    /// current on the calling thread (a phone's GL view, the page's WebGL canvas),
    /// `surfaceSize` pixels; None: no drawing at all.
    Video video = Video::Offscreen;
    void* window = nullptr;
    Size surfaceSize{320, 480};
    /// The GPU renderer where there is one (else the software renderer).
    bool accelerated = true;
    bool vsync = true;
    /// Sdl plays through SDL_mixer (set SDL_AUDIODRIVER=dummy for silence); Record keeps a
    /// list; Web plays through the browser's Web Audio; Mix plays into `mixer`, which the host
    /// pulls the sound from.
    AudioBackend audio = AudioBackend::Record;
    std::shared_ptr<mix::Mixer> mixer;
    /// Sqlite keeps the state in `storePath` ("" = `defaultStorePath()`); Memory keeps nothing;
    /// Web keeps it in the browser's local storage.
    StoreBackend store = StoreBackend::Sqlite;
    std::string storePath;
    /// Desktop shows SDL message boxes (parented to `window`); Record keeps a list; External
    /// uses `externalHost`, the host's own services (not owned; it outlives the engine); Web
    /// shows the page's own dialog.
    HostBackend host = HostBackend::Record;
    HostServices* externalHost = nullptr;
};

class Engine {
public:
    /// Creates the director and the backends of `config` and attaches them. Throws
    /// std::runtime_error when the chosen video target cannot be made.
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The store file used when the configuration names none: "lantag.db" in the user's data
    /// folder for the game ($XDG_DATA_HOME/lantag/, else ~/.local/share/lantag/), made when
    /// missing; "lantag.db" in the working folder when there is no such folder.
    static std::string defaultStorePath();

    const EngineConfig& config() const { return config_; }
    Director& director() { return *director_; }
    /// Null when the configuration asked for no video.
    Renderer* renderer() { return renderer_.get(); }
    TextureCache& textures() { return *textures_; }
    FrameCache& frames() { return *frames_; }
    Audio& audio() { return *audio_; }
    BufferedStore& store() { return *store_; }
    HostServices& host() { return host_ ? *host_ : *config_.externalHost; }
    /// The recording backends, or null when the other backend was chosen.
    RecordingAudio* recordingAudio();
    RecordingHost* recordingHost();
    SdlHostServices* desktopHost();

private:
    EngineConfig config_;
    // Declared in the order of making; they go in reverse, the director first.
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FrameCache> frames_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<BufferedStore> store_;
    std::unique_ptr<HostServices> host_;
    std::unique_ptr<Director> director_;
};

}  // namespace platform
