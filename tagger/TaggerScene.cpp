#include "tagger/TaggerScene.h"

namespace lantag {

TaggerScene::TaggerScene() : SceneFactory<TaggerScene, MatchScene>(false) {}

void TaggerScene::resetHalfState(platform::KeyValueStore& /*store*/) {
    taggerFacing.fill(1);
    // The third runner's lane is drawn when the run starts.
    for (int k : {1, 2, 4, 5}) runnerLane[k] = 1;
}

}  // namespace lantag
