// Decoding the pack's largest picture on the game's thread and on a worker of the preloader,
// as pictures read ahead are: the worker's idle priority must not make the work itself slower
// when the core is free for it.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/resources/PictureFile.h"
#include "platform/resources/Preloader.h"

namespace {

// The largest picture of the pack (a team's atlas), found by size rather than by name.
std::string largestPicture() {
    std::string found;
    std::uintmax_t largest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LANTAG_ASSET_DIR)) {
        if (entry.path().extension() != ".png" || entry.file_size() <= largest) continue;
        largest = entry.file_size();
        found = entry.path().string();
    }
    return found;
}

void countPixels(benchmark::State& state, const platform::Picture& picture) {
    state.counters["megapixels"] = picture.width * picture.height / 1e6;
}

void BM_DecodeOnTheGamesThread(benchmark::State& state) {
    const std::string file = largestPicture();
    platform::Picture picture;
    for (auto _ : state) {
        picture = {};
        benchmark::DoNotOptimize(platform::decodePictureFile(file, picture));
    }
    countPixels(state, picture);
}
BENCHMARK(BM_DecodeOnTheGamesThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// One decode a turn on a worker. `gameWaits`: once the worker has started, the game's thread
// waits for it, as a scene does that asks for a picture under way; otherwise the game's
// thread is elsewhere (asleep here until the job is done) and the worker stays at idle
// priority all along.
void decodeOnAWorker(benchmark::State& state, bool gameWaits) {
    const std::string file = largestPicture();
    platform::Preloader preloader;
    platform::Picture picture;
    for (auto _ : state) {
        picture = {};
        std::atomic<bool> started{false}, done{false};
        platform::Preloader::JobPtr job = preloader.submit([&] {
            started = true;
            platform::decodePictureFile(file, picture);
            done = true;
        });
        if (gameWaits) {
            while (!started) std::this_thread::yield();
            preloader.finish(job);
        } else {
            while (!done) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    countPixels(state, picture);
}

void BM_DecodeOnAWorker(benchmark::State& state) { decodeOnAWorker(state, true); }
BENCHMARK(BM_DecodeOnAWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeOnAWorkerNobodyWaitsFor(benchmark::State& state) { decodeOnAWorker(state, false); }
BENCHMARK(BM_DecodeOnAWorkerNobodyWaitsFor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
