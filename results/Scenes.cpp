#include "results/Scenes.h"

#include "results/FinalResultScene.h"
#include "results/ResultScene.h"
#include "shell/Assets.h"
#include "shell/SceneRegistry.h"

namespace lantag {

void registerResultScenes() {
    // A match leads to these two with its atlases still loaded.
    scenes::add({ResultScene::kClassName, ResultScene::scene, assets::matchAtlasesOfStoredTeams});
    scenes::add({FinalResultScene::kClassName, FinalResultScene::scene, assets::matchAtlasesOfStoredTeams});
}

}  // namespace lantag
