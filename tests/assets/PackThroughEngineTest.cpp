// The pack as the game sees it: every atlas loaded through the engine's frame cache holds the
// frames the manifest puts in it, and every picture file loads through the texture cache.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/manifest/Manifest.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/Texture.h"
#include "platform/resources/TextureCache.h"

namespace {

using lantag::assets::atlases;

// Loads the asset pack through a real texture cache and frame cache and compares the result with
// the manifest's lists. The fixture points file lookup at the asset directory and collects log
// messages above Info, so a load that succeeds but complains still fails its test. One test loads
// and unloads the atlases in turn, another keeps them loaded together, and the last loads the
// plain picture files.
class PackThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FileUtils::get().setSearchPaths({LANTAG_ASSET_DIR});
        // The sink captures this fixture, so TearDown has to replace it before `warnings` is
        // destroyed.
        platform::log::setSink([this](platform::log::Level level, const std::string& message) {
            if (level != platform::log::Level::Info) warnings.push_back(message);
        });
        platform::log::resetWarnings();
    }
    void TearDown() override {
        // Frames go before textures, and the pool is drained while both caches still exist.
        frames.removeAllSpriteFrames();
        textures.removeAllTextures();
        platform::ReleasePool::instance().drain();  // what a frame's end would release
        platform::log::setSink({});
        platform::log::resetWarnings();
    }

    std::vector<std::string> warnings;
    platform::TextureCache textures;
    // Built from `textures`, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    platform::FrameCache frames{textures};
};

TEST_F(PackThroughEngine, EveryAtlasHoldsItsManifestFramesWithTheirSizes) {
    for (const auto& atlas : atlases()) {
        SCOPED_TRACE(atlas.plist);
        ASSERT_TRUE(frames.addSpriteFramesWithFile(atlas.plist));
        EXPECT_EQ(frames.frameNamesOf(atlas.plist), atlas.frames);
        for (const auto& name : atlas.frames) {
            const platform::SpriteFrame* frame = frames.spriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_GT(frame->originalSize().width, 0) << name;
            EXPECT_GT(frame->originalSize().height, 0) << name;
        }
        // Unloading here means the next atlas is checked without this one's frames in the cache.
        frames.removeSpriteFramesFromFile(atlas.plist);
        EXPECT_FALSE(frames.isLoaded(atlas.plist));
    }
    // The streamed part is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PackThroughEngine, AllAtlasesLoadTogetherWithoutClashingNames) {
    std::size_t expected = 0;
    for (const auto& atlas : atlases()) {
        ASSERT_TRUE(frames.addSpriteFramesWithFile(atlas.plist)) << atlas.plist;
        expected += atlas.frames.size();
    }
    // Nothing is unloaded between the loads: atlases of 3 and 4 frames must give 7.
    EXPECT_EQ(frames.frameCount(), expected);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PackThroughEngine, EveryPictureFileLoadsAsATexture) {
    for (const auto& file : lantag::assets::pictureFiles()) {
        const platform::Texture* texture = textures.addImage(file);
        ASSERT_NE(texture, nullptr) << file;
        EXPECT_GT(texture->width(), 0) << file;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
