#pragma once
// The runner half's scene in the scene registry (shell/SceneRegistry.h).

namespace lantag {

/// Registers `RunnerScene`, with the match's atlases. Calling it again changes nothing.
void registerRunnerScenes();

}  // namespace lantag
