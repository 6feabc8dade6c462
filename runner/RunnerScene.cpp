#include "runner/RunnerScene.h"

#include "platform/store/KeyValueStore.h"
#include "shell/StoredState.h"

namespace lantag {

RunnerScene::RunnerScene() : SceneFactory<RunnerScene, MatchScene>(true) {}

void RunnerScene::resetHalfState(platform::KeyValueStore& store) {
    patrolling.fill(true);
    guardOnRight = true;
    tagCount = store.getInt(keys::kTag);
}

}  // namespace lantag
