// The renderer leaves out quads that cannot show (outside the output or its clip, or under an
// opaque picture drawn later) and, on SDL's software renderer, draws opaque ones without
// blending. Neither may change a pixel: the game's screens are drawn with and without these
// shortcuts, on the software renderer at the design size and at the window's twice the size,
// and on SDL's GL renderer, and must come out the same, byte for byte.

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontend/CreditsScene.h"
#include "platform/director/Director.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Texture.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/GameFixture.h"

namespace lantag::test {
namespace {

using platform::Color4B;
using platform::Renderer;

struct Frame {
    std::vector<Color4B> pixels;
    int width = 0;
    int height = 0;
    Renderer::FrameStats stats;
};

/// Pixels that differ between two frames of the same size.
int differingPixels(const Frame& a, const Frame& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Color4B p = a.pixels[i], q = b.pixels[i];
        differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
    }
    return differing;
}

// Mesa's libraries stay loaded, so that LeakSanitizer can name them in its suppressions.
void keepGlLibrariesLoaded() {
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }
}

class DrawShortcutsTest : public GameFixture {
protected:
    void SetUp() override {
        keepGlLibrariesLoaded();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        director().attach(static_cast<Renderer*>(nullptr));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// The current frame drawn by `renderer`, with the shortcuts on or off.
    Frame draw(Renderer& renderer, bool shortcuts) {
        director().attach(&renderer);
        renderer.setShortcuts(shortcuts);
        Frame f;
        renderer.drawFrame(director().drawList());
        f.stats = renderer.lastFrameStats();
        EXPECT_TRUE(renderer.readPixels(f.pixels, f.width, f.height));
        renderer.present();
        director().attach(static_cast<Renderer*>(nullptr));
        return f;
    }
};

// What the versus intro leaves for the first half of the first match, and a match's end.
void storeMatch(platform::KeyValueStore& store) {
    store.setInt("LantagPlayerSelect", 1);
    store.setInt("LantagComputerSelect", 2);
    store.setString("LantagPlayerRole", "Runner");
    store.setInt("LantagMin", 1);
    store.setInt("LantagSec", 60);
    store.setInt("LantagPlayerScore", 30);
    store.setInt("LantagComputerScore", 12);
    store.setBool("LantagCTap", false);
    store.setInt("LantagTovikCoins", 12500);
    store.setBool("LantagTeam1Unlock", true);
    store.flush();
}

TEST_F(DrawShortcutsTest, LeavingOutWhatCannotShowChangesNoPixel) {
    struct Screen {
        const char* scene;
        std::vector<double> seconds;  // pictures taken after these many seconds from its entry
        bool crossFadeToCredits = false;
    };
    // The splash through its logos, the menus as they slide in and once settled, the versus
    // intro as its pictures zoom and fade, both halves, the results, and a cross-fade.
    const std::vector<Screen> screens = {
        {scenes::kTovikLoader, {0.1, 2, 5, 8, 12}},
        {scenes::kMainMenu, {0.3, 3}},
        {scenes::kInfoScene, {3}},
        {scenes::kCreditsScene, {3}},
        {scenes::kSelectionScene, {0.3, 3}},
        {scenes::kLoadingScene, {0.1, 1}},
        {scenes::kVersusScene, {0.2, 1, 3, 6, 9.5}},
        {scenes::kRunnerScene, {1, 4}},
        {scenes::kTaggerScene, {1, 4}},
        {scenes::kResultScene, {0.1, 2, 5}},
        {scenes::kFinalResultScene, {0.1, 3}},
        {scenes::kMainMenu, {3}, true},
    };
    struct Target {
        const char* name;
        bool accelerated;
        platform::Size size;
    };
    const Target targets[] = {
        {"software 320x480", false, {320, 480}},
        {"software 640x960", false, {640, 960}},
        {"gl 320x480", true, {320, 480}},
    };
    for (const Target& target : targets) {
        std::unique_ptr<Renderer> renderer = platform::createOffscreenRenderer(target.accelerated, target.size);
        ASSERT_TRUE(renderer);
        if (target.accelerated && !renderer->isAccelerated()) {
            std::printf("%s: no GL renderer here, left out\n", target.name);
            continue;
        }
        int culled = 0, opaque = 0;
        for (const Screen& screen : screens) {
            relaunch();
            launchScene(screen.scene, [&] { storeMatch(store()); });
            ASSERT_EQ(sceneName(), screen.scene);
            if (screen.crossFadeToCredits) {
                wait(screen.seconds.front());
                director().replaceScene(CreditsScene::scene(), platform::Transition::crossFade(1.5));
            }
            double waited = 0;
            for (double at : screen.seconds) {
                wait(at - waited);
                waited = at;
                SCOPED_TRACE(std::string(target.name) + ", " + screen.scene + " after " + std::to_string(at) + " s");
                const Frame plain = draw(*renderer, false);
                const Frame quick = draw(*renderer, true);
                ASSERT_EQ(plain.width, quick.width);
                ASSERT_EQ(plain.height, quick.height);
                EXPECT_EQ(differingPixels(plain, quick), 0);
                EXPECT_EQ(plain.stats.culled, 0);
                EXPECT_EQ(plain.stats.opaque, 0);
                EXPECT_EQ(quick.stats.quads + quick.stats.culled, plain.stats.quads);
                culled += quick.stats.culled;
                opaque += quick.stats.opaque;
            }
            platform::Texture::dropGpuHandles(renderer.get());
        }
        // The comparison means something only where the shortcuts were taken.
        EXPECT_GT(culled, 0) << target.name;
        if (!target.accelerated) EXPECT_GT(opaque, 0) << target.name;
    }
}

}  // namespace
}  // namespace lantag::test
