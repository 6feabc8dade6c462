/*
 * Hands the scene registry TaggerScene's class name, factory function and atlas matcher in one
 * entry.
 */
#include "tagger/Scenes.h"

#include "tagger/TaggerScene.h"
#include "shell/Assets.h"
#include "shell/SceneRegistry.h"

namespace lantag {

void registerTaggerScenes() { scenes::add({TaggerScene::kClassName, TaggerScene::scene, assets::matchAtlasesOfStoredTeams}); }

}  // namespace lantag
