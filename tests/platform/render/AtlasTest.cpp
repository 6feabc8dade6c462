// Atlases: rotated and trimmed frames drawn right, loading, unloading and purging frames,
// and what a missing frame, a broken file or a picture too large does.

#include "GraphicsFixture.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/PictureFile.h"
#include "platform/resources/Preloader.h"
#include "platform/resources/XmlTree.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform::testing {
namespace {

using namespace colors;

/// `depth` elements, each inside the one before.
std::string nestedElements(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
}

/// A PNG of `width` x `height` pixels that a renderer holds, all transparent.
void writeBlankPng(const std::string& path, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

/// 65 bytes claiming 30000 x 30000 pixels (3.6 GB decoded): a header and an empty image.
const std::string kPngClaimingGigabytes(
    "\x89PNG\x0d\x0a\x1a\x0a"
    "\x00\x00\x00\x0dIHDR\x00\x00\x75\x30\x00\x00\x75\x30\x08\x06\x00\x00\x00\x66\x27\xf8\xba"
    "\x00\x00\x00\x08IDAT\x78\x9c\x03\x00\x00\x00\x00\x01\x48\x06\x89\xd2"
    "\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    65);

TEST(XmlTree, ElementsNestedUpToTheLimitAreReadAndDeeperAreRefused) {
    const struct {
        int depth;
        bool read;
    } cases[] = {{xml::kMaxDepth + 1, true}, {xml::kMaxDepth + 2, false}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        xml::Element root;
        std::string error;
        EXPECT_EQ(xml::parse(nestedElements(c.depth), root, error), c.read);
        EXPECT_EQ(error.empty(), c.read) << error;
    }
}

class AtlasTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("fixture.plist"));
    }
    Sprite* place(const char* frame, Vec2 at) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
        sprite->setPosition(at);
        scene->addChild(sprite);
        return sprite;
    }
};

TEST_F(AtlasTest, RotatedFrameIsTurnedBackUpright) {
    Sprite* sprite = place("rotated.png", {100, 100});
    EXPECT_EQ(sprite->contentSize(), (Size{8, 4}));
    draw();
    // The sprite covers x 96..104, y 98..102.
    EXPECT_EQ(at(97.5, 101.5), kRed);
    EXPECT_EQ(at(102.5, 101.5), kGreen);
    EXPECT_EQ(at(97.5, 98.5), kBlue);
    EXPECT_EQ(at(102.5, 98.5), kWhite);
    EXPECT_EQ(at(95.5, 100), kBlack);
    EXPECT_EQ(at(104.5, 100), kBlack);
    EXPECT_EQ(at(100, 102.5), kBlack);
}

TEST_F(AtlasTest, TrimmedFrameKeepsItsPlaceInTheOriginal) {
    Sprite* sprite = place("trimmed.png", {200, 100});
    // The content size is the untrimmed size; the visible part is x 192..198, y 103..107.
    EXPECT_EQ(sprite->contentSize(), (Size{20, 20}));
    draw();
    EXPECT_EQ(at(192.5, 105), kOrange);
    EXPECT_EQ(at(194.5, 103.5), kOrange);
    EXPECT_EQ(at(197.5, 106.5), kPurple);
    EXPECT_EQ(at(191.5, 105), kBlack);
    EXPECT_EQ(at(198.5, 105), kBlack);
    EXPECT_EQ(at(195, 102.5), kBlack);
    EXPECT_EQ(at(195, 107.5), kBlack);
}

TEST_F(AtlasTest, FlippedTrimmedFrameIsMirroredAboutItsCentre) {
    Sprite* sprite = place("trimmed.png", {200, 100});
    sprite->setFlipX(true);
    draw();
    // Mirrored: x 202..208, purple now on the left.
    EXPECT_EQ(at(202.5, 105), kPurple);
    EXPECT_EQ(at(207.5, 105), kOrange);
    EXPECT_EQ(at(195, 105), kBlack);
}

TEST_F(AtlasTest, RotatedSpriteTurnsClockwiseWithItsNode) {
    Sprite* sprite = place("rotated.png", {100, 100});
    sprite->setRotation(90);
    sprite->setScale(2);
    draw();
    // A quarter turn clockwise: the top-left (red) quadrant goes to the top-right, and
    // the bottom-left (blue) to the top-left. Scaled 2x: x 96..104, y 92..108.
    EXPECT_EQ(at(102, 106), kRed);
    EXPECT_EQ(at(98, 106), kBlue);
    EXPECT_EQ(at(102, 94), kGreen);
    EXPECT_EQ(at(98, 94), kWhite);
}

TEST_F(AtlasTest, LoadingAnAtlasTwiceChangesNothing) {
    SpriteFrame* before = frames->spriteFrameByName("white.png");
    const std::size_t count = frames->frameCount();
    const std::size_t textureCount = textures->count();
    EXPECT_TRUE(frames->addSpriteFramesWithFile("fixture.plist"));
    EXPECT_EQ(frames->spriteFrameByName("white.png"), before);
    EXPECT_EQ(frames->frameCount(), count);
    EXPECT_EQ(textures->count(), textureCount);
    EXPECT_TRUE(frames->isLoaded("fixture.plist"));
    EXPECT_EQ(frames->frameNamesOf("fixture.plist"), (std::vector<std::string>{"white.png", "rotated.png", "trimmed.png"}));
}

TEST_F(AtlasTest, TexturesAreLoadedOnceAndShared) {
    Texture* atlasTexture = frames->spriteFrameByName("white.png")->texture();
    EXPECT_EQ(frames->spriteFrameByName("trimmed.png")->texture(), atlasTexture);
    EXPECT_EQ(textures->addImage("fixture.png"), atlasTexture);
    Sprite* a = Sprite::create("fixture.png");
    Sprite* b = Sprite::create("fixture.png");
    EXPECT_EQ(a->spriteFrame()->texture(), b->spriteFrame()->texture());
    EXPECT_EQ(a->fileName(), "fixture.png");
    EXPECT_EQ(a->contentSize(), (Size{64, 16}));
}

TEST_F(AtlasTest, WhereNothingDrawsAPictureKeepsItsSizeAndIsDecodedOnce) {
    frames->removeSpriteFramesFromFile("fixture.plist");  // from before the cache knew
    ASSERT_FALSE(textures->textureForFile("fixture.png"));
    textures->setNeverDraws(true);
    writeFile("broken.png", "this is not a picture");
    AtlasFixture::writePng((folder / "alone.png").string());
    Texture* alone = textures->addImage("alone.png");
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->size(), (Size{64, 16}));
    EXPECT_EQ(alone->pixels(), nullptr);
    EXPECT_FALSE(textures->addImage("broken.png"));  // still checked, and said so
    EXPECT_EQ(warningsMentioning("broken.png"), 1);

    // An atlas unloaded and read again, ahead or not, across scene changes: the same texture.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("fixture.plist"));
    Texture* atlas = frames->spriteFrameByName("white.png")->texture();
    EXPECT_EQ(atlas->pixels(), nullptr);
    for (bool ahead : {true, false}) {
        SCOPED_TRACE(ahead);
        frames->removeSpriteFramesFromFile("fixture.plist");
        textures->removeUnusedTextures();
        textures->sceneChanged();
        textures->sceneChanged();
        if (ahead) frames->prefetchSpriteFramesWithFile("fixture.plist");
        ASSERT_TRUE(frames->addSpriteFramesWithFile("fixture.plist"));
        EXPECT_EQ(frames->spriteFrameByName("white.png")->texture(), atlas);
        EXPECT_EQ(textures->textureForFile("alone.png"), alone);
        EXPECT_EQ(frames->spriteFrameByName("rotated.png")->originalSize(), (Size{8, 4}));
    }
}

TEST_F(AtlasTest, UnloadingAnAtlasForgetsItsFramesButSpritesKeepDrawing) {
    Sprite* sprite = place("rotated.png", {100, 100});
    frames->removeSpriteFramesFromFile("fixture.plist");
    ReleasePool::instance().drain();
    EXPECT_FALSE(frames->isLoaded("fixture.plist"));
    EXPECT_FALSE(frames->hasSpriteFrame("rotated.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("white.png"));
    EXPECT_EQ(textures->textureForFile("fixture.png"), nullptr);
    EXPECT_EQ(sprite->frameName(), "rotated.png");
    draw();
    EXPECT_EQ(at(97.5, 101.5), kRed);
    EXPECT_EQ(at(102.5, 98.5), kWhite);

    // Unloading again, or an atlas never loaded, is silent.
    frames->removeSpriteFramesFromFile("fixture.plist");
    frames->removeSpriteFramesFromFile("never-loaded.plist");
    EXPECT_TRUE(warnings.empty());
    // And it can be loaded again.
    EXPECT_TRUE(frames->addSpriteFramesWithFile("fixture.plist"));
    EXPECT_TRUE(frames->hasSpriteFrame("rotated.png"));
}

TEST_F(AtlasTest, UnloadingOneAtlasLeavesTheOthers) {
    writeFile("other.plist", AtlasFixture::plist("fixture.png"));
    // Same frame names from another atlas replace the first ones; a third name stays apart.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("other.plist"));
    frames->addSpriteFrame(SpriteFrame::createWithTexture(textures->placeholder(), "loose.png"), "loose.png");
    frames->removeSpriteFramesFromFile("fixture.plist");
    EXPECT_FALSE(frames->isLoaded("fixture.plist"));
    EXPECT_TRUE(frames->isLoaded("other.plist"));
    EXPECT_TRUE(frames->hasSpriteFrame("white.png"));
    EXPECT_TRUE(frames->hasSpriteFrame("loose.png"));
}

TEST_F(AtlasTest, PurgingRemovesOnlyFramesNothingUses) {
    Sprite* sprite = place("trimmed.png", {200, 100});
    ReleasePool::instance().drain();
    frames->removeUnusedSpriteFrames();
    EXPECT_TRUE(frames->hasSpriteFrame("trimmed.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("white.png"));
    EXPECT_FALSE(frames->hasSpriteFrame("rotated.png"));
    EXPECT_TRUE(frames->isLoaded("fixture.plist"));

    // Loading the atlas again puts the purged frames back and keeps the one in use.
    SpriteFrame* used = sprite->spriteFrame();
    EXPECT_TRUE(frames->addSpriteFramesWithFile("fixture.plist"));
    EXPECT_TRUE(frames->hasSpriteFrame("white.png"));
    EXPECT_EQ(frames->spriteFrameByName("trimmed.png"), used);

    // Once nothing uses any frame, the atlas is gone.
    sprite->removeFromParent();
    ReleasePool::instance().drain();
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->frameCount(), 0u);
    EXPECT_FALSE(frames->isLoaded("fixture.plist"));
}

TEST_F(AtlasTest, SetSpriteFrameAndDisplayFrameChangeThePicture) {
    Sprite* sprite = place("white.png", {100, 100});
    sprite->setSpriteFrame("rotated.png");
    EXPECT_EQ(sprite->frameName(), "rotated.png");
    EXPECT_EQ(sprite->contentSize(), (Size{8, 4}));
    sprite->setDisplayFrame(frames->spriteFrameByName("trimmed.png"));
    EXPECT_EQ(sprite->frameName(), "trimmed.png");
    EXPECT_EQ(sprite->displayFrame(), frames->spriteFrameByName("trimmed.png"));
    EXPECT_EQ(sprite->contentSize(), (Size{20, 20}));
    // Something that is not a frame is ignored.
    sprite->setDisplayFrame(scene);
    EXPECT_EQ(sprite->frameName(), "trimmed.png");
}

TEST_F(AtlasTest, MissingFrameWarnsOnceAndShowsThePlaceholder) {
    Sprite* first = place("nowhere.png", {50, 50});
    Sprite* second = place("nowhere.png", {100, 50});
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_TRUE(second->isPlaceholder());
    EXPECT_EQ(first->frameName(), "nowhere.png");
    EXPECT_EQ(first->contentSize(), (Size{16, 16}));
    EXPECT_EQ(warningsMentioning("nowhere.png"), 1);
    EXPECT_EQ(warnings.size(), 1u);
    draw();
    // The checker: magenta at its corner cells, black beside them.
    EXPECT_EQ(at(43, 56), kMagenta);
    EXPECT_EQ(at(47, 56), kBlack);

    // Changing a good sprite to a missing frame does the same.
    Sprite* good = place("white.png", {150, 50});
    good->setSpriteFrame("also-nowhere.png");
    EXPECT_TRUE(good->isPlaceholder());
    EXPECT_EQ(warningsMentioning("also-nowhere.png"), 1);
}

TEST_F(AtlasTest, MissingOrBrokenPictureFileShowsThePlaceholder) {
    writeFile("broken.png", "this is not a picture");
    for (const char* file : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(file);
        Sprite* sprite = Sprite::create(file);
        Sprite::create(file);
        EXPECT_TRUE(sprite->isPlaceholder());
        EXPECT_EQ(sprite->fileName(), file);
        EXPECT_EQ(warningsMentioning(file), 1);
    }
}

// A PNG whose chunks claim more than the file holds, or that ends before its closing chunk,
// would keep the PNG reader walking through gigabytes that are not there (the game hung on
// such a picture of 632 bytes): it is refused at once and shows the placeholder. A whole one,
// and one with bytes after its end, still show.
TEST_F(AtlasTest, APngCutShortOrClaimingMoreThanItHoldsIsRefusedAtOnce) {
    writeBlankPng((folder / "whole.png").string(), 20, 22);
    std::ifstream in(folder / "whole.png", std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string claiming = whole;
    claiming[33] = claiming[34] = static_cast<char>(0x7f);  // the second chunk's length
    const struct {
        const char* file;
        std::string bytes;
        bool shown;
    } cases[] = {
        {"whole-again.png", whole, true},
        {"trailing-bytes.png", whole + "after the end", true},
        {"cut-before-its-end.png", whole.substr(0, whole.size() - 12), false},
        {"cut-in-half.png", whole.substr(0, whole.size() / 2), false},
        {"claims-more.png", claiming, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file, c.bytes);
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(pngChunksLieInside(bytes, c.bytes.size()), c.shown);
        EXPECT_EQ(Sprite::create(c.file)->isPlaceholder(), !c.shown);
    }
}

TEST_F(AtlasTest, PicturesLargerThanTheRendererHoldsShowThePlaceholderAndSaySo) {
    writeFile("claims-gigabytes.png", kPngClaimingGigabytes);
    const int limit = largestPictureSide();
    writeBlankPng((folder / "too-wide.png").string(), limit + 1, 1);
    writeBlankPng((folder / "widest.png").string(), limit, 1);
    const struct {
        const char* file;
        bool shown;
    } cases[] = {{"claims-gigabytes.png", false}, {"too-wide.png", false}, {"widest.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Sprite* sprite = Sprite::create(c.file);
        EXPECT_EQ(sprite->isPlaceholder(), !c.shown);
        EXPECT_EQ(warningsMentioning(c.file), c.shown ? 0 : 1);
    }
    EXPECT_EQ(warningsMentioning("too large"), 2);

    // An atlas over such a picture is a broken atlas, read ahead or not.
    std::filesystem::copy_file(folder / "too-wide.png", folder / "too-wide-sheet.png");
    writeFile("too-wide.plist", AtlasFixture::plist("too-wide-sheet.png"));
    frames->prefetchSpriteFramesWithFile("too-wide.plist");
    EXPECT_FALSE(frames->addSpriteFramesWithFile("too-wide.plist"));
    EXPECT_EQ(warningsMentioning("too-wide-sheet.png"), 2);  // the picture, the atlas missing it
}

TEST_F(AtlasTest, ARendererThatHoldsLessLowersTheLimit) {
    writeBlankPng((folder / "wide.png").string(), 1500, 2);
    limitPictureSide(1024);  // an old phone's GL
    EXPECT_TRUE(Sprite::create("wide.png")->isPlaceholder());
    EXPECT_EQ(warningsMentioning("at most 1024 x 1024"), 1);
    limitPictureSide(100000);  // a renderer that holds more than we take
    EXPECT_EQ(largestPictureSide(), kLargestPictureSide);
    limitPictureSide(0);
    EXPECT_EQ(largestPictureSide(), kLargestPictureSide);
}

TEST_F(AtlasTest, BrokenAtlasFilesWarnOnceAndLoadNothing) {
    struct Case {
        const char* file;
        std::string content;  // empty: the file is not written
    };
    const std::string good = AtlasFixture::plist("fixture.png");
    std::string badRect = good;
    badRect.replace(badRect.find("{{16,0},{8,4}}"), 14, "{{16,0},{8}}");
    const Case cases[] = {
        {"absent.plist", ""},
        {"not-xml.plist", "<plist><dict><key>frames</key><dict>"},
        {"no-frames.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>"},
        {"bad-rect.plist", badRect},
        {"no-texture.plist", AtlasFixture::plist("no-such-texture.png")},
        {"too-deep.plist", "<plist><dict><key>frames</key><dict>" + nestedElements(100000) + "</dict></dict></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.content.empty()) writeFile(c.file, c.content);
        const std::size_t before = frames->frameCount();
        EXPECT_FALSE(frames->addSpriteFramesWithFile(c.file));
        EXPECT_FALSE(frames->addSpriteFramesWithFile(c.file));
        EXPECT_FALSE(frames->isLoaded(c.file));
        EXPECT_EQ(frames->frameCount(), before);
        EXPECT_EQ(warningsMentioning(c.file), 1);
    }
}

TEST_F(AtlasTest, FramesOutsideTheirTextureAreCutOrLeftOutSoTheRestStillDraw) {
    // A damaged atlas over the 64 x 16 fixture texture.
    auto frame = [](const char* name, const char* rect, bool rotated) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") + "</dict>";
    };
    writeFile("damaged.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                  frame("whole.png", "{{0,0},{8,8}}", false) + frame("past-right.png", "{{60,0},{8,8}}", false) +
                  frame("turned-past-bottom.png", "{{16,10},{8,4}}", true) +
                  frame("beyond.png", "{{100,0},{8,8}}", false) + frame("above.png", "{{0,-20},{8,8}}", false) +
                  "</dict><key>metadata</key><dict><key>textureFileName</key><string>fixture.png</string>"
                  "</dict></dict></plist>");
    ASSERT_TRUE(frames->addSpriteFramesWithFile("damaged.plist"));
    struct Case {
        const char* name;
        bool kept;
        Rect rect;  // as kept, the picture's own (unturned) width and height
    };
    const Case cases[] = {
        {"whole.png", true, {0, 0, 8, 8}},
        {"past-right.png", true, {60, 0, 4, 8}},
        {"turned-past-bottom.png", true, {16, 10, 6, 4}},  // covers 4 x 6 texture pixels
        {"beyond.png", false, {}},
        {"above.png", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(frames->hasSpriteFrame(c.name), c.kept);
        if (c.kept) {
            EXPECT_EQ(frames->spriteFrameByName(c.name)->rect(), c.rect);
        }
    }
    EXPECT_EQ(warningsMentioning("damaged.plist"), 2);  // one for the cut frames, one for the left out
    EXPECT_EQ(warningsMentioning("past-right.png"), 1);
    EXPECT_EQ(warningsMentioning("beyond.png"), 1);

    // Drawn in one batch with a cut frame, the whole one still shows.
    place("whole.png", {50, 50});
    place("past-right.png", {100, 50});
    draw();
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_TRUE(warnings.size() == 2u) << "no drawing was refused";
}

TEST_F(AtlasTest, ADrawingTheRendererRefusesWarnsOnce) {
    // A frame added by hand is not checked against its texture.
    Texture* texture = textures->addImage("fixture.png");
    frames->addSpriteFrame(SpriteFrame::create(texture, {60, 0, 8, 8}, false, {}, {8, 8}, "hand.png"), "hand.png");
    place("hand.png", {50, 50});
    draw();
    draw();
    EXPECT_EQ(warningsMentioning("drawing refused"), 1);
}

TEST_F(AtlasTest, ReadingAheadGivesTheSameFramesAndSaysNothingUntilAskedFor) {
    AtlasFixture::writePng((folder / "ahead.png").string());
    std::string plist = AtlasFixture::plist("ahead.png");
    for (const std::string name : {"white", "rotated", "trimmed"}) {
        plist.replace(plist.find(name + ".png"), name.size(), "ahead-" + name);
    }
    writeFile("ahead.plist", plist);
    writeFile("broken.png", "this is not a picture");
    writeFile("broken.plist", "<plist><dict>");
    const std::size_t texturesBefore = textures->count();
    frames->prefetchSpriteFramesWithFile("ahead.plist");
    frames->prefetchSpriteFramesWithFile("ahead.plist");  // asked twice: read once
    frames->prefetchSpriteFramesWithFile("broken.plist");
    frames->prefetchSpriteFramesWithFile("nowhere.plist");
    textures->prefetch("broken.png");
    textures->prefetch("nowhere.png");
    textures->prefetch("ahead.png");
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(textures->count(), texturesBefore);  // nothing is registered before it is asked for
    EXPECT_FALSE(frames->isLoaded("ahead.plist"));

    ASSERT_TRUE(frames->addSpriteFramesWithFile("ahead.plist"));
    EXPECT_EQ(textures->count(), texturesBefore + 1);
    EXPECT_EQ(textures->addImage("ahead.png"), frames->spriteFrameByName("ahead-white.png")->texture());
    place("ahead-rotated.png", {100, 100});
    draw();
    EXPECT_EQ(at(97.5, 101.5), kRed);
    EXPECT_EQ(at(102.5, 98.5), kWhite);

    // What is wrong with a file is said once, when the game asks for it, as without reading ahead.
    EXPECT_FALSE(frames->addSpriteFramesWithFile("broken.plist"));
    EXPECT_EQ(textures->addImage("broken.png"), nullptr);
    EXPECT_FALSE(frames->addSpriteFramesWithFile("nowhere.plist"));
    EXPECT_EQ(warningsMentioning("broken.plist"), 1);
    EXPECT_EQ(warningsMentioning("broken.png"), 1);
    EXPECT_EQ(warningsMentioning("nowhere.plist"), 1);
    EXPECT_EQ(warningsMentioning("nowhere.png"), 0);

    // Read ahead and never asked for: goes with the caches.
    writeFile("unused.plist", AtlasFixture::plist("ahead.png"));
    frames->prefetchSpriteFramesWithFile("unused.plist");
}

TEST_F(AtlasTest, WhatWasAskedAheadBeforeItsFileWasThereIsReadAheadWhenAskedAgain) {
    // The browser page streams files in while the game runs: a scene may ask ahead for one
    // still on its way.
    frames->prefetchSpriteFramesWithFile("late.plist");
    textures->prefetch("late-alone.png");
    AtlasFixture::writePng((folder / "late.png").string());
    AtlasFixture::writePng((folder / "late-alone.png").string());
    std::string plist = AtlasFixture::plist("late.png");
    for (const std::string name : {"white", "rotated", "trimmed"}) {
        plist.replace(plist.find(name + ".png"), name.size(), "late-" + name);
    }
    writeFile("late.plist", plist);
    textures->preloader().hold();  // the reading ahead done here, before the files are spoilt
    frames->prefetchMissed();
    frames->prefetchMissed();  // asked for once only
    while (textures->preloader().runQueuedJob()) {
    }
    textures->preloader().release();
    // Read ahead: spoiling the files now changes nothing of what the game gets.
    writeFile("late.plist", "<plist><dict>");
    writeFile("late.png", "spoilt");
    writeFile("late-alone.png", "spoilt");
    ASSERT_TRUE(frames->addSpriteFramesWithFile("late.plist"));
    place("late-rotated.png", {100, 100});
    Texture* alone = textures->addImage("late-alone.png");
    ASSERT_NE(alone, nullptr);
    draw();
    EXPECT_EQ(at(97.5, 101.5), kRed);
    EXPECT_EQ(at(102.5, 98.5), kWhite);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AtlasTest, APictureAskedForAheadByEverySceneOnTheWayStaysReadAhead) {
    // A match's half is a run of scenes, each asking ahead for what follows the half: the
    // picture read for the first of them is the one the scene after the last one gets.
    AtlasFixture::writePng((folder / "later.png").string());
    Preloader& workers = textures->preloader();
    workers.hold();
    textures->prefetch("later.png");
    ASSERT_TRUE(workers.runQueuedJob());  // decoded now, as between frames
    writeFile("later.png", "overwritten since: no picture any more");
    for (int scene = 0; scene < 4; ++scene) {
        textures->sceneChanged();
        textures->prefetch("later.png");
    }
    Texture* later = textures->addImage("later.png");
    workers.release();
    ASSERT_TRUE(later) << "read again instead of taken from what was read ahead";
    EXPECT_EQ(later->size(), (Size{64, 16}));
    EXPECT_EQ(warningsMentioning("later.png"), 0);

    // Asked for once and then not again, it goes after the scene it was meant for.
    AtlasFixture::writePng((folder / "unasked.png").string());
    textures->prefetch("unasked.png");
    textures->sceneChanged();
    textures->sceneChanged();
    writeFile("unasked.png", "overwritten since: no picture any more");
    EXPECT_FALSE(textures->addImage("unasked.png"));
}

TEST(PreloaderTest, AJobRunsOnceWhetherTakenAheadByTheHostOrWhenAsked) {
    Preloader preloader;
    std::atomic<int> runs[3] = {};
    std::vector<Preloader::JobPtr> jobs;
    for (auto& count : runs) jobs.push_back(preloader.submit([&count] { ++count; }));
    // A host without threads takes the queue ahead (here the workers may be quicker).
    while (preloader.runQueuedJob()) {
    }
    for (const auto& job : jobs) preloader.finish(job);
    for (const auto& count : runs) EXPECT_EQ(count.load(), 1);
    EXPECT_FALSE(preloader.runQueuedJob());
    // Discarded after it ran: nothing runs again.
    preloader.discard(jobs.front());
    EXPECT_EQ(runs[0].load(), 1);
}

}  // namespace
}  // namespace platform::testing
