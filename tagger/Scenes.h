#pragma once
// The tagger half's scene in the scene registry (shell/SceneRegistry.h).

namespace lantag {

/// Registers `TaggerScene`, with the match's atlases. Calling it again changes nothing.
void registerTaggerScenes();

}  // namespace lantag
