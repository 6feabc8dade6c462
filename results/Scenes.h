#pragma once
// The result scenes in the scene registry (shell/SceneRegistry.h).

namespace lantag {

/// Registers the result and the trophy scene. Calling it again changes nothing.
void registerResultScenes();

}  // namespace lantag
