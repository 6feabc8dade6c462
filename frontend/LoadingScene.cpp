/*
 * Runs a timed loading sequence whose direction depends on one stored flag. buildScene drops the
 * swapped atlases, reads the flag and both teams from the store, starts the prefetches, and then
 * queues load0 to load5 and start, each behind its own delay. The steps share the fields read at
 * the beginning, so the direction stays fixed for the whole scene even though start rewrites the
 * stored flag. The prefetch covers the same atlases that the later steps register.
 */
#include "frontend/LoadingScene.h"

#include "frontend/MainMenu.h"
#include "frontend/VersusScene.h"
#include "platform/actions/Action.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/HostBridge.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"

namespace lantag {

using namespace platform;

namespace {

using assets::kMenuAtlas;

constexpr const char* kLoadingText = "Loading";
constexpr const char* kLoadingFont = assets::kTextFont;
constexpr int kLoadingFontSize = 30;
constexpr Size kLoadingBox{320, 45};
constexpr Color3B kLoadingColor{61, 1, 238};
constexpr Vec2 kLoadingAt{160, 240};
constexpr Vec2 kSpinnerAt{163, 245};
constexpr double kSpinnerScale = 0.6;
constexpr double kFadeInSeconds = 0.5;
constexpr const char* kSpinnerPicture = assets::kCirclePicture;
constexpr double kVersusCrossFade = 0.3;

}  // namespace

LoadingScene::LoadingScene() : SceneFactory(cues::kNone, stroke::kCyan) {}

// Names the same two pictures that buildScene creates its sprites from; a change to one list needs
// the other changed too.
void LoadingScene::prefetchPictures() {
    Director::get().textureCache().prefetch(assets::kBackgroundPicture);
    Director::get().textureCache().prefetch(kSpinnerPicture);
}

void LoadingScene::buildScene() {
    // The back key is on, but the scene has nothing for it to do.
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    unloadSwappedAtlases();

    playerTeam = store().getInt(keys::kPlayerSelect);
    computerTeam = store().getInt(keys::kComputerSelect);
    fromGame = store().getBool(keys::kFromGame);
    stepDelay = fromGame ? kStepDelayFromGame : kStepDelayToMatch;
    hostbridge::showIntersitial();
    // Has to come after the fields above are set, since fromGame and the two team numbers decide
    // what is fetched.
    prefetchAtlases();

    background = Sprite::create(assets::kBackgroundPicture);
    background->setPosition(160, 240);
    addChild(background, 0);

    spinner = Sprite::create(kSpinnerPicture);
    spinner->setPosition(kSpinnerAt);
    spinner->setScale(kSpinnerScale);
    // Starts invisible so that the fade-in below has something to bring up.
    spinner->setOpacity(0);
    addChild(spinner, 0);
    spinner->runAction(FadeIn::create(kFadeInSeconds));
    // Half a turn each second, so a full turn takes two seconds; it runs alongside the fade.
    spinner->runAction(RepeatForever::create(RotateBy::create(1, 180)));

    loadingLabel = Label::create(kLoadingText, kLoadingFont, kLoadingFontSize, kLoadingBox, TextAlignment::Center);
    loadingLabel->setPosition(kLoadingAt);
    loadingLabel->setColor(kLoadingColor);
    addChild(loadingLabel, 1);
    addStroke(loadingLabel, kLoadingFontSize, kLoadingBox, TextAlignment::Center);
    loadingLabel->runAction(FadeIn::create(kFadeInSeconds));

    // One sequence carries all the steps, so the whole scene lasts exactly seven delays.
    std::vector<FiniteTimeAction*> steps;
    for (void (LoadingScene::*work)() : {&LoadingScene::load0, &LoadingScene::load1, &LoadingScene::load2,
                                         &LoadingScene::load3, &LoadingScene::load4, &LoadingScene::load5,
                                         &LoadingScene::start}) {
        // The delay comes before its step, so nothing runs at once: towards a match load0 comes at
        // 1.5 s, load5 at 9 s and start at 10.5 s; on the way back they come at 0.75, 4.5 and 5.25
        // s.
        steps.push_back(DelayTime::create(stepDelay));
        // The member pointer is captured by value because the call happens long after this loop
        // variable is gone.
        steps.push_back(CallFunc::create([this, work] { (this->*work)(); }));
    }
    runAction(Sequence::create(steps));
    audio().stopBackgroundMusic();
}

void LoadingScene::prefetchAtlases() {
    // Each step then only registers frames whose pixels are ready.
    FrameCache& cache = Director::get().frameCache();
    // The way back needs no team or match atlases, so only the menu's is fetched.
    if (fromGame) {
        cache.prefetchSpriteFramesWithFile(kMenuAtlas);
        return;
    }
    for (int team : {playerTeam, computerTeam}) {
        if (!teams::isTeam(team)) continue;
        for (const std::string& atlas : teams::atlases(team)) cache.prefetchSpriteFramesWithFile(atlas);
    }
    for (const char* atlas : assets::kMatchOnlyAtlases) cache.prefetchSpriteFramesWithFile(atlas);
    VersusScene::prefetchPictures(playerTeam, computerTeam);
}

void LoadingScene::unloadSwappedAtlases() {
    FrameCache& cache = Director::get().frameCache();
    // All of them go out before the new ones come in.
    for (const std::string& atlas : assets::swappedAtlases()) cache.removeSpriteFramesFromFile(atlas);
}

void LoadingScene::loadTeamAtlas(int team, std::size_t which) {
    // A stored number that is no team loads nothing, and the sequence simply goes on to its next
    // step.
    if (!teams::isTeam(team)) return;
    const std::vector<std::string> atlases = teams::atlases(team);
    // A team with a single atlas has size 1, so the request for index 1 does nothing.
    if (which < atlases.size()) Director::get().frameCache().addSpriteFramesWithFile(atlases[which]);
}

void LoadingScene::load0() {
    unloadSwappedAtlases();
    // Between matches nothing the player sees waits on the store: it may tidy its files.
    Director::get().store().atQuietMoment();
}

void LoadingScene::load1() {
    // Coming from a match, load1 to load4 do no work but still take their delays, which leaves 3 s
    // of plain spinner between load0 and load5.
    if (!fromGame) loadTeamAtlas(playerTeam, 0);
}

void LoadingScene::load2() {
    if (!fromGame) loadTeamAtlas(playerTeam, 1);
}

void LoadingScene::load3() {
    if (!fromGame) loadTeamAtlas(computerTeam, 0);
}

void LoadingScene::load4() {
    if (!fromGame) loadTeamAtlas(computerTeam, 1);
}

void LoadingScene::load5() {
    FrameCache& cache = Director::get().frameCache();
    if (fromGame) {
        cache.addSpriteFramesWithFile(kMenuAtlas);
        return;
    }
    for (const char* atlas : assets::kMatchOnlyAtlases) cache.addSpriteFramesWithFile(atlas);
}

void LoadingScene::start() {
    // The menu starts its music again once it sees the flag down.
    store().setBool(keys::kBGMusic, false);
    // Flips the direction for the next visit: a trip towards a match stores true, so the following
    // loading scene leads to the menu, and that one stores false again. The member itself is
    // unchanged, so the branch below still follows the current trip.
    store().setBool(keys::kFromGame, !fromGame);
    store().flush();
    if (fromGame)
        Director::get().replaceScene(MainMenu::scene());
    else
        Director::get().replaceScene(VersusScene::scene(), Transition::crossFade(kVersusCrossFade));
}

}  // namespace lantag
