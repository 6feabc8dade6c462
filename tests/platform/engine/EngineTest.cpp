/*
 * Builds whole engines from a configuration and checks that the chosen renderer, audio, host and
 * store are wired to the director and work together. Each fixture test gets a temporary folder
 * that serves as asset directory and as the place of the store file. The engines are locals of the
 * test bodies, so they have shut down before the folder is removed, and some tests end one early
 * to look at what it left behind. The last test follows textures through scene changes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "generated/Names.h"
#include "platform/audio/mix/Mixer.h"
#include "platform/resources/FileSource.h"
#include "platform/resources/FileUtils.h"
#include "platform/audio/record/RecordingAudio.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/host/record/RecordingHost.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/gles2/PngWriter.h"
#include "platform/resources/TextureCache.h"
#include "platform/render/Renderer.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace fs = std::filesystem;
using platform::Engine;
using platform::EngineConfig;

namespace {

struct EngineFolder : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and that same string
        // then holds the path of the new folder.
        std::string pattern = (fs::temp_directory_path() / "lantag-engine-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Returns a fresh configuration on every call, so a test can change its copy freely. The store
    // file lies in the folder and goes away with it.
    EngineConfig headless() const {
        EngineConfig config;
        config.assetDirs = {dir.string()};
        config.video = EngineConfig::Video::Offscreen;
        config.accelerated = false;
        config.audio = EngineConfig::AudioBackend::Record;
        config.host = EngineConfig::HostBackend::Record;
        config.storePath = (dir / "state.db").string();
        return config;
    }
};

// A scene whose exit uses the store and the audio, as the game's scenes do.
class SavesOnExit : public platform::Scene {
public:
    // Reaches the services through the current director, so they must still be attached when the
    // scene exits. The value 3 is what the test reads back from the file.
    void onExit() override {
        platform::Scene::onExit();
        platform::Director& director = platform::Director::get();
        director.store().setInt("LantagGamePlayed", 3);
        director.store().flush();
        director.audio().playEffect("button.mp3");
    }
};

}  // namespace

TEST_F(EngineFolder, AttachesTheChosenBackendsToItsDirector) {
    Engine engine(headless());
    platform::Director& director = engine.director();
    EXPECT_EQ(platform::Director::current(), &director);
    EXPECT_EQ(&director.renderer(), engine.renderer());
    EXPECT_EQ(&director.audio(), engine.recordingAudio());
    EXPECT_EQ(&director.host(), engine.recordingHost());
    EXPECT_EQ(&director.store(), &engine.store());
    EXPECT_EQ(&director.textureCache(), &engine.textures());
    EXPECT_EQ(&director.frameCache(), &engine.frames());
    EXPECT_EQ(engine.desktopHost(), nullptr);
    auto* store = dynamic_cast<platform::SqliteStore*>(&engine.store());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->path(), (dir / "state.db").string());
    EXPECT_TRUE(store->isPersistent());
}

TEST_F(EngineFolder, RunsAndDrawsAScene) {
    Engine engine(headless());
    platform::Scene* scene = platform::Scene::create();
    scene->addChild(platform::LayerColor::create({200, 40, 10, 255}));
    engine.director().runWithScene(scene);
    engine.director().stepFrame();
    ASSERT_NE(engine.renderer(), nullptr);
    engine.renderer()->drawFrame(engine.director().drawList());
    std::vector<platform::Color4B> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(engine.renderer()->readPixels(pixels, width, height));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 480);
    // Pixels lie row after row, 320 to a row, so row 240 and column 160 is index 76960, in the
    // middle of the picture.
    const platform::Color4B centre = pixels[240 * 320 + 160];
    EXPECT_EQ(centre.r, 200);
    EXPECT_EQ(centre.g, 40);
    EXPECT_EQ(centre.b, 10);
}

TEST_F(EngineFolder, TheRunningScenesExitStillReachesItsServicesAtShutdown) {
    {
        // No line of the test ends the scene: its exit runs while the engine is destroyed at the
        // end of this block. The store is opened again only after that.
        Engine engine(headless());
        engine.director().runWithScene(platform::make<SavesOnExit>());
        engine.director().stepFrame();
    }
    EXPECT_EQ(platform::SqliteStore((dir / "state.db").string()).getInt("LantagGamePlayed"), 3);
}

TEST_F(EngineFolder, WorksWithoutVideoAndWithTheMixerAndMemoryBackends) {
    // Set before the engine opens SDL's audio, so no sound device is needed; the final 0 leaves a
    // driver already chosen in the environment as it is.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EngineConfig config = headless();
    config.video = EngineConfig::Video::None;
    config.audio = EngineConfig::AudioBackend::Sdl;
    config.store = EngineConfig::StoreBackend::Memory;
    Engine engine(config);
    EXPECT_EQ(engine.renderer(), nullptr);
    EXPECT_FALSE(engine.director().hasRenderer());
    EXPECT_EQ(engine.recordingAudio(), nullptr);
    engine.director().audio().playEffect("button.mp3");  // not in the folder: silence
    engine.director().store().setBool("LantagUnlockTap", true);
    EXPECT_TRUE(engine.director().store().getBool("LantagUnlockTap"));
    EXPECT_FALSE(fs::exists(dir / "state.db"));
}

/// A package in memory holding the pack's button click as "button.mp3", with the count of its
/// reads.
struct OneSoundPackage : platform::FileSource {
    std::string click;
    // Declared mutable because read() is const in the interface and still has to count its calls.
    mutable int reads = 0;
    OneSoundPackage() {
        std::ifstream in(std::string(LANTAG_ASSET_DIR) + "/" + lantag::assets::sounds::kButton, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        click = bytes.str();
    }
    bool exists(const std::string& path) const override { return path == "button.mp3"; }
    bool read(const std::string& path, std::string& content) const override {
        ++reads;
        content = click;
        return path == "button.mp3";
    }
};

TEST_F(EngineFolder, PlaysIntoTheHostsMixerFromTheGivenSource) {
    EngineConfig config = headless();
    config.video = EngineConfig::Video::None;
    config.audio = EngineConfig::AudioBackend::Mix;
    EXPECT_THROW(Engine{config}, std::runtime_error) << "the mixer is the host's: it must be given";

    auto package = std::make_shared<OneSoundPackage>();
    config.mixer = std::make_shared<platform::mix::Mixer>();
    config.files = package;
    config.assetDirs = {""};
    {
        Engine engine(config);
        engine.director().audio().playEffect("button.mp3");
        // mix() is told frames while the buffer counts samples, so it needs kChannels values for
        // each of the 4096 frames.
        std::vector<int16_t> pcm(4096 * platform::mix::Mixer::kChannels);
        config.mixer->mix(pcm.data(), 4096);
        EXPECT_NE(pcm, std::vector<int16_t>(pcm.size(), 0)) << "the click is in the host's mix";
        EXPECT_EQ(package->reads, 1);
    }
    config = headless();
    // The file lookup is shared between engines, so a package left over from the first one would
    // still find button.mp3; this folder has no such file.
    Engine onDisk(config);
    EXPECT_EQ(platform::FileUtils::get().fullPathForFilename("button.mp3"), "") << "the next engine reads its folder";
}

TEST_F(EngineFolder, HostConfirmationsArriveThroughTheDirector) {
    Engine engine(headless());
    std::vector<std::string> confirmed;
    engine.host().setConfirmationHandler([&](const std::string& title) { confirmed.push_back(title); });
    engine.host().showMessageBox("Do you really want to exit ?", "Exit");
    // Confirming only queues the answer; the handler runs inside the next stepFrame and is given
    // the title, not the message.
    ASSERT_TRUE(engine.recordingHost()->confirm());
    EXPECT_TRUE(confirmed.empty());
    engine.director().stepFrame();
    EXPECT_EQ(confirmed, std::vector<std::string>{"Exit"});
}

TEST(EngineStorePath, DefaultsToTheUsersDataFolder) {
    const fs::path home = fs::temp_directory_path() / "lantag-engine-xdg";
    // Has to be set before the path is asked for. The 1 overwrites any present value, and the
    // setting stays for the rest of the process.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::string path = Engine::defaultStorePath();
    EXPECT_EQ(path, (home / "lantag" / "lantag.db").string());
    EXPECT_TRUE(fs::is_directory(home / "lantag"));
    fs::remove_all(home);
}

TEST_F(EngineFolder, APictureGoesWithTheLastSceneThatShowedIt) {
    const std::vector<platform::Color4B> pixels(16, platform::Color4B{10, 20, 30, 255});
    for (const char* name : {"old.png", "kept.png", "ahead.png"}) {
        ASSERT_TRUE(platform::gles2::writePng((dir / name).string(), pixels, 4, 4));
    }
    Engine engine(headless());
    platform::Director& director = engine.director();
    platform::TextureCache& textures = engine.textures();
    auto sceneShowing = [](std::vector<const char*> files) {
        platform::Scene* scene = platform::Scene::create();
        for (const char* file : files) scene->addChild(platform::Sprite::create(file));
        return scene;
    };
    director.runWithScene(sceneShowing({"old.png", "kept.png"}));
    director.stepFrame();
    ASSERT_NE(textures.textureForFile("old.png"), nullptr);
    // The next scene shows one of the two; a third picture is read ahead for later.
    textures.prefetch("ahead.png");
    // The new scene is built before the call, so kept.png already has its second user when the old
    // scene goes.
    director.replaceScene(sceneShowing({"kept.png"}));
    director.stepFrame();
    EXPECT_EQ(textures.textureForFile("old.png"), nullptr);
    EXPECT_NE(textures.textureForFile("kept.png"), nullptr);
    // textureForFile only looks up what is registered, and a picture read ahead is not registered
    // until it is asked for, so this check uses addImage.
    EXPECT_NE(textures.addImage("ahead.png"), nullptr);

    // During a cross-fade both scenes show; the old one's pictures go when it does.
    director.replaceScene(sceneShowing({"old.png"}), platform::Transition::crossFade(0.5));
    director.stepFrame();
    director.stepFrame();
    EXPECT_NE(textures.textureForFile("kept.png"), nullptr);
    // With the two above that makes 42 frames of 1/60 s, past the 30 that half a second of fading
    // takes.
    for (int i = 0; i < 40; ++i) director.stepFrame();
    EXPECT_EQ(textures.textureForFile("kept.png"), nullptr);
    EXPECT_NE(textures.textureForFile("old.png"), nullptr);

    // A picture asked for ahead while it is loaded stays for the next scene, even across one
    // that does not show it.
    textures.prefetch("old.png");
    director.replaceScene(sceneShowing({}));
    director.stepFrame();
    EXPECT_NE(textures.textureForFile("old.png"), nullptr);
    director.replaceScene(sceneShowing({}));
    director.stepFrame();
    // The request carried the picture over one scene that did not show it; the second change comes
    // without a new request, so it goes.
    EXPECT_EQ(textures.textureForFile("old.png"), nullptr);
}
