/*
 * Turns the choices in an EngineConfig into the renderer, audio, store and host objects an engine
 * runs on. Each factory switches on one config field and gives the caller sole ownership of the
 * result. Null is a valid answer for video None and host External, so real failures are thrown as
 * std::runtime_error instead. The factories keep no state between them and may be called in any
 * order.
 */
#include <SDL.h>

#include <stdexcept>

#include "platform/audio/mix/MixerAudio.h"
#include "platform/audio/record/RecordingAudio.h"
#ifndef LANTAG_NO_SDL_AUDIO
#include "platform/audio/sdl/SdlMixerAudio.h"
#endif
#include "platform/engine/Backends.h"
#include "platform/host/record/RecordingHost.h"
#include "platform/host/sdl/SdlHostServices.h"
#include "platform/render/Renderer.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "platform/resources/FileUtils.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace platform {
namespace {

constexpr const char* kDataFolderOrg = "";
constexpr const char* kDataFolderApp = "lantag";
// Changing this name or the folder name moves the default store; data saved under the old path is
// not looked for.
constexpr const char* kStoreFileName = "lantag.db";

}  // namespace

namespace backends {

std::unique_ptr<Renderer> makeRenderer(const EngineConfig& config) {
    switch (config.video) {
        case EngineConfig::Video::None: return nullptr;
        case EngineConfig::Video::Offscreen: {
            auto renderer = createOffscreenRenderer(config.accelerated);
            // The create function reports failure with null, but null from this factory means no
            // video, so it becomes an exception here.
            if (!renderer) throw std::runtime_error("engine: cannot make the offscreen drawing target");
            return renderer;
        }
        case EngineConfig::Video::Gles2: return std::make_unique<gles2::Gles2Renderer>(config.surfaceSize);
        case EngineConfig::Video::Window: {
            if (!config.window) throw std::runtime_error("engine: video Window needs the host's window");
            auto renderer = createWindowRenderer(config.window, config.accelerated, config.vsync);
            if (!renderer) throw std::runtime_error("engine: cannot draw into the window");
            return renderer;
        }
    }
    // A video value without a case above ends as null, like None, while the other factories throw.
    return nullptr;
}

std::unique_ptr<Audio> makeAudio(const EngineConfig& config) {
    // Captures nothing, so the backend may keep it after the config is gone; FileUtils is fetched
    // at each call.
    PathResolver resolve = [](const std::string& name) { return FileUtils::get().fullPathForFilename(name); };
    switch (config.audio) {
        case EngineConfig::AudioBackend::Sdl:
#ifdef LANTAG_NO_SDL_AUDIO
            // The backend's header is left out of such a build, so the class cannot be named and
            // the choice fails at run time.
            throw std::runtime_error("engine: this build has no SDL_mixer audio (the host plays the game's mix)");
#else
            return std::make_unique<SdlMixerAudio>(std::move(resolve));
#endif
        case EngineConfig::AudioBackend::Record: return std::make_unique<RecordingAudio>(std::move(resolve));
        case EngineConfig::AudioBackend::Mix:
            return std::make_unique<mix::MixerAudio>(config.mixer, std::move(resolve), &FileUtils::readFile);
        case EngineConfig::AudioBackend::Web: break;
    }
    throw std::runtime_error("engine: Web Audio is the browser page's backend");
}

std::unique_ptr<BufferedStore> makeStore(const EngineConfig& config) {
    switch (config.store) {
        case EngineConfig::StoreBackend::Memory: return std::make_unique<MemoryStore>();
        case EngineConfig::StoreBackend::Sqlite:
            // An empty path selects the default location; any other is passed on unchanged.
            return std::make_unique<SqliteStore>(config.storePath.empty() ? defaultStorePath() : config.storePath);
        case EngineConfig::StoreBackend::Web: break;
    }
    throw std::runtime_error("engine: the browser's storage is the browser page's backend");
}

std::unique_ptr<HostServices> makeHost(const EngineConfig& config) {
    switch (config.host) {
        case EngineConfig::HostBackend::Desktop:
            // The cast is unchecked: the window must really be an SDL_Window, or null for boxes
            // without a parent.
            return std::make_unique<SdlHostServices>(static_cast<SDL_Window*>(config.window));
        case EngineConfig::HostBackend::Record: return std::make_unique<RecordingHost>();
        case EngineConfig::HostBackend::External: return nullptr;
        case EngineConfig::HostBackend::Web: break;
    }
    throw std::runtime_error("engine: the page's dialog is the browser page's backend");
}

std::string defaultStorePath() {
    // SDL's user data folder for the game: $XDG_DATA_HOME/lantag/ or ~/.local/share/lantag/.
    char* folder = SDL_GetPrefPath(kDataFolderOrg, kDataFolderApp);
    // SDL returns null when it has no folder to give; the bare file name is then relative to the
    // working directory.
    if (!folder) return kStoreFileName;
    // SDL ends the folder with a separator, so the name is appended directly. The string holds its
    // own copy before the folder is freed.
    std::string path = std::string(folder) + kStoreFileName;
    SDL_free(folder);
    return path;
}

}  // namespace backends

// Null when there is no host or it is of another kind, so callers must check.
SdlHostServices* Engine::desktopHost() { return dynamic_cast<SdlHostServices*>(host_.get()); }

}  // namespace platform
