// The Android library's own sound: decoding the pack's MP3 files (the game's thread does it
// the first time a sound is preloaded or played) and one pull of the host's audio thread
// (1024 frames, about 23 ms of sound) with the music and 0 to 16 effects sounding.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generated/Names.h"
#include "platform/audio/mix/Mixer.h"

namespace {

using platform::mix::Mixer;
using platform::mix::Sound;

// The pack's menu track and its click.
constexpr const char* kTrack = lantag::assets::kMenuMusic;
constexpr const char* kClick = lantag::assets::sounds::kButton;

std::string packFile(const std::string& name) {
    std::ifstream in(std::string(LANTAG_ASSET_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::shared_ptr<const Sound> decoded(const std::string& name) {
    auto sound = std::make_shared<Sound>();
    std::string error;
    platform::mix::decodeMp3(packFile(name), *sound, error);
    return sound;
}

void decode(benchmark::State& state, const char* name) {
    const std::string bytes = packFile(name);
    for (auto _ : state) {
        Sound sound;
        std::string error;
        benchmark::DoNotOptimize(platform::mix::decodeMp3(bytes, sound, error));
    }
    state.counters["seconds_of_sound"] = static_cast<double>(decoded(name)->frames()) / decoded(name)->rate;
}

void BM_DecodeMenuTrack(benchmark::State& state) { decode(state, kTrack); }
BENCHMARK(BM_DecodeMenuTrack)->Unit(benchmark::kMillisecond);

void BM_DecodeClick(benchmark::State& state) { decode(state, kClick); }
BENCHMARK(BM_DecodeClick)->Unit(benchmark::kMicrosecond);

void BM_PullOfTheAudioThread(benchmark::State& state) {
    Mixer mixer;
    const auto track = decoded(kTrack);
    const auto click = decoded(kClick);
    mixer.playMusic(track, true);
    std::vector<int16_t> pcm(1024 * Mixer::kChannels);
    for (auto _ : state) {
        state.PauseTiming();
        mixer.stopAll();
        mixer.playMusic(track, true);
        for (int i = 0; i < state.range(0); ++i) mixer.playEffect(click);
        state.ResumeTiming();
        mixer.mix(pcm.data(), 1024);
        benchmark::DoNotOptimize(pcm.data());
    }
}
BENCHMARK(BM_PullOfTheAudioThread)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
