// One frame of a tagger half in the middle of a run, without drawing: the computer's runners
// on the move, the player's taggers swaying, the frame update's pick-up, strips, tag test,
// depths and facing, the clock and the reach cycle. When a run ends, a fresh half is started
// outside the measured time, so every measured frame is a frame of play.

#include <benchmark/benchmark.h>

#include <string>

#include "hosts/headless/GameRunner.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/store/KeyValueStore.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"
#include "tagger/TaggerScene.h"

namespace {

using namespace lantag;

constexpr int kPlayerTeam = 3;
constexpr int kComputerTeam = 5;

TaggerScene* taggerLayer(headless::GameRunner& game) {
    platform::Scene* scene = game.scene();
    if (!scene) return nullptr;
    for (platform::Node* child : scene->children())
        if (auto* layer = dynamic_cast<TaggerScene*>(child)) return layer;
    return nullptr;
}

/// A fresh tagger half, started by a tap that lands on no tile and played for three seconds.
TaggerScene* startHalf(headless::GameRunner& game) {
    platform::KeyValueStore& store = game.store();
    store.setInt(keys::kPlayerSelect, kPlayerTeam);
    store.setInt(keys::kComputerSelect, kComputerTeam);
    store.setBool(keys::kCTap, false);
    store.setInt(keys::kMin, 1);
    store.setInt(keys::kSec, 60);
    if (game.scene())
        game.director().replaceScene(TaggerScene::scene());
    else
        game.runScene(TaggerScene::scene());
    game.step(1);
    game.tap({160, 35});
    game.wait(3);
    return taggerLayer(game);
}

bool midRun(const TaggerScene* half) { return half && half->started && !half->halfOver; }

void BM_TaggerHalfFrameMidRun(benchmark::State& state) {
    {
        headless::GameRunner game;
        std::vector<std::string> atlases{"GameUIElems.plist", "Tapper.plist", "VSElems.plist"};
        for (int team : {kPlayerTeam, kComputerTeam})
            for (const std::string& atlas : teams::atlases(team)) atlases.push_back(atlas);
        game.loadAtlases(atlases);
        TaggerScene* half = startHalf(game);
        int restarts = 0;
        for (auto _ : state) {
            game.step(1);
            if (!midRun(half)) {
                state.PauseTiming();
                half = startHalf(game);
                ++restarts;
                state.ResumeTiming();
            }
        }
        state.counters["new_halves"] = restarts;
    }
}
BENCHMARK(BM_TaggerHalfFrameMidRun)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
