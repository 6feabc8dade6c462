// The renderer: tint and opacity, drawing order, the clip rectangle, batching, transitions,
// a lost drawing surface, the accelerated target and the demonstration scene's picture.

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "GraphicsFixture.h"
#include "platform/actions/Action.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/PictureFile.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/resources/Texture.h"
#include "platform/resources/folder/FolderSource.h"

namespace platform::testing {
namespace {

using namespace colors;

class RenderTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("fixture.plist"));
    }
    Sprite* whiteSquare(Vec2 at, Node* parent = nullptr, int z = 0) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("white.png");
        sprite->setPosition(at);
        (parent ? parent : scene)->addChild(sprite, z);
        return sprite;
    }
};

// SDL unloads the GL libraries when its last GL window goes; LeakSanitizer then cannot name
// the library behind the allocations Mesa never frees, and no suppression matches them.
// Keeping them loaded lets the suppressions file do its work.
void keepGlLibrariesLoaded() {
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libGLX_mesa.so.0",
                            "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }
}

bool near(Color4B a, Color4B b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(RenderTest, TintAndOpacityReachTheVertexColour) {
    struct Case {
        Color3B tint;
        uint8_t opacity;
        Color4B expected;  // over black
    };
    const Case cases[] = {
        {{255, 255, 255}, 255, {255, 255, 255, 255}},
        {{255, 0, 0}, 255, {255, 0, 0, 255}},
        {{0, 128, 255}, 255, {0, 128, 255, 255}},
        {{255, 255, 255}, 128, {128, 128, 128, 255}},
        {{255, 0, 0}, 64, {64, 0, 0, 255}},
        {{255, 255, 255}, 0, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = whiteSquare({100, 100});
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        draw();
        EXPECT_TRUE(near(at(100, 100), c.expected)) << at(100, 100) << " for " << int(c.opacity);
        sprite->removeFromParent();
    }
}

TEST_F(RenderTest, ParentOpacityDoesNotFadeChildren) {
    Sprite* parent = whiteSquare({100, 100});
    parent->setOpacity(0);
    Sprite* child = whiteSquare({20, 4}, parent);
    child->setColor({0, 255, 0});
    draw();
    EXPECT_EQ(at(100, 100), kBlack);
    EXPECT_EQ(at(116, 100), kGreen);  // the child's centre: parent's corner (96, 96) + (20, 4)
}

TEST_F(RenderTest, ZOrderDecidesWhatIsInFront) {
    Sprite* red = whiteSquare({100, 100}, nullptr, 1);
    red->setColor({255, 0, 0});
    Sprite* blue = whiteSquare({104, 100}, nullptr, 0);
    blue->setColor({0, 0, 255});
    draw();
    EXPECT_EQ(at(102, 100), kRed);   // overlap: red has the higher z
    EXPECT_EQ(at(107, 100), kBlue);
    blue->setZOrder(2);
    draw();
    EXPECT_EQ(at(102, 100), kBlue);

    // A negative z draws before the parent, the rest after it.
    Sprite* parent = whiteSquare({200, 200});
    Sprite* under = whiteSquare({4, 4}, parent, -1);
    under->setColor({0, 255, 0});
    Sprite* over = whiteSquare({6, 4}, parent, 1);
    over->setColor({255, 0, 0});
    draw();
    EXPECT_EQ(at(197, 199), kWhite);   // the parent covers the child below it
    EXPECT_EQ(at(202, 199), kRed);     // the child above covers the parent
}

TEST_F(RenderTest, ClipRectangleLimitsDrawingAndNests) {
    LayerColor* full = LayerColor::create({0, 255, 0, 255});
    ClippingNode* outer = ClippingNode::create({100, 100, 50, 50});
    outer->addChild(full);
    scene->addChild(outer);
    draw();
    EXPECT_EQ(at(101, 101), kGreen);
    EXPECT_EQ(at(149, 149), kGreen);
    EXPECT_EQ(at(99, 120), kBlack);
    EXPECT_EQ(at(151, 120), kBlack);
    EXPECT_EQ(at(120, 151), kBlack);

    // A clip inside a clip draws only where both allow; drawing after it is not clipped.
    ClippingNode* inner = ClippingNode::create({130, 130, 100, 100});
    LayerColor* red = LayerColor::create({255, 0, 0, 255});
    inner->addChild(red);
    outer->addChild(inner);
    whiteSquare({20, 20});
    draw();
    EXPECT_EQ(at(140, 140), kRed);
    EXPECT_EQ(at(160, 160), kBlack);
    EXPECT_EQ(at(120, 120), kGreen);
    EXPECT_EQ(at(20, 20), kWhite);

    // Clips that do not overlap draw nothing.
    inner->setClipRect({300, 300, 10, 10});
    draw();
    EXPECT_EQ(at(140, 140), kGreen);
}

TEST_F(RenderTest, OnlyWhatCannotShowIsLeftOut) {
    // White squares (8 x 8) under an opaque green square from (50, 50) to (150, 150): inside
    // it, flush with its left edge, one pixel past that edge, under a half-transparent red
    // square, outside the screen, and outside a clip.
    const Vec2 squares[] = {{100, 100}, {54, 100}, {53, 100}, {200, 100}, {-20, 100}};
    for (Vec2 p : squares) whiteSquare(p);
    ClippingNode* clip = ClippingNode::create({0, 300, 40, 40});
    whiteSquare({100, 320}, clip);
    scene->addChild(clip);
    LayerColor* cover = LayerColor::create({0, 255, 0, 255}, 100, 100);
    cover->setPosition(50, 50);
    scene->addChild(cover);
    LayerColor* glass = LayerColor::create({255, 0, 0, 128}, 20, 20);
    glass->setPosition(190, 90);
    scene->addChild(glass);
    draw();
    EXPECT_EQ(renderer->lastFrameStats().culled, 4);  // inside, flush, off the screen, clipped away
    EXPECT_EQ(at(49.5, 100), kWhite);                  // the square one pixel past the edge
    EXPECT_EQ(at(50.5, 100), kGreen);
    EXPECT_GT(at(200, 100).g, 100);                    // white under the red glass
    EXPECT_GT(at(200, 100).r, 200);

    // On a half pixel the cover's edge pixels are not counted on: the flush square is drawn.
    cover->setPosition(50.5, 50);
    draw();
    EXPECT_EQ(renderer->lastFrameStats().culled, 3);

    // A cover that is not wholly opaque hides nothing.
    cover->setPosition(50, 50);
    cover->setOpacity(254);
    draw();
    EXPECT_EQ(renderer->lastFrameStats().culled, 2);
    EXPECT_GT(at(100, 100).r, 0);
}

TEST_F(RenderTest, SpritesOfOneAtlasGoOutInOneBatch) {
    for (int i = 0; i < 200; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(i % 2 ? "white.png" : "rotated.png");
        sprite->setPosition(10 + i % 30 * 10.0, 10 + i / 30 * 10.0);
        sprite->setOpacity(static_cast<uint8_t>(100 + i % 100));
        sprite->setColor({255, static_cast<uint8_t>(i), 0});
        scene->addChild(sprite);
    }
    draw();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(renderer->lastFrameStats().quads, 200);

    // A colour layer between them is another texture: three batches.
    LayerColor* layer = LayerColor::create({0, 0, 0, 100}, 10, 10);
    scene->addChild(layer);
    whiteSquare({300, 400});
    draw();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3);
}

TEST_F(RenderTest, ThePictureFitsTheOutputExactly) {
    auto wide = createOffscreenRenderer(false, {640, 480});
    ASSERT_TRUE(wide);
    LayerColor* corner = LayerColor::create({255, 0, 0, 255}, 10, 10);
    scene->addChild(corner);
    wide->drawFrame(director->drawList());
    std::vector<Color4B> out;
    int w = 0, h = 0;
    ASSERT_TRUE(wide->readPixels(out, w, h));
    ASSERT_EQ(w, 640);
    // 10 x 10 points at the bottom-left become 20 x 10 pixels.
    EXPECT_EQ(out[static_cast<std::size_t>(479 * 640 + 19)], kRed);
    EXPECT_EQ(out[static_cast<std::size_t>(479 * 640 + 21)], kBlack);
    EXPECT_EQ(out[static_cast<std::size_t>(470 * 640 + 5)], kRed);
    EXPECT_EQ(out[static_cast<std::size_t>(469 * 640 + 5)], kBlack);
}

TEST_F(RenderTest, TransitionsDrawBothScenes) {
    LayerColor* oldBack = LayerColor::create({255, 0, 0, 255});
    scene->addChild(oldBack);
    Scene* next = Scene::create();
    next->addChild(LayerColor::create({0, 0, 255, 255}));

    director->replaceScene(next, Transition::crossFade(1.0));
    step();
    step(29);  // half way
    ASSERT_NE(director->activeTransition(), nullptr);
    draw();
    const Color4B mid = at(160, 240);
    EXPECT_GT(mid.r, 90);
    EXPECT_GT(mid.b, 90);
    step(40);
    draw();
    EXPECT_EQ(at(160, 240), kBlue);

    // Through a colour: the old scene fades into it, then the new one comes out.
    Scene* third = Scene::create();
    third->addChild(LayerColor::create({0, 255, 0, 255}));
    director->replaceScene(third, Transition::fadeThrough(1.0, Color3B::white()));
    step(16);
    draw();
    const Color4B fading = at(160, 240);
    EXPECT_GT(fading.r, 60);
    EXPECT_GT(fading.b, 200);
    EXPECT_EQ(fading.g, fading.r);  // blue mixed with white, no green yet
    step(14);
    draw();
    EXPECT_TRUE(near(at(160, 240), kWhite, 12)) << at(160, 240);
    step(35);
    draw();
    EXPECT_EQ(at(160, 240), kGreen);
}

/// The file system, counting the reads of each file.
class CountingFolder : public FolderSource {
public:
    bool read(const std::string& path, std::string& content) const override {
        ++reads[std::filesystem::path(path).filename().string()];
        return FolderSource::read(path, content);
    }
    mutable std::map<std::string, int> reads;  // by file name
};

void writeFilled(const std::filesystem::path& file, int width, int height, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

TEST_F(RenderTest, LostSurfaceUploadsPicturesFromTheirPixelsInMemory) {
    auto files = std::make_shared<CountingFolder>();
    FileUtils::get().setSource(files);
    struct BackToTheFileSystem {
        ~BackToTheFileSystem() { FileUtils::get().setSource(nullptr); }
    } restore;
    writeFilled(folder / "kept.png", 8, 8, 0xFF0000FF);
    writeFilled(folder / "let_go.png", 8, 8, 0xFF0000FF);
    Sprite* kept = Sprite::create("kept.png");
    Sprite* letGo = Sprite::create("let_go.png");
    ASSERT_TRUE(kept && letGo);
    kept->setPosition(100, 100);
    letGo->setPosition(200, 100);
    scene->addChild(kept);
    scene->addChild(letGo);
    whiteSquare({100, 300});
    draw();
    ASSERT_EQ(at(100, 100), kBlue);
    ASSERT_EQ(at(200, 100), kBlue);
    ASSERT_EQ(at(100, 300), kWhite);
    textures->textureForFile("let_go.png")->releasePixels();

    // Every file changes behind the engine's back: what is read again after the surface comes
    // back shows green.
    for (const char* name : {"kept.png", "let_go.png"}) writeFilled(folder / name, 8, 8, 0xFF00FF00);
    writeFilled(folder / "fixture.png", AtlasFixture::kWidth, AtlasFixture::kHeight, 0xFF00FF00);
    files->reads.clear();
    renderer->reloadAllTextures();
    draw();
    EXPECT_EQ(at(100, 100), kBlue) << "a picture that kept its pixels goes up from them";
    EXPECT_EQ(at(100, 300), kWhite) << "an atlas too";
    EXPECT_EQ(at(200, 100), kGreen) << "a picture whose pixels were let go is read again";
    EXPECT_EQ(files->reads, (std::map<std::string, int>{{"let_go.png", 1}}));
}

TEST_F(RenderTest, PicturesLoadedAheadAreCopiedInBandsAfterFramesShownAndDrawTheSame) {
    // Two pictures the running scene does not show, loaded for a scene to come, each larger
    // than what one frame's time for copies ahead takes. The clock moves 100 us a reading, so
    // a band costs 100 us and a frame has time for a few.
    renderer->setCopyClock([t = int64_t{0}]() mutable { return t += 100'000; });
    const std::pair<const char*, uint32_t> files[] = {{"ahead1.png", 0xFF00FF00}, {"ahead2.png", 0xFF0000FF}};
    for (const auto& [name, colour] : files) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, colour);
        ASSERT_EQ(IMG_SavePNG(s, (folder / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    Texture* first = textures->addImage("ahead1.png");
    Texture* second = textures->addImage("ahead2.png");
    ASSERT_TRUE(first && second);
    whiteSquare({100, 100});
    draw();
    const std::vector<Color4B> before = pixels;
    EXPECT_FALSE(first->gpuHandle(renderer.get()));  // drawing a frame copies nothing ahead
    renderer->present();
    EXPECT_TRUE(first->gpuHandle(renderer.get()));   // showing it does: a band or a few,
    EXPECT_FALSE(renderer->holdsWholeCopyOf(*first));  // not the whole picture
    EXPECT_FALSE(second->gpuHandle(renderer.get()));

    // A picture shown before it is all copied gets the rest at once.
    Sprite* shown = Sprite::create("ahead1.png");
    shown->setPosition(200, 300);
    scene->addChild(shown);
    draw();
    EXPECT_EQ(at(200, 300), kGreen);
    EXPECT_EQ(at(200, 200), kGreen);  // a row near its bottom
    shown->removeFromParent();
    for (int i = 0; i < 8; ++i) {
        draw();
        renderer->present();
    }
    EXPECT_TRUE(renderer->holdsWholeCopyOf(*second));
    EXPECT_EQ(pixels, before);  // nothing shows for it
    Sprite* later = Sprite::create("ahead2.png");
    later->setPosition(200, 300);
    scene->addChild(later);
    draw();
    EXPECT_EQ(at(200, 300), kBlue);
    EXPECT_EQ(at(200, 180), kBlue);
    later->removeFromParent();

    // A lost surface drops the copies; they are made again the same way.
    renderer->reloadAllTextures();
    for (int i = 0; i < 12; ++i) {
        draw();
        renderer->present();
    }
    EXPECT_TRUE(renderer->holdsWholeCopyOf(*first));
    EXPECT_TRUE(renderer->holdsWholeCopyOf(*second));
    EXPECT_EQ(pixels, before);
}

// A backend whose copies cost a known time on a clock of its own: 1 ns a byte, and 20 us to
// make a picture's copy.
class TimedCopyRenderer final : public Renderer {
public:
    static constexpr int64_t kMakeNanos = 20'000;
    int64_t now = 0;
    int64_t firstMakeNanos = kMakeNanos;  // the backend's very first copy, which sets it up
    int64_t slowBandNanos = 0;  // added to the first band that makes no copy
    bool slowBandDone = false;
    std::vector<const Texture*> bandsOf;  // the picture of each band, in order
    std::map<const Texture*, int> rows;
    int made = 0;

    TimedCopyRenderer() { setCopyClock([this] { return now; }); }
    bool readPixels(std::vector<Color4B>&, int&, int&) override { return false; }
    bool savePng(const std::string&) override { return false; }
    Size outputSize() const override { return Director::kDesignSize; }
    bool isAccelerated() const override { return false; }
    std::string backendName() const override { return "timed"; }

protected:
    void showFrame() override {}
    void clearOutput(Color4B) override {}
    void submitGeometry(Texture*, const std::vector<RenderVertex>&, const std::vector<int>&, bool) override {}
    void applyClip(const int*) override {}
    void dropGpuTextures() override { rows.clear(); }
    int rowsCopied(const Texture& texture) const override {
        const auto found = rows.find(&texture);
        return found == rows.end() ? 0 : found->second;
    }
    bool copyRows(Texture& texture, int count) override {
        EXPECT_GE(count, 1);
        EXPECT_LE(count, texture.height() - rowsCopied(texture)) << "copied past the picture's end";
        if (!rows.count(&texture)) {
            now += made++ == 0 ? firstMakeNanos : kMakeNanos;
        } else if (!slowBandDone) {
            now += slowBandNanos;
            slowBandDone = true;
        }
        now += static_cast<int64_t>(count) * texture.width() * 4;
        rows[&texture] += count;
        bandsOf.push_back(&texture);
        return true;
    }
};

TEST_F(RenderTest, CopiesAheadKeepTheirTimeAndGoByWhatTheNextSceneShows) {
    auto picture = [](int width, int height) {
        Picture p;
        p.width = width;
        p.height = height;
        p.argb.assign(static_cast<std::size_t>(width) * height, 0xFF336699u);
        return p;
    };
    auto path = [this](const char* name) { return (folder / name).string(); };
    // Loaded earlier and never asked for ahead; asked for ahead by the scene before; asked for
    // by the scene being prepared. Their paths sort the other way round.
    RefPtr<Texture> rest = textures->adopt(path("a_rest.png"), picture(1024, 512));
    RefPtr<Texture> earlier = textures->adopt(path("b_earlier.png"), picture(512, 512), textures->askAhead());
    textures->sceneChanged();
    RefPtr<Texture> next = textures->adopt(path("c_next.png"), picture(1024, 512), textures->askAhead());
    ASSERT_TRUE(rest && earlier && next);

    TimedCopyRenderer timed;
    timed.setTextureCache(textures.get());
    int frames = 0;
    for (; frames < 40 && !(timed.holdsWholeCopyOf(*rest) && timed.holdsWholeCopyOf(*next)); ++frames) {
        const int64_t start = timed.now;
        timed.present();
        EXPECT_LE(timed.now - start, Renderer::kCopyAheadMicros * 1000) << "frame " << frames;
        EXPECT_GT(timed.now, start) << "frame " << frames << " copied nothing";
    }
    EXPECT_TRUE(timed.holdsWholeCopyOf(*next));
    EXPECT_TRUE(timed.holdsWholeCopyOf(*earlier));
    EXPECT_TRUE(timed.holdsWholeCopyOf(*rest));
    // 2 MB at 1 ns a byte: spread over several frames, not one long one.
    EXPECT_GE(frames, 8);
    // The scene being prepared first, then what the one before asked for, then the rest.
    std::vector<const Texture*> order;
    for (const Texture* t : timed.bandsOf) {
        if (order.empty() || order.back() != t) order.push_back(t);
    }
    const auto firstBand = [&](const Texture* t) { return std::find(order.begin(), order.end(), t) - order.begin(); };
    EXPECT_LT(firstBand(next.get()), firstBand(earlier.get()));
    EXPECT_LT(firstBand(earlier.get()), firstBand(rest.get()));
}

TEST_F(RenderTest, OneSlowCopyStopsNoLaterCopyAhead) {
    // One slow measure: the backend's first copy takes three frames' time for copies, or one
    // band of rows takes 100 ms (the system took the core in the middle of it). Pictures
    // loaded after it are still copied ahead, and each frame keeps its time once the
    // estimates have learnt.
    struct Case {
        const char* what;
        int64_t firstMakeNanos;
        int64_t slowBandNanos;
    };
    const Case cases[] = {
        {"slow first copy", 3 * Renderer::kCopyAheadMicros * 1000, 0},
        {"slow band", TimedCopyRenderer::kMakeNanos, 100'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto picture = [](int width, int height) {
            Picture p;
            p.width = width;
            p.height = height;
            p.argb.assign(static_cast<std::size_t>(width) * height, 0xFF336699u);
            return p;
        };
        TimedCopyRenderer timed;
        timed.firstMakeNanos = c.firstMakeNanos;
        timed.slowBandNanos = c.slowBandNanos;
        timed.setTextureCache(textures.get());
        // Two bands at least: 256 KB at the renderer's first guess of 2 ns a byte.
        RefPtr<Texture> first = textures->adopt((folder / (std::string(c.what) + "1.png")).string(), picture(256, 256));
        for (int frame = 0; frame < 60 && !timed.holdsWholeCopyOf(*first); ++frame) timed.present();
        ASSERT_TRUE(timed.holdsWholeCopyOf(*first));
        ASSERT_TRUE(timed.slowBandDone) << "no band but the first";
        RefPtr<Texture> later = textures->adopt((folder / (std::string(c.what) + "2.png")).string(), picture(64, 64),
                                                textures->askAhead());
        int frames = 0;
        for (; frames < 60 && !timed.holdsWholeCopyOf(*later); ++frames) {
            const int64_t start = timed.now;
            timed.present();
            EXPECT_LE(timed.now - start, Renderer::kCopyAheadMicros * 1000) << "frame " << frames;
        }
        EXPECT_TRUE(timed.holdsWholeCopyOf(*later)) << "not copied ahead in " << frames << " frames";
        textures->removeTexture(first.get());
        textures->removeTexture(later.get());
    }
}

TEST_F(RenderTest, AWindowLeavesUndrawnOnlyFramesThatDrawWhatTheLastOneDrew) {
    // The window's renderer: a frame is drawn and shown only when what it draws differs from
    // the last frame shown, or a redraw was asked for.
    renderer->setSkipUnchangedFrames(true);
    auto square = [](uint32_t argb) {
        Texture* t = Texture::createFromPixels(8, 8, std::vector<uint32_t>(64, argb));
        return SpriteFrame::createWithTexture(t);
    };
    Sprite* sprite = Sprite::createWithSpriteFrame(square(0xFF00FF00));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    uint64_t expected = 0;
    const auto frame = [&](const char* what, bool changed) {
        draw();
        renderer->present();
        expected += changed;
        EXPECT_EQ(renderer->framesShown(), expected) << what;
    };
    frame("the first frame", true);
    frame("the same again", false);
    sprite->setPosition(101, 100);
    frame("moved a point", true);
    sprite->setOpacity(200);
    frame("fainter", true);
    frame("the same again", false);
    // A new picture of the same size in the same place (it may even have the old one's address).
    sprite->setSpriteFrame(square(0xFF0000FF));
    ReleasePool::instance().drain();
    frame("another picture", true);
    EXPECT_TRUE(near(at(101, 100), {0, 0, 200, 255})) << at(101, 100);
    frame("the same again", false);
    EXPECT_TRUE(near(at(101, 100), {0, 0, 200, 255})) << "an undrawn frame left the last one's pixels";
    renderer->redrawNextFrame();
    frame("a redraw asked for (the window uncovered)", true);
    renderer->reloadAllTextures();
    frame("after a lost surface", true);
}

TEST_F(RenderTest, FrameRateOverlayShowsWhenAsked) {
    draw();
    EXPECT_EQ(at(3, 5), kBlack);
    director->setDisplayStats(true);
    draw();
    draw();
    bool lit = false;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 14; ++y) lit = lit || at(x + 0.5, y + 0.5).r > 200;
    EXPECT_TRUE(lit);
}

TEST_F(RenderTest, AcceleratedTargetDrawsTheSamePixels) {
    keepGlLibrariesLoaded();
    auto gl = createOffscreenRenderer(true);
    ASSERT_TRUE(gl);
    if (!gl->isAccelerated()) GTEST_SKIP() << "no accelerated renderer here";
    Sprite* sprite = Sprite::createWithSpriteFrameName("rotated.png");
    sprite->setPosition(100, 100);
    sprite->setScale(4);  // quadrants of 16 x 8 pixels: their middles are far from any edge
    scene->addChild(sprite);
    gl->drawFrame(director->drawList());
    std::vector<Color4B> out;
    int w = 0, h = 0;
    ASSERT_TRUE(gl->readPixels(out, w, h));
    gl->present();
    auto pixel = [&](double x, double y) { return out[static_cast<std::size_t>(int(480 - y) * 320 + int(x))]; };
    EXPECT_TRUE(near(pixel(92, 104), kRed, 8)) << pixel(92, 104);
    EXPECT_TRUE(near(pixel(108, 104), kGreen, 8));
    EXPECT_TRUE(near(pixel(92, 96), kBlue, 8));
    EXPECT_TRUE(near(pixel(108, 96), kWhite, 8));
}

}  // namespace
}  // namespace platform::testing
