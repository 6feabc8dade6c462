// One frame of a runner half in the middle of a run, without drawing: the current runner
// walking to and fro along the home row, line tagger 1 guarding it, the other line taggers
// patrolling, the centre tagger bobbing, power-ups coming and going; the frame update's
// pick-up, strips, tag test, depths, tagger step and stages, the clock and the reach cycle.
// When a run ends, a fresh half is started outside the measured time, so every measured
// frame is a frame of play.

#include <benchmark/benchmark.h>

#include <string>

#include "hosts/headless/GameRunner.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "runner/RunnerScene.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"

namespace {

using namespace lantag;

constexpr int kPlayerTeam = 2;
constexpr int kComputerTeam = 6;
// The two ends of the home row, where the runner walks to and fro.
constexpr platform::Vec2 kHomeLeft{32, 8};
constexpr platform::Vec2 kHomeRight{288, 8};

RunnerScene* runnerLayer(headless::GameRunner& game) {
    platform::Scene* scene = game.scene();
    if (!scene) return nullptr;
    for (platform::Node* child : scene->children())
        if (auto* layer = dynamic_cast<RunnerScene*>(child)) return layer;
    return nullptr;
}

/// A fresh runner half, started by a tap that sends runner 1 along the home row, played for
/// three seconds.
RunnerScene* startHalf(headless::GameRunner& game) {
    platform::KeyValueStore& store = game.store();
    store.setInt(keys::kPlayerSelect, kPlayerTeam);
    store.setInt(keys::kComputerSelect, kComputerTeam);
    store.setBool(keys::kCTap, false);
    store.setInt(keys::kMin, 1);
    store.setInt(keys::kSec, 60);
    if (game.scene())
        game.director().replaceScene(RunnerScene::scene());
    else
        game.runScene(RunnerScene::scene());
    game.step(1);
    game.tap(kHomeRight);
    game.wait(3);
    return runnerLayer(game);
}

bool midRun(const RunnerScene* half) { return half && half->started && !half->halfOver; }

void BM_RunnerHalfFrameMidRun(benchmark::State& state) {
    headless::GameRunner game;
    std::vector<std::string> atlases{"GameUIElems.plist", "Tapper.plist", "VSElems.plist"};
    for (int team : {kPlayerTeam, kComputerTeam})
        for (const std::string& atlas : teams::atlases(team)) atlases.push_back(atlas);
    game.loadAtlases(atlases);
    RunnerScene* half = startHalf(game);
    int restarts = 0;
    bool toRight = false;
    for (auto _ : state) {
        game.step(1);
        if (!midRun(half)) {
            state.PauseTiming();
            half = startHalf(game);
            ++restarts;
            state.ResumeTiming();
        } else if (half->runners[1]->numberOfRunningActions() == 0) {
            // Arrived: the next walk begins with a tap, as a player's would.
            state.PauseTiming();
            game.tap(toRight ? kHomeRight : kHomeLeft);
            toRight = !toRight;
            state.ResumeTiming();
        }
    }
    state.counters["new_halves"] = restarts;
}
BENCHMARK(BM_RunnerHalfFrameMidRun)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
