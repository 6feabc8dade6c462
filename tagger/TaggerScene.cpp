#include "tagger/TaggerScene.h"

#include "match/PowerUp.h"
#include "platform/director/Director.h"
#include "runner/RunnerScene.h"

namespace lantag {

TaggerScene::TaggerScene() : SceneFactory<TaggerScene, MatchScene>(false) {}

void TaggerScene::resetHalfState(platform::KeyValueStore& /*store*/) {
    taggerFacing.fill(1);
    // The third runner's lane is drawn when the run starts.
    for (int k : {1, 2, 4, 5}) runnerLane[k] = 1;
}

// Power-ups: speed or coins, on any of the 19 tiles.
int TaggerScene::drawPowerUpKind() {
    return powerups::kTaggerHalfKinds[platform::Director::get().random().next() % powerups::kTaggerHalfKinds.size()];
}

int TaggerScene::drawPowerUpTile() {
    const auto count = static_cast<uint32_t>(court::kTaggerTiles.size());
    return static_cast<int>((platform::Director::get().random().next() % count + 3) % count);
}

platform::Scene* TaggerScene::nextRunScene() const { return TaggerScene::scene(); }

platform::Scene* TaggerScene::otherHalfScene() const { return RunnerScene::scene(); }

}  // namespace lantag
