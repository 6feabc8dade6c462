#include "platform/engine/Engine.h"

#include <SDL.h>

#include <stdexcept>

#include "platform/audio/record/RecordingAudio.h"
#include "platform/audio/sdl/SdlMixerAudio.h"
#include "platform/director/Director.h"
#include "platform/host/record/RecordingHost.h"
#include "platform/host/sdl/SdlHostServices.h"
#include "platform/render/Renderer.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace platform {
namespace {

constexpr const char* kDataFolderOrg = "";
constexpr const char* kDataFolderApp = "lantag";
constexpr const char* kStoreFileName = "lantag.db";

std::unique_ptr<Renderer> makeRenderer(const EngineConfig& config) {
    switch (config.video) {
        case EngineConfig::Video::None: return nullptr;
        case EngineConfig::Video::Offscreen: {
            auto renderer = createOffscreenRenderer(config.accelerated);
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
    return nullptr;
}

std::unique_ptr<Audio> makeAudio(const EngineConfig& config) {
    PathResolver resolve = [](const std::string& name) { return FileUtils::get().fullPathForFilename(name); };
    if (config.audio == EngineConfig::AudioBackend::Sdl) return std::make_unique<SdlMixerAudio>(std::move(resolve));
    return std::make_unique<RecordingAudio>(std::move(resolve));
}

std::unique_ptr<BufferedStore> makeStore(const EngineConfig& config) {
    if (config.store == EngineConfig::StoreBackend::Memory) return std::make_unique<MemoryStore>();
    return std::make_unique<SqliteStore>(config.storePath.empty() ? Engine::defaultStorePath() : config.storePath);
}

std::unique_ptr<HostServices> makeHost(const EngineConfig& config) {
    if (config.host == EngineConfig::HostBackend::Desktop) {
        return std::make_unique<SdlHostServices>(static_cast<SDL_Window*>(config.window));
    }
    if (config.host == EngineConfig::HostBackend::External) return nullptr;
    return std::make_unique<RecordingHost>();
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (config_.host == EngineConfig::HostBackend::External && !config_.externalHost) {
        throw std::runtime_error("engine: host External needs the host's services");
    }
    FileUtils::get().setSearchPaths(config_.assetDirs);
    renderer_ = makeRenderer(config_);
    textures_ = std::make_unique<TextureCache>();
    frames_ = std::make_unique<FrameCache>(*textures_);
    audio_ = makeAudio(config_);
    store_ = makeStore(config_);
    host_ = makeHost(config_);
    director_ = std::make_unique<Director>();
    if (renderer_) director_->attach(renderer_.get());
    director_->attach(textures_.get());
    director_->attach(frames_.get());
    director_->attach(audio_.get());
    director_->attach(store_.get());
    director_->attach(host_ ? host_.get() : config_.externalHost);
    // Once a scene has gone, the pictures only it showed go too: the cache keeps what the
    // running scene shows and what is read ahead for the next one, however long the session.
    director_->setSceneGoneListener([textures = textures_.get()] { textures->sceneChanged(); });
}

Engine::~Engine() {
    director_.reset();  // scenes leave while every service still works
}

std::string Engine::defaultStorePath() {
    // SDL's user data folder for the game: $XDG_DATA_HOME/lantag/ or ~/.local/share/lantag/.
    char* folder = SDL_GetPrefPath(kDataFolderOrg, kDataFolderApp);
    if (!folder) return kStoreFileName;
    std::string path = std::string(folder) + kStoreFileName;
    SDL_free(folder);
    return path;
}

RecordingAudio* Engine::recordingAudio() { return dynamic_cast<RecordingAudio*>(audio_.get()); }
RecordingHost* Engine::recordingHost() { return dynamic_cast<RecordingHost*>(host_.get()); }
SdlHostServices* Engine::desktopHost() { return dynamic_cast<SdlHostServices*>(host_.get()); }

}  // namespace platform
