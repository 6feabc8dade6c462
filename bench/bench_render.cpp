// Drawing against its limit. One frame of 50, 200 or 1,000 sprites from one atlas, each with
// its own rotation, opacity and tint, on the offscreen GL target, drawn twice: through the
// engine, and as the same vertices handed to SDL in one hand-written SDL_RenderGeometry call
// (the most this renderer can do). The run ends with the engine's time as a multiple of the
// direct call's for each count. The same frames through the GL ES 2 renderer (the phone's
// and the browser's) on an EGL context of its own. The longest copy-ahead step of each real
// backend on a picture the size of a team's atlas. Then one frame of a real match scene,
// with its draw calls, and one just after a lost drawing surface.
//
// Pin it to one core (`taskset -c 0 bench_render`): Mesa's software GL otherwise spreads
// the work over threads the timer does not see.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hosts/gamerunner/GameRunner.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/Renderer.h"
#include "platform/render/gles2/EglOffscreenContext.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/PictureFile.h"
#include "platform/resources/TextureCache.h"
#include "shell/SceneRegistry.h"

namespace {

using namespace platform;

constexpr int kFrameSide = 64;  // a 256 x 256 atlas of sixteen 64 x 64 frames
constexpr Color4B kClear{0, 0, 0, 255};

// The director, caches and a scene of `count` sprites, all frames of one atlas made in memory.
struct SpriteField {
    TextureCache textures;
    FrameCache frames{textures};
    std::unique_ptr<Director> director = std::make_unique<Director>();
    Texture* atlas = nullptr;

    explicit SpriteField(int count) {
        director->attach(&textures);
        director->attach(&frames);
        std::vector<uint32_t> pixels(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int dx = x % kFrameSide - 32, dy = y % kFrameSide - 32;
                pixels[static_cast<std::size_t>(y * 256 + x)] =
                    dx * dx + dy * dy < 30 * 30 ? 0xFF000000u | static_cast<uint32_t>(x << 16 | y << 8 | 128) : 0;
            }
        atlas = Texture::createFromPixels(256, 256, pixels.data());
        for (int i = 0; i < 16; ++i) {
            const Rect rect{double(i % 4 * kFrameSide), double(i / 4 * kFrameSide), kFrameSide, kFrameSide};
            const std::string name = "ball" + std::to_string(i) + ".png";
            frames.addSpriteFrame(SpriteFrame::create(atlas, rect, false, {}, {kFrameSide, kFrameSide}, name), name);
        }
        Scene* scene = Scene::create();
        for (int i = 0; i < count; ++i) {
            Sprite* sprite = Sprite::createWithSpriteFrameName("ball" + std::to_string(i % 16) + ".png");
            sprite->setPosition(16 + (i * 37) % 288, 16 + (i * 53) % 448);
            sprite->setRotation(i * 7.0);
            sprite->setOpacity(static_cast<uint8_t>(80 + i % 176));
            sprite->setColor({255, static_cast<uint8_t>(i * 5), static_cast<uint8_t>(255 - i)});
            scene->addChild(sprite);
        }
        director->runWithScene(scene);
        ReleasePool::instance().drain();
    }
    ~SpriteField() {
        director.reset();
        ReleasePool::instance().drain();
    }
};

// A renderer that only keeps what the engine hands its backend: the vertices and indices of
// a frame, to be drawn again by hand.
class CapturingRenderer final : public Renderer {
public:
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    int batches = 0;

    bool readPixels(std::vector<Color4B>&, int&, int&) override { return false; }
    bool savePng(const std::string&) override { return false; }
    Size outputSize() const override { return Director::kDesignSize; }
    bool isAccelerated() const override { return false; }
    std::string backendName() const override { return "capture"; }

protected:
    void showFrame() override {}
    void clearOutput(Color4B) override {
        vertices.clear();
        indices.clear();
        batches = 0;
    }
    void submitGeometry(Texture*, const std::vector<RenderVertex>& v, const std::vector<int>& i, bool) override {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), v.begin(), v.end());
        for (int index : i) indices.push_back(base + index);
        ++batches;
    }
    void applyClip(const int*) override {}
    void dropGpuTextures() override {}
};

// SDL's own hidden GL window and renderer, as the engine's offscreen target makes them.
struct DirectTarget {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    explicit DirectTarget(Texture* atlas) {
        window = SDL_CreateWindow("direct", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 480,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) return;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, atlas->width(),
                                    atlas->height());
        if (!texture) return;
        SDL_UpdateTexture(texture, nullptr, atlas->pixels(), atlas->pitch());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    ~DirectTarget() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

bool startVideo(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    state.SkipWithError("no video");
    return false;
}

void BM_EngineDraw(benchmark::State& state) {
    if (!startVideo(state)) return;
    SpriteField field(static_cast<int>(state.range(0)));
    std::unique_ptr<Renderer> renderer = createOffscreenRenderer(true);
    if (!renderer || !renderer->isAccelerated()) {
        state.SkipWithError("no accelerated renderer here");
        return;
    }
    renderer->drawFrame(field.director->drawList());  // uploads the atlas once
    renderer->present();
    for (auto _ : state) {
        renderer->drawFrame(field.director->drawList());
        renderer->present();
    }
    state.counters["draw_calls"] = renderer->lastFrameStats().drawCalls;
    state.SetLabel(renderer->backendName());
}

void BM_DirectGeometryCall(benchmark::State& state) {
    if (!startVideo(state)) return;
    SpriteField field(static_cast<int>(state.range(0)));
    CapturingRenderer capture;
    field.director->attach(&capture);
    capture.drawFrame(field.director->drawList());
    DirectTarget target(field.atlas);
    if (!target.texture) {
        state.SkipWithError("no accelerated renderer here");
        return;
    }
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(capture.vertices.data());
    const int vertexCount = static_cast<int>(capture.vertices.size());
    const int indexCount = static_cast<int>(capture.indices.size());
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.renderer, kClear.r, kClear.g, kClear.b, kClear.a);
        SDL_RenderClear(target.renderer);
        SDL_RenderGeometry(target.renderer, target.texture, vertices, vertexCount, capture.indices.data(), indexCount);
        SDL_RenderPresent(target.renderer);
    }
    state.counters["draw_calls"] = 1;
}

void BM_EngineDrawSoftware(benchmark::State& state) {
    SpriteField field(static_cast<int>(state.range(0)));
    std::unique_ptr<Renderer> renderer = createOffscreenRenderer(false);
    renderer->drawFrame(field.director->drawList());
    for (auto _ : state) {
        renderer->drawFrame(field.director->drawList());
        renderer->present();
    }
    state.counters["draw_calls"] = renderer->lastFrameStats().drawCalls;
}

// The GL ES 2 renderer's context, in an EGL context of its own on Mesa (null, the benchmark
// skipped, when there is none).
std::unique_ptr<gles2::EglOffscreenContext> glContext(benchmark::State& state) {
    try {
        return std::make_unique<gles2::EglOffscreenContext>(320, 480);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// The GL ES 2 renderer, in an EGL context of its own on Mesa, as a phone's GL view gives it.
void BM_EngineDrawGles2(benchmark::State& state) {
    SpriteField field(static_cast<int>(state.range(0)));
    const auto context = glContext(state);
    if (!context) return;
    gles2::Gles2Renderer renderer({320, 480});
    renderer.drawFrame(field.director->drawList());  // uploads the atlas once
    renderer.present();
    for (auto _ : state) {
        renderer.drawFrame(field.director->drawList());
        renderer.present();
    }
    state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls;
    state.SetLabel(renderer.backendName());
}

// Copies ahead on each real backend: a picture the size of a team's atlas copied ahead from
// nothing, frame after frame, its copy dropped before each iteration. The counters give, in
// microseconds, the longest copy-ahead step, the 99th percentile of the steps (the longest
// is often a step the system preempted) and the longest step that made the picture's copy
// (allocating it whole, which no band can split).
constexpr int kTeamAtlasWidth = 984, kTeamAtlasHeight = 417;

void copyAheadSteps(benchmark::State& state, Renderer& renderer) {
    TextureCache textures;
    Picture picture;
    picture.width = kTeamAtlasWidth;
    picture.height = kTeamAtlasHeight;
    picture.argb.assign(static_cast<std::size_t>(picture.width) * picture.height, 0xFF336699u);
    RefPtr<Texture> atlas = textures.adopt("team_atlas.png", std::move(picture), textures.askAhead());
    renderer.setTextureCache(&textures);
    std::vector<int64_t> steps;  // every step's time, nanoseconds
    int64_t making = 0;          // the longest step that made the copy
    for (auto _ : state) {
        renderer.reloadAllTextures();
        for (int frame = 0; !renderer.holdsWholeCopyOf(*atlas); ++frame) {
            if (frame == 10000) {
                state.SkipWithError("the copy ahead never ended");
                break;
            }
            renderer.beginFrame();
            renderer.endFrame();
            renderer.present();
            const Renderer::CopyAheadStep& step = renderer.lastCopyAhead();
            steps.push_back(step.nanos);
            if (std::any_of(step.bands.begin(), step.bands.end(), [](const auto& b) { return b.made; }))
                making = std::max(making, step.nanos);
        }
    }
    renderer.setTextureCache(nullptr);
    if (steps.empty()) return;
    std::sort(steps.begin(), steps.end());
    state.counters["longest_step_us"] = steps.back() / 1000.0;
    state.counters["p99_step_us"] = steps[steps.size() * 99 / 100] / 1000.0;
    state.counters["making_step_us"] = making / 1000.0;
    state.counters["frames_per_copy"] = static_cast<double>(steps.size()) / static_cast<double>(state.iterations());
    state.SetLabel(renderer.backendName());
}

void BM_CopyAheadSdl(benchmark::State& state) {
    if (!startVideo(state)) return;
    const bool gl = state.range(0) != 0;
    auto renderer = createOffscreenRenderer(gl);
    if (!renderer || renderer->isAccelerated() != gl) {
        state.SkipWithError(gl ? "no GL renderer" : "no software renderer");
        return;
    }
    copyAheadSteps(state, *renderer);
}

void BM_CopyAheadGles2(benchmark::State& state) {
    const auto context = glContext(state);
    if (!context) return;
    gles2::Gles2Renderer renderer({320, 480});
    copyAheadSteps(state, renderer);
}

lantag::headless::RunnerOptions drawnRun() {
    lantag::headless::RunnerOptions options;
    options.video = true;
    return options;
}

/// The runner scene in play on `runner`'s target; false (the benchmark skipped) without it.
bool playMatch(lantag::headless::GameRunner& runner, benchmark::State& state) {
    if (!runner.launchScene(lantag::scenes::kRunnerScene)) {
        state.SkipWithError("no RunnerScene");
        return false;
    }
    runner.wait(1.5);
    runner.tap({160, 240});  // the first tap starts play
    runner.wait(1);
    return true;
}

// A frame of the runner scene in play, drawn by the headless driver's software target.
void BM_MatchSceneFrame(benchmark::State& state) {
    lantag::headless::GameRunner runner(drawnRun());
    if (!playMatch(runner, state)) return;
    Renderer& renderer = runner.director().renderer();
    for (auto _ : state) {
        renderer.drawFrame(runner.director().drawList());
        renderer.present();
    }
    state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls;
    state.counters["quads"] = renderer.lastFrameStats().quads;
    state.SetLabel(renderer.backendName());
}

// The drawing surface lost in the runner scene in play, and the frame after it, which puts up
// again every picture it draws (from the pixels they keep; nothing is read or decoded).
void BM_LostSurfaceMatchFrame(benchmark::State& state) {
    lantag::headless::GameRunner runner(drawnRun());
    if (!playMatch(runner, state)) return;
    Renderer& renderer = runner.director().renderer();
    for (auto _ : state) {
        renderer.reloadAllTextures();
        renderer.drawFrame(runner.director().drawList());
        renderer.present();
    }
    state.SetLabel(renderer.backendName());
}

BENCHMARK(BM_EngineDraw)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectGeometryCall)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineDrawSoftware)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineDrawGles2)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyAheadSdl)->ArgName("gl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAheadGles2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchSceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LostSurfaceMatchFrame)->Unit(benchmark::kMillisecond);

// The console report, and at its end the engine's time over the direct call's per count.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const std::string name = run.benchmark_name();
            const double perFrame = run.GetAdjustedRealTime();
            const auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            const std::string kind = name.substr(0, slash), count = name.substr(slash + 1);
            if (kind == "BM_EngineDraw") engine_[std::stoi(count)] = perFrame;
            if (kind == "BM_DirectGeometryCall") direct_[std::stoi(count)] = perFrame;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [count, engine] : engine_) {
            const auto direct = direct_.find(count);
            if (direct == direct_.end() || direct->second <= 0) continue;
            std::printf("engine / direct SDL_RenderGeometry, %d sprites: %.2fx\n", count, engine / direct->second);
        }
    }

private:
    std::map<int, double> engine_, direct_;  // by sprite count
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
