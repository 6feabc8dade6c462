/*
 * Builds one engine from the folders, surface and mixer it is given, starts the application on it,
 * and then passes each host call to the engine's director, its renderer or the application. Input
 * is only queued on the director; `drawFrame` steps the director as often as the pacer says and
 * then draws its list. The surface size is shared: the renderer draws to it and touches are mapped
 * with it.
 */
#include "hosts/android/AndroidGame.h"

#include "hosts/common/GameScenes.h"
#include "platform/director/Director.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "shell/Application.h"

namespace lantag::android {

platform::EngineConfig AndroidGame::configFor(const Folders& folders, platform::Size surface,
                                              std::shared_ptr<platform::mix::Mixer> mixer, JniHost& host) {
    platform::EngineConfig config;
    config.files = folders.package;
    config.assetDirs = {folders.package ? std::string() : folders.assets};  // a package's root is ""
    config.video = platform::EngineConfig::Video::Gles2;
    config.surfaceSize = surface;
    config.audio = platform::EngineConfig::AudioBackend::Mix;
    config.mixer = std::move(mixer);
    config.store = platform::EngineConfig::StoreBackend::Sqlite;
    // With no data folder the path is relative, plain "lantag.db"; with "/x" it is "/x/lantag.db".
    config.storePath = folders.data.empty() ? kStoreFile : folders.data + "/" + kStoreFile;
    config.host = platform::EngineConfig::HostBackend::External;
    // A bare pointer to the game's own `host_`, which is declared before the engine and so
    // outlives it.
    config.externalHost = &host;
    return config;
}

AndroidGame::AndroidGame(const Folders& folders, platform::Size surface, std::shared_ptr<platform::mix::Mixer> mixer,
                         const Customisation& customisation)
    : surface_(surface) {
    platform::EngineConfig config = configFor(folders, surface, std::move(mixer), host_);
    if (customisation.config) customisation.config(config);
    engine_ = std::make_unique<platform::Engine>(config);
    if (customisation.engineMade) customisation.engineMade(*engine_);
    lantag::registerGameScenes();
    app_ = std::make_unique<lantag::Application>(lantag::splashScene);
    app_->startUp();
}

// Left to themselves the members would go in reverse order, the application before the engine; the
// explicit resets turn that round.
AndroidGame::~AndroidGame() {
    engine_.reset();  // the scenes leave while the services still work
    app_.reset();
}

platform::gles2::Gles2Renderer& AndroidGame::renderer() {
    // The cast is unchecked: it relies on the `Gles2` choice made in `configFor`.
    return static_cast<platform::gles2::Gles2Renderer&>(*engine_->renderer());
}

void AndroidGame::surfaceRecreated(platform::Size surface) {
    // The renderer takes the new context and size before the application hears of it.
    renderer().contextRecreated();
    surfaceChanged(surface);
    app_->surfaceRecreated();
}

void AndroidGame::abandonLostContext() { renderer().contextRecreated(); }

void AndroidGame::surfaceChanged(platform::Size surface) {
    surface_ = surface;
    renderer().setOutputSize(surface);
}

void AndroidGame::drawFrame(double now) {
    platform::Director& director = engine_->director();
    const int due = pacer_.framesDue(now);
    // A stall of one second gives 15 steps at most, a 120 Hz display often none; the picture is
    // still drawn. Once the game ends, the remaining steps are dropped.
    for (int i = 0; i < due && !director.hasEnded(); ++i) director.stepFrame();
    renderer().drawFrame(director.drawList());
    renderer().present();
}

bool AndroidGame::hasEnded() { return engine_->director().hasEnded(); }

void AndroidGame::touch(TouchPhase phase, int id, platform::Vec2 pixels) {
    platform::Director& director = engine_->director();
    const platform::Vec2 design = platform::Director::windowToDesign(pixels, surface_);
    switch (phase) {
        case TouchPhase::Began: director.queueTouchBegan(id, design); break;
        case TouchPhase::Moved: director.queueTouchMoved(id, design); break;
        case TouchPhase::Ended: director.queueTouchEnded(id, design); break;
        case TouchPhase::Cancelled: director.queueTouchCancelled(id, design); break;
    }
}

void AndroidGame::backKey() { engine_->director().queueBackKey(); }

void AndroidGame::pause() {
    if (paused_) return;
    paused_ = true;
    app_->enterBackground();
}

// Without an earlier pause the pacer keeps its count; after one, the next draw steps a single
// frame.
void AndroidGame::resume() {
    if (!paused_) return;
    paused_ = false;
    app_->enterForeground();
    pacer_.restart();  // the time away is not the game's
}

}  // namespace lantag::android
