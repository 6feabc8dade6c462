// The browser page's backends: WebGL drawing through the GL ES 2 renderer, Web Audio, the
// browser's local storage and the page's own dialog; the recording and memory backends too.
#include <stdexcept>

#include "platform/audio/record/RecordingAudio.h"
#include "platform/audio/web/WebAudio.h"
#include "platform/engine/Backends.h"
#include "platform/host/record/RecordingHost.h"
#include "platform/host/web/WebHostServices.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "platform/resources/FileUtils.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/store/web/WebStorageStore.h"

namespace platform {
namespace backends {

// Only `video` and `surfaceSize` are read; `window`, `accelerated` and `vsync` have no effect on
// the page. None alone gives null, so Offscreen or Window stops the Engine's construction instead
// of leaving it quietly without a picture.
std::unique_ptr<Renderer> makeRenderer(const EngineConfig& config) {
    switch (config.video) {
        case EngineConfig::Video::None: return nullptr;
        case EngineConfig::Video::Gles2: return std::make_unique<gles2::Gles2Renderer>(config.surfaceSize);
        case EngineConfig::Video::Offscreen:
        case EngineConfig::Video::Window: break;
    }
    throw std::runtime_error("engine: the page draws on its WebGL canvas only (video Gles2)");
}

std::unique_ptr<Audio> makeAudio(const EngineConfig& config) {
    // The lookup happens when the backend calls this, not now, so later changes to the search path
    // count.
    PathResolver resolve = [](const std::string& name) { return FileUtils::get().fullPathForFilename(name); };
    switch (config.audio) {
        case EngineConfig::AudioBackend::Web: return std::make_unique<WebAudio>(std::move(resolve));
        case EngineConfig::AudioBackend::Record: return std::make_unique<RecordingAudio>(std::move(resolve));
        // These native choices leave the switch for the throw below. Record stays usable on the
        // page as well.
        case EngineConfig::AudioBackend::Sdl:
        case EngineConfig::AudioBackend::Mix: break;
    }
    throw std::runtime_error("engine: the page plays through Web Audio only");
}

// `storePath` is not read by any branch, so setting it changes nothing here.
std::unique_ptr<BufferedStore> makeStore(const EngineConfig& config) {
    switch (config.store) {
        case EngineConfig::StoreBackend::Web: return std::make_unique<WebStorageStore>();
        case EngineConfig::StoreBackend::Memory: return std::make_unique<MemoryStore>();
        case EngineConfig::StoreBackend::Sqlite: break;
    }
    throw std::runtime_error("engine: the page has no SQLite");
}

std::unique_ptr<HostServices> makeHost(const EngineConfig& config) {
    switch (config.host) {
        case EngineConfig::HostBackend::Web: return std::make_unique<WebHostServices>();
        case EngineConfig::HostBackend::Record: return std::make_unique<RecordingHost>();
        // Null tells Engine to attach `externalHost` to the director, which its constructor has
        // checked is set.
        case EngineConfig::HostBackend::External: return nullptr;
        case EngineConfig::HostBackend::Desktop: break;
    }
    // Desktop ends here, as does any value outside the enumerators.
    throw std::runtime_error("engine: the page has no SDL message boxes");
}

// The page keeps its state in the browser, not in a file.
std::string defaultStorePath() { return ""; }

}  // namespace backends

// Defined per build so that this one needs no SDL type. Code shared with the native build must be
// ready for null whatever host was chosen.
SdlHostServices* Engine::desktopHost() { return nullptr; }

}  // namespace platform
