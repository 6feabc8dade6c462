/*
 * Plays the splash as several timelines that all start in buildScene and count their delays from
 * the scene's entry. Each sprite carries its own action sequences, and a sequence on the layer
 * calls tovik1 for the mascot and then next, which opens the logo scene. The splash atlases enter
 * the frame cache in tovik1 and are dropped in unloadSceneAtlases.
 */
#include "frontend/TovikLoader.h"

#include <vector>

#include "frontend/MainMenu.h"
#include "frontend/OFLoader.h"
#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "shell/Assets.h"

namespace lantag {

using platform::CallFunc;
using platform::DelayTime;
using platform::Director;
using platform::EaseBounceOut;
using platform::FadeIn;
using platform::FadeOut;
using platform::MoveTo;
using platform::RotateTo;
using platform::ScaleTo;
using platform::Sequence;

namespace {
constexpr const char* kSplashMusic = assets::kLoaderMusic;
constexpr double kTurned = 90;  // the splash art lies a quarter turn round on the portrait screen
constexpr double kMascotAt = 7.9;
constexpr int kMascotFirstFrame = 20;
constexpr int kMascotLastFrame = 126;
constexpr double kMascotFrameSeconds = 0.05;

std::string mascotFrame(int n) {
    return platform::format(assets::kMascotFrame, n);
}
}  // namespace

TovikLoader::TovikLoader() : SceneFactory(cues::kNone, stroke::kCyan) {}

void TovikLoader::buildScene() {
    // The mascot's atlases are read ahead since start-up; their frames are taken when the
    // mascot comes on, so the first frame waits for none of them.
    MainMenu::prefetchPictures();  // the splash runs for 15 s before the menu needs them

    gameLogo_ = platform::Sprite::create(assets::kGameLogo);
    gameLogo_->setPosition(160, 240);
    gameLogo_->setScale(0.85);
    addChild(gameLogo_, 0);
    // The two sequences run side by side: the logo grows and turns from 0.2 to 0.5 s, then fades
    // from 1.0 to 2.0 s, just before the stars appear at 2.2 s.
    gameLogo_->runAction(Sequence::create({DelayTime::create(0.2), ScaleTo::create(0.3, 0.95)}));
    gameLogo_->runAction(Sequence::create({DelayTime::create(0.2), RotateTo::create(0.3, kTurned),
                                           DelayTime::create(0.5), FadeOut::create(1.0)}));

    stars_ = platform::Sprite::create(assets::kStarsPicture);
    stars_->setPosition(160, 240);
    stars_->setRotation(kTurned);
    stars_->setOpacity(0);
    addChild(stars_, 0);
    // In from 2.2 to 3.2 s and out from 5.2 to 6.2 s, which is over before the music at 7.4 s.
    stars_->runAction(Sequence::create({DelayTime::create(2.2), FadeIn::create(1.0), DelayTime::create(2.0),
                                        FadeOut::create(1.0)}));

    makerLogo_ = platform::Sprite::create(assets::kMakerLogoPicture);
    makerLogo_->setPosition(420, 240);
    makerLogo_->setRotation(kTurned);
    addChild(makerLogo_, 0);
    makerLogo_->runAction(Sequence::create(
        {DelayTime::create(kMusicAt), EaseBounceOut::create(MoveTo::create(1.0, {220, 240})),
         DelayTime::create(0.8), EaseBounceOut::create(RotateTo::create(0.7, 100)), DelayTime::create(3.7),
         EaseBounceOut::create(RotateTo::create(0.7, kTurned))}));
    // Runs beside the sequence above, whose only move ends at 7.4 + 1.0 = 8.4 s, so the two never
    // move the logo at once. The slide at 9.2 s coincides with the tilt, which starts at 7.4 + 1.0
    // + 0.8 = 9.2 s.
    makerLogo_->runAction(Sequence::create({DelayTime::create(9.2), MoveTo::create(0.2, {190, 240}),
                                            DelayTime::create(4.3), MoveTo::create(0.2, {160, 240})}));

    runAfter(kMusicAt, [this] { tovikBGMusic(); });
    // The second delay is the difference, 15.7 - 7.9 = 7.8 s, so next comes at kNextAt even if
    // kMascotAt is changed.
    runAction(Sequence::create({DelayTime::create(kMascotAt), CallFunc::create([this] { tovik1(); }),
                                DelayTime::create(kNextAt - kMascotAt), CallFunc::create([this] { next(); })}));
}

void TovikLoader::tovikBGMusic() { audio().playBackgroundMusic(kSplashMusic, false); }

void TovikLoader::tovik1() {
    platform::FrameCache& frames = Director::get().frameCache();
    // The frames must be in the cache before the mascot is created from one of them by name.
    for (const char* atlas : kSplashAtlases) frames.addSpriteFramesWithFile(atlas);
    mascot_ = platform::Sprite::createWithSpriteFrameName(mascotFrame(kMascotFirstFrame));
    // Starts beyond the right edge of the 320 point wide screen and walks in from there.
    mascot_->setPosition(480, 240);
    mascot_->setRotation(kTurned);
    addChild(mascot_, 0);

    std::vector<platform::Ref*> animationFrames;
    for (int n = kMascotFirstFrame; n <= kMascotLastFrame; ++n) {
        // A frame the cache doesn't have is left out, which shortens the animation by 0.05 s. The
        // full range, 20 to 126, is 107 frames or 5.35 s.
        if (platform::SpriteFrame* frame = frames.spriteFrameByName(mascotFrame(n))) animationFrames.push_back(frame);
    }
    auto* animation = platform::Animation::create(animationFrames, kMascotFrameSeconds);
    mascot_->runAction(Sequence::create({DelayTime::create(1.0), MoveTo::create(0.3, {160, 240}),
                                         platform::Animate::create(animation)}));
    // Counted from tovik1, the animation runs from 1.3 to 6.65 s, so this slide begins during its
    // last 0.35 s. It ends at 6.95 s, before next at 7.8 s.
    mascot_->runAction(Sequence::create({DelayTime::create(6.3), MoveTo::create(0.65, {118, 285})}));
}

void TovikLoader::next() { Director::get().replaceScene(OFLoader::scene()); }

void TovikLoader::unloadSceneAtlases() {
    platform::FrameCache& frames = Director::get().frameCache();
    // Goes through the same list as tovik1, so an atlas added to kSplashAtlases is both loaded and
    // dropped.
    for (const char* atlas : kSplashAtlases) frames.removeSpriteFramesFromFile(atlas);
}

}  // namespace lantag
