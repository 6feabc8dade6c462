/*
 * Adds both result scenes to the registry, each with its class name, factory, atlas list and
 * read-ahead function.
 */
#include "results/Scenes.h"

#include "results/FinalResultScene.h"
#include "results/ResultScene.h"
#include "shell/Assets.h"
#include "shell/SceneRegistry.h"
#include "shell/StoredState.h"

namespace lantag {

void registerResultScenes() {
    // A match leads to these two with its atlases still loaded.
    scenes::add({ResultScene::kClassName, ResultScene::scene, assets::matchAtlasesOfStoredTeams,
                 [](const platform::KeyValueStore&) { ResultScene::prefetchPictures(); }});
    scenes::add({FinalResultScene::kClassName, FinalResultScene::scene, assets::matchAtlasesOfStoredTeams,
                 [](const platform::KeyValueStore& store) {
                     // The champion picture depends on the team, so the choice is read when the
                     // read-ahead runs, not at registration.
                     FinalResultScene::prefetchPictures(stored::read(store, keys::kPlayerSelect));
                 }});
}

}  // namespace lantag
