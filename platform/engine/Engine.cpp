#include "platform/engine/Engine.h"

#include <stdexcept>

#include "platform/audio/record/RecordingAudio.h"
#include "platform/director/Director.h"
#include "platform/engine/Backends.h"
#include "platform/host/record/RecordingHost.h"
#include "platform/render/Renderer.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/store/BufferedStore.h"

namespace platform {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (config_.host == EngineConfig::HostBackend::External && !config_.externalHost) {
        throw std::runtime_error("engine: host External needs the host's services");
    }
    if (config_.audio == EngineConfig::AudioBackend::Mix && !config_.mixer) {
        throw std::runtime_error("engine: audio Mix needs the host's mixer");
    }
    FileUtils::get().setSource(config_.files);
    FileUtils::get().setSearchPaths(config_.assetDirs);
    renderer_ = backends::makeRenderer(config_);
    textures_ = std::make_unique<TextureCache>();
    frames_ = std::make_unique<FrameCache>(*textures_);
    audio_ = backends::makeAudio(config_);
    store_ = backends::makeStore(config_);
    host_ = backends::makeHost(config_);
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

std::string Engine::defaultStorePath() { return backends::defaultStorePath(); }

RecordingAudio* Engine::recordingAudio() { return dynamic_cast<RecordingAudio*>(audio_.get()); }
RecordingHost* Engine::recordingHost() { return dynamic_cast<RecordingHost*>(host_.get()); }

}  // namespace platform
