/*
 * Shows the main menu and runs its timed entrance and exit. buildScene sets up the background and
 * the hidden buttons, then action1, action2 and action3 follow one another by timers on the layer.
 * The button callbacks hand a destination to navigate, outro clears the screen, and go turns the
 * destination into the next scene. Flags in the key-value store keep the splash frame swap, the
 * background fade and the music start from being repeated while they stay set.
 */
#include "frontend/MainMenu.h"

#include "frontend/CreditsScene.h"
#include "frontend/InfoScene.h"
#include "frontend/SelectionScene.h"
#include "frontend/TovikLoader.h"
#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/HostBridge.h"
#include "shell/StoredState.h"

namespace lantag {

using platform::CallFunc;
using platform::DelayTime;
using platform::Director;
using platform::EaseBackIn;
using platform::EaseBackOut;
using platform::MoveTo;
using platform::Node;
using platform::ScaleTo;
using platform::Sequence;
using platform::Vec2;

namespace {
constexpr const char* kMenuMusic = assets::kMenuMusic;
constexpr const char* kInterfaceAtlas = assets::kGameUiAtlas;
constexpr double kButtonY = 90;     // info and credits once in
// The hidden heights serve twice, as the start of the intro in action2 and as the end of the
// outro, so both run over the same path.
constexpr double kButtonHiddenY = -50;
constexpr double kLogoHiddenY = 600;
constexpr double kFirstFade = 0.25;  // the background's fade on the first showing
}  // namespace

MainMenu::MainMenu() : SceneFactory(decor::kMirrored) {}

void MainMenu::prefetchPictures() {
    // buildScene draws the background and action2 the logo, so both should be on their way before
    // the menu opens; TovikLoader::buildScene calls this at the start of the splash.
    Director::get().frameCache().prefetchSpriteFramesWithFile(kInterfaceAtlas);
    Director::get().textureCache().prefetch(assets::kBackgroundPicture);
}

void MainMenu::buildScene() {
    setBackKeyEnabled(true);
    setTouchEnabled(true);

    // The splash frames give way to the match interface once per launch.
    if (!store().getBool(keys::kTextureLoad)) {
        platform::FrameCache& frames = Director::get().frameCache();
        for (const char* atlas : kSplashAtlases) frames.removeSpriteFramesFromFile(atlas);
        frames.addSpriteFramesWithFile(kInterfaceAtlas);
        // Set once the swap is done. A later entry that finds the flag set skips the swap and
        // relies on the interface frames already being in the cache.
        store().setBool(keys::kTextureLoad, true);
        store().flush();
    }

    decorObjects_.clear();
    background_ = platform::Sprite::create(assets::kBackgroundPicture);
    background_->setPosition(160, 240);
    addChild(background_, 0);

    playItem_ = platform::MenuItemSprite::create(kPlayButton, assets::kPlayButtonLit, [this](platform::MenuItemSprite*) { playFunc(); });
    playItem_->setPosition(160, 182);
    // At scale 0 the play button can't be seen until action2 scales it to 1; info and credits wait
    // below the screen instead.
    playItem_->setScale(0);
    infoItem_ = platform::MenuItemSprite::create(assets::kInfoButton, assets::kInfoButtonLit, [this](platform::MenuItemSprite*) { infoFunc(); });
    infoItem_->setPosition(120, kButtonHiddenY);
    creditsItem_ =
        platform::MenuItemSprite::create(assets::kCreditsButton, assets::kCreditsButtonLit, [this](platform::MenuItemSprite*) { creditsFunc(); });
    creditsItem_->setPosition(200, kButtonHiddenY);
    menu_ = platform::Menu::create({infoItem_, playItem_, creditsItem_});
    // With the menu at the origin, the positions given to the items are also positions on the
    // layer.
    menu_->setPosition(0, 0);
    addChild(menu_, 1);

    if (!store().getBool(keys::kOFConnect)) {
        store().setBool(keys::kOFConnect, true);
        store().flush();
        background_->setOpacity(0);
        background_->runAction(platform::FadeIn::create(kFirstFade));
        // The delay equals the length of the fade, so the decoration starts when the background
        // has become opaque.
        runAfter(kFirstFade, [this] { action1(); });
    } else {
        callSoon([this] { action1(); });
    }

    hostbridge::displayAds();
    hostbridge::showIntersitial();

    // Every visit to the menu starts the tournament again at its first match.
    store().setInt(keys::kGameTovikcoins, 0);
    store().setInt(keys::kGamePlayed, 1);
    store().flush();
}

void MainMenu::action1() {
    playEffect(assets::sounds::kUi1);
    buildDecor();
    // A fixed delay, not a signal from the decoration: the logo and buttons start 0.7 s later
    // however far the objects have come.
    runAfter(0.7, [this] { action2(); });
}

void MainMenu::decorLanded(Node* object) { playBGMusic(object); }

void MainMenu::playBGMusic(Node* object) {
    // The object tagged 1 is the one that starts the music. With the flag set, a return to the
    // menu leaves the audio untouched instead of starting the track again.
    if (object->tag() != 1 || store().getBool(keys::kBGMusic)) return;
    audio().stopBackgroundMusic();
    audio().playBackgroundMusic(kMenuMusic, true);
    store().setBool(keys::kBGMusic, true);
    store().flush();
}

void MainMenu::action2() {
    logo_ = platform::Sprite::createWithSpriteFrameName(assets::kGameLogo);
    logo_->setPosition(160, kLogoHiddenY);
    addChild(logo_, 1);
    logo_->runAction(EaseBackOut::create(MoveTo::create(0.3, {160, 345})));

    // The cues belong to the layer: a press during the intro stops the buttons, not the cues.
    runAfter(0.3, [this] { sfx2(); });
    // These cues match the delays below by hand: 0.3 s for info, 0.5 s for credits and 0.7 s for
    // play. Change a delay and its cue together.
    runAfter(0.5, [this] { sfx2(); });
    runAfter(0.7, [this] { sfx1(); });
    playItem_->runAction(
        Sequence::create({DelayTime::create(0.7), EaseBackOut::create(ScaleTo::create(0.3, 1))}));
    infoItem_->runAction(
        Sequence::create({DelayTime::create(0.3), EaseBackOut::create(MoveTo::create(0.3, {120, kButtonY}))}));
    creditsItem_->runAction(
        Sequence::create({DelayTime::create(0.5), EaseBackOut::create(MoveTo::create(0.3, {200, kButtonY}))}));
    // The play button is the last to arrive, at 0.7 + 0.3 = 1.0 s, so the drift begins 0.1 s after
    // the entrance is complete.
    runAfter(1.1, [this] { action3(); });
}

void MainMenu::action3() { startDrift(); }

void MainMenu::playFunc() {
    // The ads are hidden only when navigate returns true. The ways to info and credits don't hide
    // them.
    if (navigate(kToSelection)) hostbridge::hideAds();
}

void MainMenu::infoFunc() { navigate(kToInfo); }

void MainMenu::creditsFunc() { navigate(kToCredits); }

void MainMenu::onBackKey() { hostbridge::showMessageBox(kExitText, kExitTitle); }

void MainMenu::outro() {
    // A press while the buttons still come in: their pending intro would undo the outro.
    for (Node* item : {static_cast<Node*>(playItem_), static_cast<Node*>(infoItem_),
                       static_cast<Node*>(creditsItem_)}) {
        item->stopAllActions();
    }
    // The cues run as actions on the items, so they must be added after the stopAllActions loop,
    // which would remove them. Each sounds shortly after its item starts to move: 0.35 against 0.3
    // s, 0.53 against 0.5 s and 0.73 against 0.7 s.
    playItem_->runAction(Sequence::create({DelayTime::create(0.35), CallFunc::create([this] { sfx1(); })}));
    infoItem_->runAction(Sequence::create({DelayTime::create(0.53), CallFunc::create([this] { sfx2(); })}));
    creditsItem_->runAction(Sequence::create({DelayTime::create(0.73), CallFunc::create([this] { sfx2(); })}));

    // logo_ stays null until action2 creates it, so an exit before that has no logo to move.
    if (logo_) {
        logo_->stopAllActions();
        logo_->runAction(EaseBackIn::create(MoveTo::create(0.4, {logo_->position().x, kLogoHiddenY})));
    }
    playItem_->runAction(
        Sequence::create({DelayTime::create(0.3), EaseBackIn::create(ScaleTo::create(0.3, 0))}));
    // The target keeps the current x, so a button stopped halfway through its intro leaves
    // straight down from where it stands. The credits button is last, done at 0.7 + 0.3 = 1.0 s.
    infoItem_->runAction(Sequence::create(
        {DelayTime::create(0.5),
         EaseBackIn::create(MoveTo::create(0.3, {infoItem_->position().x, kButtonHiddenY}))}));
    creditsItem_->runAction(Sequence::create(
        {DelayTime::create(0.7),
         EaseBackIn::create(MoveTo::create(0.3, {creditsItem_->position().x, kButtonHiddenY}))}));

    decorOutro(0.9, 0);  // each object leaves by its own height
}

void MainMenu::go() {
    platform::Scene* next = nullptr;
    switch (destination()) {
        case kToSelection: next = SelectionScene::scene(); break;
        case kToCredits: next = CreditsScene::scene(); break;
        case kToInfo: next = InfoScene::scene(); break;
        // With a destination that is none of the three, the menu stays on screen and replaceScene
        // is not called with a null scene.
        default: return;
    }
    Director::get().replaceScene(next);
}

}  // namespace lantag
