// One frame of a tagger half in the middle of a run, without drawing: the computer's runners
// on the move, the player's taggers swaying, the frame update's pick-up, strips, tag test,
// depths and facing, the clock and the reach cycle. When a run ends, a fresh half is started
// outside the measured time, so every measured frame is a frame of play.

#include <benchmark/benchmark.h>

#include "bench/MatchHalfBench.h"
#include "tagger/TaggerScene.h"

namespace {

using namespace lantag;

constexpr int kPlayerTeam = 3;
constexpr int kComputerTeam = 5;

// The first tap lands on no tile.
const bench::HalfSetup kHalf{kPlayerTeam, kComputerTeam, {160, 35}};

void BM_TaggerHalfFrameMidRun(benchmark::State& state) {
    {
        headless::GameRunner game;
        bench::loadMatchAtlases(game, kHalf);
        TaggerScene* half = bench::startHalf<TaggerScene>(game, kHalf);
        int restarts = 0;
        for (auto _ : state) {
            game.step(1);
            if (!bench::midRun(half)) {
                state.PauseTiming();
                half = bench::startHalf<TaggerScene>(game, kHalf);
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
