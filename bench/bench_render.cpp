// One frame of 200 sprites from one atlas, each with its own opacity and tint, drawn on the
// offscreen target: the accelerated renderer (GL through EGL) and, for comparison, software;
// then the GL ES 2 renderer on an EGL context of its own.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/Renderer.h"
#include "platform/render/gles2/EglOffscreenContext.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/TextureCache.h"

namespace {

using namespace platform;

constexpr int kSprites = 200;
constexpr int kFrameSide = 64;  // a 256 x 256 atlas of sixteen 64 x 64 frames

// The director, caches and a scene of 200 sprites, all frames of one atlas made in memory.
struct SpriteField {
    TextureCache textures;
    FrameCache frames{textures};
    std::unique_ptr<Director> director = std::make_unique<Director>();

    SpriteField() {
        director->attach(&textures);
        director->attach(&frames);
        std::vector<uint32_t> pixels(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int dx = x % kFrameSide - 32, dy = y % kFrameSide - 32;
                pixels[static_cast<std::size_t>(y * 256 + x)] =
                    dx * dx + dy * dy < 30 * 30 ? 0xFF000000u | static_cast<uint32_t>(x << 16 | y << 8 | 128) : 0;
            }
        Texture* atlas = Texture::createFromPixels(256, 256, pixels.data());
        for (int i = 0; i < 16; ++i) {
            const Rect rect{double(i % 4 * kFrameSide), double(i / 4 * kFrameSide), kFrameSide, kFrameSide};
            const std::string name = "ball" + std::to_string(i) + ".png";
            frames.addSpriteFrame(SpriteFrame::create(atlas, rect, false, {}, {kFrameSide, kFrameSide}, name), name);
        }
        Scene* scene = Scene::create();
        for (int i = 0; i < kSprites; ++i) {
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

void drawFrames(benchmark::State& state, bool accelerated, bool readBack) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SpriteField field;
    std::unique_ptr<Renderer> renderer = createOffscreenRenderer(accelerated);
    if (!renderer || renderer->isAccelerated() != accelerated) {
        state.SkipWithError("this renderer is not available here");
        return;
    }
    std::vector<Color4B> pixels;
    int w = 0, h = 0;
    renderer->drawFrame();  // uploads the atlas once
    renderer->present();
    for (auto _ : state) {
        renderer->drawFrame();
        // Reading the frame back waits for the GPU to finish it.
        if (readBack) renderer->readPixels(pixels, w, h);
        renderer->present();
    }
    state.SetLabel(renderer->backendName() + ", " + std::to_string(renderer->lastFrameStats().drawCalls) + " batch");
}

void BM_Draw200SpritesAccelerated(benchmark::State& state) { drawFrames(state, true, false); }
void BM_Draw200SpritesAcceleratedReadBack(benchmark::State& state) { drawFrames(state, true, true); }
void BM_Draw200SpritesSoftware(benchmark::State& state) { drawFrames(state, false, false); }

BENCHMARK(BM_Draw200SpritesAccelerated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw200SpritesAcceleratedReadBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw200SpritesSoftware)->Unit(benchmark::kMicrosecond);

// The same frame through the GL ES 2 renderer (the phone's and the browser's), in an EGL
// context of its own on Mesa, as a phone's GL view would give it.
void drawFramesGles2(benchmark::State& state, bool readBack) {
    SpriteField field;
    std::unique_ptr<gles2::EglOffscreenContext> context;
    try {
        context = std::make_unique<gles2::EglOffscreenContext>(320, 480);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    gles2::Gles2Renderer renderer({320, 480});
    std::vector<Color4B> pixels;
    int w = 0, h = 0;
    renderer.drawFrame();  // uploads the atlas once
    renderer.present();
    for (auto _ : state) {
        renderer.drawFrame();
        if (readBack) renderer.readPixels(pixels, w, h);
        renderer.present();
    }
    state.SetLabel(renderer.backendName() + ", " + std::to_string(renderer.lastFrameStats().drawCalls) + " batch");
}

void BM_Draw200SpritesGles2(benchmark::State& state) { drawFramesGles2(state, false); }
void BM_Draw200SpritesGles2ReadBack(benchmark::State& state) { drawFramesGles2(state, true); }

BENCHMARK(BM_Draw200SpritesGles2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw200SpritesGles2ReadBack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
