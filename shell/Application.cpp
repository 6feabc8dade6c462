#include "shell/Application.h"

#include <string>
#include <utility>

#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/render/Renderer.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/FrameCache.h"
#include "platform/store/KeyValueStore.h"
#include "shell/HostBridge.h"
#include "shell/SceneRegistry.h"
#include "shell/StoredState.h"

namespace lantag {

using platform::Director;

namespace {
/// The full path of a sound for preloading; the name itself when it is nowhere, so the audio
/// backend reports the missing file by its name.
std::string soundPath(const char* name) {
    std::string full = platform::FileUtils::get().fullPathForFilename(name);
    return full.empty() ? name : full;
}
}  // namespace

platform::Scene* splashScene() { return scenes::make(scenes::kFirstScene); }

Application::Application(FirstScene firstScene) : firstScene_(std::move(firstScene)) {}

bool Application::startUp(const std::function<void()>& beforeFirstScene) {
    // Confirmed message boxes come back into the game through the host bridge.
    hostbridge::listenForConfirmations(Director::get().host());
    // The first scene's pictures are read while the sounds and the store get ready.
    Director::get().frameCache().prefetchSpriteFramesWithFile(kMenuAtlas);
    for (const char* atlas : assets::kSplashAtlases) Director::get().frameCache().prefetchSpriteFramesWithFile(atlas);
    applyDisplaySettings();
    preloadSounds();
    stored::warnAboutMistypedValues(Director::get().store());
    stored::mendOutOfRangeValues(Director::get().store());
    writeLaunchValues();
    Director::get().frameCache().addSpriteFramesWithFile(kMenuAtlas);
    if (beforeFirstScene) beforeFirstScene();
    Director::get().runWithScene(firstScene_());
    return true;
}

void Application::applyDisplaySettings() {
    // The director's design area (320 x 480, exact fit) and frame interval (1/60 s) are fixed
    // in the engine; the game relies on exactly these. Its pictures are plain PNG files, so
    // there are no compressed textures whose alpha would need marking.
    static_assert(Director::kDesignSize == platform::Size{320, 480});
    static_assert(Director::kFrameInterval == 1.0 / 60.0);
    Director::get().setDisplayStats(false);
}

void Application::preloadSounds() {
    platform::Audio& audio = Director::get().audio();
    audio.preloadBackgroundMusic(kLoaderMusic);
    for (const char* effect : kPreloadedEffects) audio.preloadEffect(soundPath(effect));
}

void Application::writeLaunchValues() {
    platform::KeyValueStore& store = Director::get().store();
    for (const LaunchValue& launch : kLaunchValues) stored::write(store, launch);
    store.flush();
}

void Application::enterBackground() {
    Director& director = Director::get();
    director.pause();
    director.audio().pauseBackgroundMusic();
    // A game in the background may be ended without a word: its store tidies its files now.
    director.store().atQuietMoment();
}

void Application::enterForeground() {
    Director& director = Director::get();
    director.resume();
    director.audio().resumeBackgroundMusic();
}

void Application::surfaceRecreated() {
    Director& director = Director::get();
    if (director.hasRenderer()) director.renderer().reloadAllTextures();
    director.postNotification(kForegroundNotification);
}

}  // namespace lantag
