/*
 * Gives the scene registry the runner scene's name, its maker and its atlas-listing function.
 */
#include "runner/Scenes.h"

#include "runner/RunnerScene.h"
#include "shell/Assets.h"
#include "shell/SceneRegistry.h"

namespace lantag {

void registerRunnerScenes() { scenes::add({RunnerScene::kClassName, RunnerScene::scene, assets::matchAtlasesOfStoredTeams}); }

}  // namespace lantag
