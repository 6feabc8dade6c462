/*
 * Registers the menu atlas, fades out a logo, and then replaces itself with the main menu. The
 * splash atlases are removed by file in a separate method, apart from the build.
 */
#include "frontend/OFLoader.h"

#include "frontend/MainMenu.h"
#include "frontend/TovikLoader.h"
#include "platform/actions/Action.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "shell/Assets.h"

namespace lantag {

using platform::Director;

namespace {
using assets::kMenuAtlas;
}

OFLoader::OFLoader() : SceneFactory(cues::kNone, stroke::kCyan) {}

void OFLoader::buildScene() {
    platform::FrameCache& frames = Director::get().frameCache();
    // The purge has to come first: frames added just before it would have no user yet and would be
    // dropped as unused.
    frames.removeUnusedSpriteFrames();
    frames.addSpriteFramesWithFile(kMenuAtlas);

    // Where the splash left the maker's logo.
    makerLogo_ = platform::Sprite::create(assets::kMakerLogoPicture);
    makerLogo_->setPosition(160, 240);
    makerLogo_->setRotation(90);
    addChild(makerLogo_, 0);
    makerLogo_->runAction(platform::FadeOut::create(kFadeSeconds));

    // The wait equals the fade, so the menu arrives as the logo disappears.
    runAfter(kFadeSeconds, [this] { start(); });
}

void OFLoader::start() { Director::get().replaceScene(MainMenu::scene()); }

void OFLoader::unloadSceneAtlases() {
    platform::FrameCache& frames = Director::get().frameCache();
    for (const char* atlas : kSplashAtlases) frames.removeSpriteFramesFromFile(atlas);
}

}  // namespace lantag
