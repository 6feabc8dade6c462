// One frame of a match half with the autoplay bot at the controls, without drawing: the game's
// frame and the bot's reading of the screen and its choice of input, as a headless tournament
// plays them. Set beside bench_runner and bench_tagger (the game's frame alone), it shows what
// the bot adds to a frame. When a run ends, a fresh half is started outside the measured
// time, so every measured frame is a frame of play.

#include <benchmark/benchmark.h>

#include "bench/MatchHalfBench.h"
#include "hosts/autoplay/Autoplay.h"
#include "runner/RunnerScene.h"
#include "tagger/TaggerScene.h"

namespace {

using namespace lantag;

const bench::HalfSetup kHalf{1, 2, {160, 240}};

template <class Half>
void halfFramesWithBot(benchmark::State& state) {
    headless::GameRunner game;
    bench::loadMatchAtlases(game, kHalf);
    Half* half = bench::startHalf<Half>(game, kHalf);
    headless::RunnerSeat seat(game);
    int restarts = 0;
    auto bot = std::make_unique<headless::Autoplay>(seat, 1);
    for (auto _ : state) {
        bot->act();  // one input or one idle frame
        if (!bench::midRun(half)) {
            state.PauseTiming();
            half = bench::startHalf<Half>(game, kHalf);
            bot = std::make_unique<headless::Autoplay>(seat, 1);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["new_halves"] = restarts;
}

void BM_RunnerHalfFrameWithBot(benchmark::State& state) { halfFramesWithBot<RunnerScene>(state); }
void BM_TaggerHalfFrameWithBot(benchmark::State& state) { halfFramesWithBot<TaggerScene>(state); }
BENCHMARK(BM_RunnerHalfFrameWithBot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TaggerHalfFrameWithBot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
