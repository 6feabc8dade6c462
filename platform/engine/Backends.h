#pragma once
// The backends a host can choose, made from its configuration. One file per kind of host
// defines these: NativeBackends.cpp (SDL, SDL_mixer, SQLite: desktop, headless, Android) and
// WebBackends.cpp (Web Audio, the browser's storage, the page's dialog: the browser page).
// Engine.cpp wires what they make.

#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace platform::backends {

/// Null when the configuration asks for no drawing; throws std::runtime_error when the chosen
/// target cannot be made.
std::unique_ptr<Renderer> makeRenderer(const EngineConfig& config);
std::unique_ptr<Audio> makeAudio(const EngineConfig& config);
std::unique_ptr<BufferedStore> makeStore(const EngineConfig& config);
/// Null for HostBackend::External (the host's own services).
std::unique_ptr<HostServices> makeHost(const EngineConfig& config);
/// The store file when the configuration names none.
std::string defaultStorePath();

}  // namespace platform::backends
