// One frame of a runner half in the middle of a run, without drawing: the current runner
// walking to and fro along the home row, line tagger 1 guarding it, the other line taggers
// patrolling, the centre tagger bobbing, power-ups coming and going; the frame update's
// pick-up, strips, tag test, depths, tagger step and stages, the clock and the reach cycle.
// When a run ends, a fresh half is started outside the measured time, so every measured
// frame is a frame of play.

#include <benchmark/benchmark.h>

#include "bench/MatchHalfBench.h"
#include "platform/nodes/Sprite.h"
#include "runner/RunnerScene.h"

namespace {

using namespace lantag;

constexpr int kPlayerTeam = 2;
constexpr int kComputerTeam = 6;
// The two ends of the home row, where the runner walks to and fro.
constexpr platform::Vec2 kHomeLeft{32, 8};
constexpr platform::Vec2 kHomeRight{288, 8};

const bench::HalfSetup kHalf{kPlayerTeam, kComputerTeam, kHomeRight};

void BM_RunnerHalfFrameMidRun(benchmark::State& state) {
    headless::GameRunner game;
    bench::loadMatchAtlases(game, kHalf);
    RunnerScene* half = bench::startHalf<RunnerScene>(game, kHalf);
    int restarts = 0;
    bool toRight = false;
    for (auto _ : state) {
        game.step(1);
        if (!bench::midRun(half)) {
            state.PauseTiming();
            half = bench::startHalf<RunnerScene>(game, kHalf);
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
