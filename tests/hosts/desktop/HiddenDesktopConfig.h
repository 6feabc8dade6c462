#pragma once
// The engine as the desktop window makes it, but on the hidden target with a store in memory
// and sounds recorded rather than played: the desktop's own host services, no display needed.

#include <cstdlib>

#include "platform/engine/Engine.h"

namespace lantag::desktop {

inline platform::EngineConfig hiddenDesktopConfig() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::EngineConfig config;
    config.assetDirs = {LANTAG_TEST_ASSET_PACK};
    config.video = platform::EngineConfig::Video::Offscreen;
    config.accelerated = false;
    config.audio = platform::EngineConfig::AudioBackend::Record;
    config.store = platform::EngineConfig::StoreBackend::Memory;
    config.host = platform::EngineConfig::HostBackend::Desktop;
    return config;
}

}  // namespace lantag::desktop
