// The real backends on pictures made here: SDL's software renderer, SDL's GL renderer (Mesa
// on SDL's offscreen driver) and the GL ES 2 renderer on an EGL context of its own. Copies
// ahead keep to the renderer's time by the rate each backend is measured at, big pictures go
// over several frames, the next scene's first, and they draw the pixels a whole copy draws.
// The GL ES 2 renderer draws the engine's nodes as SDL's GL renderer does, survives a lost
// context, and draws more quads than one draw call reaches.

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "GraphicsFixture.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/gles2/EglOffscreenContext.h"
#include "platform/render/gles2/Gles2Renderer.h"
#include "platform/resources/PictureFile.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/resources/Texture.h"

namespace platform::testing {
namespace {

using gles2::EglOffscreenContext;
using gles2::Gles2Renderer;

// SDL unloads the GL libraries when its last GL window goes, and LeakSanitizer then cannot
// name the library behind what Mesa never frees: they stay loaded for the suppressions.
void keepGlLibrariesLoaded() {
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libGLX_mesa.so.0",
                            "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }
}

/// A picture whose every pixel tells its row and column apart from its neighbours', so a band
/// put at the wrong rows, or missing, shows.
Picture patterned(int width, int height, uint32_t seed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.argb.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t r = (x * 7 + y * 3 + seed * 40) & 0xFF, g = y & 0xFF, b = (x ^ (y >> 8) ^ seed) & 0xFF;
            p.argb[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return p;
}

/// A real backend, with the GL ES 2 renderer's context; null `renderer` and a reason when it
/// cannot be made here.
struct Backend {
    std::unique_ptr<EglOffscreenContext> egl;
    std::unique_ptr<Renderer> renderer;
    std::string missing;

    Backend() = default;
    Backend(Backend&&) = default;
    ~Backend() {
        if (egl) egl->makeCurrent();
        renderer.reset();
    }
};

Backend makeBackend(const std::string& name, Size size = {320, 480}) {
    Backend b;
    if (name == "gles2") {
        keepGlLibrariesLoaded();
        try {
            b.egl = std::make_unique<EglOffscreenContext>(static_cast<int>(size.width), static_cast<int>(size.height));
            b.renderer = std::make_unique<Gles2Renderer>(size);
        } catch (const std::exception& e) {
            b.missing = std::string("no GL ES 2 context on EGL here: ") + e.what();
            b.renderer.reset();
        }
        return b;
    }
    const bool gl = name == "opengl";
    if (gl) keepGlLibrariesLoaded();
    b.renderer = createOffscreenRenderer(gl, size);
    if (!b.renderer) {
        b.missing = "no SDL renderer on the offscreen driver";
    } else if (gl && !b.renderer->isAccelerated()) {
        b.missing = "no GL for SDL's offscreen driver here";
        b.renderer.reset();
    }
    return b;
}

class BackendTest : public GraphicsTest, public ::testing::WithParamInterface<const char*> {
protected:
    /// Draws a `width` x `height` part of the texture from (x, y) at one pixel a texel in the
    /// output's top-left corner, and reads the output back.
    std::vector<Color4B> drawTile(Renderer& r, Texture* texture, int x, int y, int width, int height) {
        Sprite* tile = Sprite::createWithSpriteFrame(
            SpriteFrame::create(texture, {double(x), double(y), double(width), double(height)}, false, {},
                                {double(width), double(height)}));
        tile->setPosition(width / 2.0, 480 - height / 2.0);
        scene->addChild(tile);
        r.beginFrame();
        r.drawNode(*scene);
        r.endFrame();
        std::vector<Color4B> out;
        int w = 0, h = 0;
        EXPECT_TRUE(r.readPixels(out, w, h));
        tile->removeFromParent();
        return out;
    }
    /// The whole texture, tile after tile.
    std::vector<std::vector<Color4B>> drawAllOf(Renderer& r, Texture* texture) {
        std::vector<std::vector<Color4B>> tiles;
        for (int y = 0; y < texture->height(); y += 480)
            for (int x = 0; x < texture->width(); x += 320)
                tiles.push_back(drawTile(r, texture, x, y, std::min(320, texture->width() - x),
                                         std::min(480, texture->height() - y)));
        return tiles;
    }
};

TEST_P(BackendTest, CopiesAheadKeepTheirTimeByTheMeasuredRateAndDrawAsWholeCopies) {
    Backend backend = makeBackend(GetParam());
    if (!backend.renderer) GTEST_SKIP() << backend.missing;
    Renderer& r = *backend.renderer;
    auto path = [this](const char* name) { return (folder / name).string(); };
    // Loaded earlier and never asked for ahead; asked for ahead by the scene before; asked for
    // by the scene being prepared (16 MB: no backend copies that in one step). Their paths
    // sort the other way round.
    RefPtr<Texture> rest = textures->adopt(path("a_rest.png"), patterned(1000, 417, 1));
    RefPtr<Texture> earlier = textures->adopt(path("b_earlier.png"), patterned(512, 300, 2), textures->askAhead());
    textures->sceneChanged();
    RefPtr<Texture> next = textures->adopt(path("c_next.png"), patterned(2048, 2048, 3), textures->askAhead());
    ASSERT_TRUE(rest && earlier && next);
    const std::vector<const Texture*> pictures{next.get(), earlier.get(), rest.get()};

    r.setTextureCache(textures.get());
    std::vector<Renderer::CopyAheadStep> steps;
    const auto allWhole = [&] {
        return std::all_of(pictures.begin(), pictures.end(), [&](const Texture* t) { return r.holdsWholeCopyOf(*t); });
    };
    while (steps.size() < 20000 && !allWhole()) {
        r.beginFrame();
        r.endFrame();
        r.present();
        steps.push_back(r.lastCopyAhead());
    }
    ASSERT_TRUE(allWhole()) << "not copied ahead in " << steps.size() << " frames";

    // Every band starts where the last one of its picture ended, and no band is larger than
    // the copy time allows at the rate the band before it was measured at (a band that makes
    // a picture's copy measures the making too, so it says nothing of the rate).
    constexpr double kBudgetNanos = Renderer::kCopyAheadMicros * 1000.0;
    std::map<const Texture*, int> rowsHeld;
    std::map<const Texture*, std::set<std::size_t>> stepsOf;
    std::vector<const Texture*> order;
    double lastRate = -1, fastest = 1e9, slowest = 0;
    int64_t longestMaking = 0, longestBands = 0;  // steps that make a copy, and the others
    std::size_t bands = 0;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const bool makes = std::any_of(steps[s].bands.begin(), steps[s].bands.end(), [](const auto& b) { return b.made; });
        (makes ? longestMaking : longestBands) = std::max(makes ? longestMaking : longestBands, steps[s].nanos);
        for (const Renderer::CopyBand& band : steps[s].bands) {
            SCOPED_TRACE("step " + std::to_string(s) + ", band " + std::to_string(bands));
            ++bands;
            ASSERT_NE(std::find(pictures.begin(), pictures.end(), band.texture), pictures.end());
            EXPECT_GE(band.rows, 1);
            EXPECT_EQ(band.firstRow, rowsHeld[band.texture]);
            EXPECT_EQ(band.made, band.firstRow == 0);
            EXPECT_EQ(band.bytes, static_cast<int64_t>(band.rows) * band.texture->width() * 4);
            rowsHeld[band.texture] += band.rows;
            if (lastRate >= 0) {
                EXPECT_LE(band.bytes * lastRate, kBudgetNanos) << band.bytes << " bytes";
            }
            if (!band.made && band.bytes > 0) {
                lastRate = static_cast<double>(band.nanos) / band.bytes;
                fastest = std::min(fastest, lastRate);
                slowest = std::max(slowest, lastRate);
            }
            stepsOf[band.texture].insert(s);
            if (order.empty() || order.back() != band.texture) order.push_back(band.texture);
        }
    }
    for (const Texture* t : pictures) EXPECT_EQ(rowsHeld[t], t->height());
    for (const Renderer::CopyAheadStep& step : steps) {
        for (const Renderer::CopyBand& band : step.bands) {
            if (band.made) {
                std::printf("%s: making the copy of a %d x %d picture and its first %d rows: %.0f us\n",
                            r.backendName().c_str(), band.texture->width(), band.texture->height(), band.rows,
                            band.nanos / 1000.0);
            }
        }
    }
    EXPECT_GE(stepsOf[next.get()].size(), 2u) << "16 MB copied in one step";
    // The scene being prepared first, then what the one before asked for, then the rest.
    const auto firstBand = [&](const Texture* t) { return std::find(order.begin(), order.end(), t) - order.begin(); };
    EXPECT_LT(firstBand(next.get()), firstBand(earlier.get()));
    EXPECT_LT(firstBand(earlier.get()), firstBand(rest.get()));
    std::printf("%s: %zu bands in %zu frames at %.2f to %.2f ns a byte; longest copy-ahead step %.0f us, "
                "%.0f us of those making a copy\n",
                r.backendName().c_str(), bands, steps.size(), fastest, slowest, longestBands / 1000.0,
                longestMaking / 1000.0);

    // Drawn from the bands, every pixel is the one a copy made whole when first drawn shows.
    std::vector<std::vector<std::vector<Color4B>>> fromBands;
    for (const Texture* t : pictures) fromBands.push_back(drawAllOf(r, const_cast<Texture*>(t)));
    r.setTextureCache(nullptr);
    r.reloadAllTextures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto whole = drawAllOf(r, const_cast<Texture*>(pictures[i]));
        ASSERT_EQ(whole.size(), fromBands[i].size());
        for (std::size_t tile = 0; tile < whole.size(); ++tile) {
            EXPECT_TRUE(whole[tile] == fromBands[i][tile]) << "picture " << i << ", tile " << tile;
        }
    }
    EXPECT_NE(fromBands[0][0][0], fromBands[0][0][1]) << "the pattern shows";
}

INSTANTIATE_TEST_SUITE_P(RealBackends, BackendTest, ::testing::Values("software", "opengl", "gles2"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The GL ES 2 renderer beside SDL's GL renderer, both on Mesa: the same frame of the same
// nodes drawn by each. Each renderer's GPU copies are dropped after its frame (a texture holds
// one renderer's copy at a time).
class Gles2Test : public GraphicsTest {
protected:
    // Both rasterise on the same GL here: a channel may differ by a rounding.
    static constexpr int kTolerance = 4;

    void SetUp() override {
        GraphicsTest::SetUp();
        keepGlLibrariesLoaded();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("fixture.plist"));
        makeRenderers({320, 480});
    }
    void TearDown() override {
        if (egl_) egl_->makeCurrent();
        gles2_.reset();
        egl_.reset();
        sdlGl_.reset();
        GraphicsTest::TearDown();
    }
    void makeRenderers(Size size) {
        if (egl_) egl_->makeCurrent();
        gles2_.reset();
        egl_.reset();
        sdlGl_.reset();
        sdlGl_ = createOffscreenRenderer(true, size);
        if (!sdlGl_ || !sdlGl_->isAccelerated()) {
            missing_ = "no GL for SDL's offscreen driver here";
            return;
        }
        giveBackSdlContext();
        try {
            egl_ = std::make_unique<EglOffscreenContext>(static_cast<int>(size.width), static_cast<int>(size.height));
            gles2_ = std::make_unique<Gles2Renderer>(size);
            egl_->release();
        } catch (const std::exception& e) {
            missing_ = std::string("no GL ES 2 context on EGL here: ") + e.what();
        }
    }
    // SDL remembers which context it made current; after another took its place, SDL is told
    // to forget it, so that it makes its own current again before it draws.
    static void giveBackSdlContext() { SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr); }

    struct Frame {
        std::vector<Color4B> pixels;
        int width = 0, height = 0;
    };
    Frame drawOn(Renderer& r) {
        const bool gles = &r == gles2_.get();
        if (gles) egl_->makeCurrent();
        Frame f;
        r.drawFrame(director->drawList());
        EXPECT_TRUE(r.readPixels(f.pixels, f.width, f.height));
        r.present();
        Texture::dropGpuHandles(&r);
        if (gles) {
            egl_->release();
        } else {
            giveBackSdlContext();
        }
        return f;
    }
    static int largestDifference(const Frame& a, const Frame& b) {
        int largest = 0;
        for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
            const Color4B p = a.pixels[i], q = b.pixels[i];
            largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
        return largest;
    }
    /// Atlas frames plain, turned, trimmed, tinted and rotated; a picture of its own scaled
    /// down, a translucent layer, and a sprite half outside a clip.
    void buildNodes() {
        auto place = [this](Node* node, Vec2 at, int z = 0) {
            node->setPosition(at);
            scene->addChild(node, z);
            return node;
        };
        Sprite* white = Sprite::createWithSpriteFrameName("white.png");
        white->setScale(6);
        white->setColor({255, 80, 40});
        white->setOpacity(200);
        place(white, {60, 400});
        Sprite* turned = Sprite::createWithSpriteFrameName("rotated.png");
        turned->setScale(5);
        turned->setRotation(30);
        place(turned, {200, 400});
        Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
        trimmed->setScale(4);
        place(trimmed, {80, 250});
        RefPtr<Texture> own = textures->adopt((folder / "own.png").string(), patterned(300, 200, 5));
        Sprite* scaled = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(own.get()));
        scaled->setScale(0.5);
        place(scaled, {220, 250});
        LayerColor* veil = LayerColor::create({0, 120, 255, 90}, 200, 120);
        place(veil, {40, 40}, 1);
        ClippingNode* clip = ClippingNode::create({150, 60, 100, 60});
        place(clip, {0, 0}, 2);
        Sprite* clipped = Sprite::createWithSpriteFrameName("white.png");
        clipped->setScale(12);
        clipped->setPosition(150, 90);
        clip->addChild(clipped);
    }

    std::unique_ptr<Renderer> sdlGl_;
    std::unique_ptr<EglOffscreenContext> egl_;
    std::unique_ptr<Gles2Renderer> gles2_;
    std::string missing_;
};

TEST_F(Gles2Test, DrawsTheEnginesNodesAsSdlsGlRendererDoes) {
    if (!gles2_) GTEST_SKIP() << missing_;
    buildNodes();
    // The design size, and a phone's screen the design area is stretched to.
    for (const Size size : {Size{320, 480}, Size{480, 800}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
        makeRenderers(size);
        ASSERT_TRUE(gles2_) << missing_;
        const Frame sdl = drawOn(*sdlGl_);
        const Frame gles = drawOn(*gles2_);
        ASSERT_EQ(sdl.width, gles.width);
        ASSERT_EQ(sdl.height, gles.height);
        ASSERT_EQ(gles.width, int(size.width));
        EXPECT_LE(largestDifference(sdl, gles), kTolerance);
        // The frame is not one colour.
        EXPECT_NE(std::count(gles.pixels.begin(), gles.pixels.end(), gles.pixels.front()),
                  static_cast<std::ptrdiff_t>(gles.pixels.size()));
    }
}

TEST_F(Gles2Test, ALostContextIsMadeAgainAndThePicturesComeBack) {
    if (!gles2_) GTEST_SKIP() << missing_;
    buildNodes();
    const Frame before = drawOn(*gles2_);
    // The phone drops the context; the host makes a new one and tells the renderer.
    egl_->makeCurrent();
    egl_->recreate(320, 480);
    gles2_->contextRecreated();
    gles2_->reloadAllTextures();
    egl_->release();
    const Frame after = drawOn(*gles2_);
    EXPECT_TRUE(before.pixels == after.pixels);
}

TEST_F(Gles2Test, MoreQuadsThanOneDrawReachesAllShow) {
    if (!gles2_) GTEST_SKIP() << missing_;
    // 24000 rectangles of one colour in one batch: more than 16-bit indices reach at once.
    egl_->makeCurrent();
    gles2_->beginFrame({0, 0, 0, 255});
    const int columns = 160, rows = 150;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            gles2_->drawSolidRect(AffineTransform::identity(), {x * 2.0, y * 2.0, 2.0, 2.0},
                                  {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200, 255});
        }
    }
    gles2_->endFrame();
    Frame f;
    ASSERT_TRUE(gles2_->readPixels(f.pixels, f.width, f.height));
    egl_->release();
    EXPECT_EQ(gles2_->lastFrameStats().quads, columns * rows);
    // Design y runs up: rectangle (x, y) covers output pixels from the bottom.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {80, 75}, {159, 149}, {100, 120}}) {
        const Color4B c = f.pixels[static_cast<std::size_t>((479 - y * 2) * 320 + x * 2)];
        EXPECT_EQ(c.r, x) << x << "," << y;
        EXPECT_EQ(c.g, y) << x << "," << y;
        EXPECT_EQ(c.b, 200) << x << "," << y;
    }
}

}  // namespace
}  // namespace platform::testing
