// The GLES2 renderer against SDL's GL renderer on the game's own screens (the same frame of
// the same scene drawn by both, the largest per-pixel difference bounded; the info page draws
// through a clip rectangle, the match turned atlas frames, and both transitions are caught
// half-way), its survival of a lost GL context and its bands of rows uploaded ahead on them.
// The pictures and their differences are written to the build folder. The renderer on the
// engine's own nodes is tested in tests/platform/render (BackendsTest).

#include <GLES2/gl2.h>
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/CreditsScene.h"
#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "platform/render/Renderer.h"
#include "platform/render/gles2/EglOffscreenContext.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "platform/render/gles2/PngWriter.h"
#include "platform/resources/Texture.h"
#include "platform/resources/TextureCache.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/GameFixture.h"

namespace lantag::test {
namespace {

using platform::Color4B;
using platform::Renderer;
using platform::gles2::EglOffscreenContext;
using platform::gles2::Gles2Renderer;

// Both renderers rasterise on the same GL here (Mesa): a channel may differ by a rounding.
constexpr int kTolerance = 4;

struct Picture {
    std::vector<Color4B> pixels;
    int width = 0;
    int height = 0;
};

/// The largest difference of a channel over every pixel.
int largestDifference(const Picture& a, const Picture& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Color4B p = a.pixels[i], q = b.pixels[i];
        largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
    return largest;
}

/// The differences as a picture: black where both agree, brighter the more they differ.
Picture differencePicture(const Picture& a, const Picture& b) {
    Picture d{std::vector<Color4B>(a.pixels.size()), a.width, a.height};
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Color4B p = a.pixels[i], q = b.pixels[i];
        const int off = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        const uint8_t v = static_cast<uint8_t>(std::min(255, off * 4));
        d.pixels[i] = {v, v, v, 255};
    }
    return d;
}

std::string outputPath(const std::string& name) { return std::string(LANTAG_GLES2_OUTPUT_DIR) + "/" + name; }

// Mesa's libraries stay loaded, so that LeakSanitizer can name them in its suppressions.
void keepGlLibrariesLoaded() {
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }
}

class Gles2RendererTest : public GameFixture {
protected:
    void SetUp() override {
        keepGlLibrariesLoaded();
        // SDL's video stays up for the whole test, so the SDL renderer going away never
        // takes EGL with it.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        makeRenderers({320, 480});
    }

    void TearDown() override {
        dropRenderers();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// Both renderers with an output of `size` pixels.
    void makeRenderers(platform::Size size) {
        dropRenderers();
        sdl_ = platform::createOffscreenRenderer(true, size);
        ASSERT_TRUE(sdl_ && sdl_->isAccelerated()) << "SDL's GL renderer is needed for the comparison";
        giveBackSdlContext();
        egl_ = std::make_unique<EglOffscreenContext>(static_cast<int>(size.width), static_cast<int>(size.height));
        gles2_ = std::make_unique<Gles2Renderer>(size);
        egl_->release();
    }

    void dropRenderers() {
        director().attach(static_cast<Renderer*>(nullptr));
        if (egl_) egl_->makeCurrent();
        gles2_.reset();
        egl_.reset();
        sdl_.reset();
    }

    // SDL remembers which context it made current; after another one took its place, SDL is
    // told to forget it, so it makes its own current again before it draws.
    static void giveBackSdlContext() { SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr); }

    /// The current frame drawn by one renderer. Each renderer's GPU copies are dropped after
    /// its picture (a texture holds one renderer's copy at a time).
    Picture draw(Renderer& renderer) {
        director().attach(&renderer);
        const bool gles = &renderer == gles2_.get();
        if (gles) egl_->makeCurrent();
        Picture p;
        renderer.drawFrame(director().drawList());
        EXPECT_TRUE(renderer.readPixels(p.pixels, p.width, p.height));
        renderer.present();
        platform::Texture::dropGpuHandles(&renderer);
        if (gles) {
            egl_->release();
        } else {
            giveBackSdlContext();
        }
        director().attach(static_cast<Renderer*>(nullptr));
        return p;
    }

    void save(const Picture& p, const std::string& name) {
        EXPECT_TRUE(platform::gles2::writePng(outputPath(name), p.pixels, p.width, p.height)) << name;
    }

    std::unique_ptr<Renderer> sdl_;
    std::unique_ptr<EglOffscreenContext> egl_;
    std::unique_ptr<Gles2Renderer> gles2_;
};

// The versus intro leaves these for the first half of the first match.
void storeFirstMatch(platform::KeyValueStore& store) {
    store.setInt("LantagPlayerSelect", 1);
    store.setInt("LantagComputerSelect", 2);
    store.setString("LantagPlayerRole", "Runner");
    store.setInt("LantagMin", 1);
    store.setInt("LantagSec", 60);
    store.setInt("LantagPlayerScore", 0);
    store.setInt("LantagComputerScore", 0);
    store.setBool("LantagCTap", false);
    store.flush();
}

TEST_F(Gles2RendererTest, DrawsTheGamesScreensAsTheSdlRendererDoes) {
    using platform::Transition;
    struct Screen {
        const char* name;
        const char* scene;
        double seconds;  // after its entry: the intro has settled
        bool match;
        // Then, for the two transitions: a replacement by the credits page, drawn a third of
        // the way through.
        std::optional<Transition> toCredits;
    };
    const Screen screens[] = {
        {scenes::kMainMenu, scenes::kMainMenu, 3, false, {}},
        {scenes::kInfoScene, scenes::kInfoScene, 3, false, {}},
        {scenes::kSelectionScene, scenes::kSelectionScene, 3, false, {}},
        {scenes::kRunnerScene, scenes::kRunnerScene, 3, true, {}},
        {"CrossFade", scenes::kMainMenu, 3, false, Transition::crossFade(1.5)},
        {"FadeThroughWhite", scenes::kMainMenu, 3, false, Transition::fadeThrough(1.5, platform::Color3B::white())},
    };
    // The design size, and a phone's screen the design area is stretched to.
    const platform::Size sizes[] = {{320, 480}, {480, 800}};
    for (const platform::Size size : sizes) {
        makeRenderers(size);
        const std::string suffix = "_" + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.name + suffix);
            relaunch();
            launchScene(screen.scene, [&] {
                if (screen.match) storeFirstMatch(store());
            });
            ASSERT_EQ(sceneName(), screen.scene);
            wait(screen.seconds);
            if (screen.toCredits) {
                director().replaceScene(CreditsScene::scene(), *screen.toCredits);
                wait(0.5);
                ASSERT_NE(director().activeTransition(), nullptr);
            }
            const Picture sdl = draw(*sdl_);
            const Picture gles = draw(*gles2_);
            ASSERT_EQ(sdl.width, gles.width);
            ASSERT_EQ(sdl.height, gles.height);
            const std::string name = screen.name + suffix;
            save(sdl, "sdl_" + name + ".png");
            save(gles, "gles2_" + name + ".png");
            save(differencePicture(sdl, gles), "difference_" + name + ".png");
            const int largest = largestDifference(sdl, gles);
            std::printf("%s (%s against %s): largest difference %d of 255\n", name.c_str(),
                        gles2_->backendName().c_str(), sdl_->backendName().c_str(), largest);
            EXPECT_LE(largest, kTolerance);
        }
    }
}

TEST_F(Gles2RendererTest, ALostContextIsMadeAgainAndThePicturesComeBack) {
    launchScene(scenes::kMainMenu);
    wait(3);
    const Picture before = draw(*gles2_);
    // The phone drops the context; the host makes a new one and tells the renderer.
    egl_->makeCurrent();
    egl_->recreate(320, 480);
    gles2_->contextRecreated();
    gles2_->reloadAllTextures();
    egl_->release();
    const Picture after = draw(*gles2_);
    save(after, "gles2_MainMenu_after_lost_context.png");
    EXPECT_EQ(largestDifference(before, after), 0);
}

TEST_F(Gles2RendererTest, PicturesUploadedAheadInBandsDrawAsPicturesUploadedWhenDrawn) {
    launchScene(scenes::kMainMenu);
    wait(3);
    const Picture whole = draw(*gles2_);
    // Ahead of the next frame, 64 KiB at a time; one picture is left half-way, for the
    // frame to finish.
    egl_->makeCurrent();
    int pictures = 0, bands = 0;
    platform::Texture* halfWay = nullptr;
    std::vector<platform::Texture*> cached;
    director().textureCache().forEachTextureByNeed([&](platform::Texture& texture) {
        cached.push_back(&texture);
        return true;
    });
    for (platform::Texture* each : cached) {
        platform::Texture& texture = *each;
        ++pictures;
        const bool leaveHalf = !halfWay && texture.height() > 64;
        for (int band = 0; !gles2_->isUploaded(&texture); ++band) {
            const std::size_t sent = gles2_->uploadAhead(&texture, 64 * 1024);
            ASSERT_GT(sent, 0u);
            EXPECT_LE(sent, std::max<std::size_t>(64 * 1024, static_cast<std::size_t>(texture.width()) * 4));
            ++bands;
            if (leaveHalf && band == 0) {
                halfWay = &texture;
                break;
            }
        }
    }
    ASSERT_NE(halfWay, nullptr);
    EXPECT_FALSE(gles2_->isUploaded(halfWay));
    EXPECT_GT(bands, pictures) << "no picture went up in more than one band";
    for (platform::Texture* texture : cached) {
        if (texture != halfWay) EXPECT_EQ(gles2_->uploadAhead(texture, 64 * 1024), 0u) << "uploaded twice";
    }
    egl_->release();
    const Picture ahead = draw(*gles2_);
    save(ahead, "gles2_MainMenu_uploaded_ahead.png");
    EXPECT_EQ(largestDifference(whole, ahead), 0);
}

#ifndef NDEBUG
TEST_F(Gles2RendererTest, ADebugBuildReportsAGlErrorOfTheFrameOnce) {
    std::vector<std::string> warnings;
    platform::log::resetWarnings();
    platform::log::setSink([&](platform::log::Level level, const std::string& message) {
        if (level == platform::log::Level::Warning) warnings.push_back(message);
    });
    launchScene(scenes::kMainMenu);
    wait(1);
    egl_->makeCurrent();
    for (int frame = 0; frame < 2; ++frame) {
        gles2_->beginFrame();
        glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
        gles2_->drawNode(*director().runningScene());
        gles2_->endFrame();
        gles2_->present();
    }
    egl_->release();
    platform::log::setSink({});
    platform::log::resetWarnings();
    const auto reported = std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("GL error " + std::to_string(GL_INVALID_ENUM)) != std::string::npos;
    });
    EXPECT_EQ(reported, 1) << "warnings: " << warnings.size();
}
#endif

}  // namespace
}  // namespace lantag::test
