// The start of a run, its clock, the touches both halves share, and the pause pop-up.

#include <cmath>

#include "match/Frames.h"
#include "match/MatchScene.h"
#include "match/PopupLook.h"
#include "match/Scoreboard.h"
#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/GameLayer.h"
#include "shell/SceneRegistry.h"
#include "shell/StoredState.h"

namespace lantag {

using namespace platform;

namespace {

constexpr const char* kGoSound = assets::sounds::kGo;

// The start prompt leaves and the clock panel shows.
constexpr double kPromptLeaves = 0.3;
constexpr double kInstructionPanelGoneX = 664;
constexpr double kInstructionPanelPeriod = 0.3;

// The centre tagger runs on the spot through its 20 frames without end.
constexpr int kCenterRunFrames = 20;
constexpr double kCenterRunFrameSeconds = 0.1;

// The pause pop-up.
constexpr Color4B kShadeColor{0, 0, 0, 100};
constexpr Vec2 kPauseMenuAt{118, 120};
constexpr double kPauseMenuScale = 0.9;
constexpr double kPauseMenuGap = 20;
constexpr const char* kPauseTitle = popup::kPauseTitle;

// Leaving for the menu: a cover fades in first.
constexpr const char* kExitCoverPicture = assets::kBackgroundPicture;
constexpr double kExitCoverFade = 0.25;
constexpr double kRestartCrossFade = 0.3;

// A touch that travels further than this between its start and its end is a swipe.
constexpr double kSwipeDistance = 70;

// The tap marker's animation.
constexpr int kTapFrames = 10;
constexpr double kTapFrameSeconds = 0.09;

// The clock ticks every second; the first power-up comes 2 to 6 s into the run.
constexpr double kClockTick = 1;
// A reach cycle has 20 steps, so it lasts 20 × 0.09 = 1.8 s, with the reach widened for three
// steps of it, about 0.27 s.
constexpr double kReachTick = 0.09;
constexpr uint32_t kFirstPowerUpSpread = 5;
constexpr double kFirstPowerUpAfter = 2;

uint32_t randomNumber() { return Director::get().random().next(); }

}  // namespace

// --- Start ----------------------------------------------------------------------------------

void MatchScene::startFunc(Node* /*sender*/) {
    // The flag is cleared by reset when a half ends and set between the runs of one half, where
    // the clock panel needs no reveal.
    if (!Director::get().store().getBool(keys::kCTap)) revealClockPanel();
    setRosterEnabled(true);
    paused = false;
    // Member numbers start at 1, and showFirstMarkers lights the markers of the same member, so
    // the two have to change together.
    setCurrentMember(1);
    openingMoves();
    startCenterTaggerLoop();
    startHalfState();
    state_.centerReach.restart();
    showFirstMarkers();
    buildPopup();
    startComputerPlay();

    scheduleUpdate();
    callOn(this, [this](Node*) { setTiles(); });
    callOn(this, [this](Node*) { updateRect(0); });
    schedule(&MatchScene::updateRect, kReachTick);
    schedule(&MatchScene::timer, kClockTick);
    // The remainder is 0 to 4, so the wait is a whole number of seconds: a random 13 gives 13 % 5
    // + 2 = 5 s. As an action of the scene, the wait is lost when the scene's actions are stopped.
    runAction(Sequence::create({DelayTime::create(randomNumber() % kFirstPowerUpSpread + kFirstPowerUpAfter),
                                CallFuncN::create([this](Node* sender) { addPowerUp(sender); })}));
}

void MatchScene::revealClockPanel() {
    Director::get().audio().playEffect(kGoSound);
    // The go button and the instruction panel may be missing, hence the null checks here and
    // below.
    if (panels.goButton) panels.goButton->runAction(EaseBackIn::create(ScaleTo::create(kPromptLeaves, 0)));
    for (Node* node : std::initializer_list<Node*>{clockPanel.panel, clockPanel.minutesLabel, clockPanel.secondsLabel, clockPanel.playerScoreLabel,
                                                   clockPanel.computerScoreLabel})
        node->runAction(FadeIn::create(kPromptLeaves));
    if (panels.instruction)
        panels.instruction->runAction(EaseElasticIn::create(
            MoveTo::create(kPromptLeaves, {kInstructionPanelGoneX, panels.instruction->position().y}),
            kInstructionPanelPeriod));
}

void MatchScene::startCenterTaggerLoop() {
    Sprite* figure = taggerSprites[court::kCenterTagger];
    // An animation already running on the figure would compete with the new loop for its frames.
    // If teamAnimation gives none, no loop is started.
    figure->stopAllActions();
    if (Animate* run = teamAnimation(taggersTeam(), court::kCenterTagger, court::pose::kFaceBelow, 1,
                                     kCenterRunFrames, kCenterRunFrameSeconds))
        figure->runAction(RepeatForever::create(run));
    figure->setFlipX(true);
}

void MatchScene::showFirstMarkers() {
    for (Sprite* marker : {roster.glow[1], roster.ring[1], roster.arrow[1]}) marker->setOpacity(255);
    indicatorFX(roster.ring[1]);
    if (arrowBobsAtStart()) indicatorFX2(roster.arrow[1]);
}

// The pause and the score share this one pop-up: pause and getScore set its title and slide it in.
// It has to exist before either runs, so startFunc builds it before it schedules the timer.
void MatchScene::buildPopup() {
    panels.pauseShade = LayerColor::create(kShadeColor, Director::kDesignSize.width, Director::kDesignSize.height);
    panels.pauseShade->setPosition(0, 0);
    panels.pauseShade->setVisible(false);
    addChild(panels.pauseShade, court::depth::kPauseShade);

    panels.popup = Sprite::create(court::picture::kPopup);
    panels.popup->setPosition(popup::kWaiting);
    addChild(panels.popup, court::depth::kPopup);

    panels.title = Label::create("", popup::kFont, popup::kTitleSize, popup::kTitleBox, TextAlignment::Center);
    panels.title->setPosition(popup::kTitleAt);
    panels.title->setColor(popup::kTitleColor);
    panels.popup->addChild(panels.title, 1);

    // The handlers are member functions, so the lambda ties the press to this scene and passes the
    // button as the sender.
    auto button = [this](const char* normal, const char* selected, void (MatchScene::*press)(Node*)) {
        return MenuItemSprite::create(normal, selected, [this, press](MenuItemSprite* item) { (this->*press)(item); });
    };
    panels.pauseMenu = Menu::create({button(court::picture::kResume, assets::kResumeButtonLit, &MatchScene::resume),
                              button(assets::kRestartButton, assets::kRestartButtonLit, &MatchScene::restart),
                              button(assets::kMainMenuButton, assets::kMainMenuButtonLit, &MatchScene::exit)});
    panels.pauseMenu->setPosition(kPauseMenuAt);
    panels.pauseMenu->setScale(kPauseMenuScale);
    panels.pauseMenu->alignItemsVerticallyWithPadding(kPauseMenuGap);
    panels.popup->addChild(panels.pauseMenu, 1);
}

// --- Clock ----------------------------------------------------------------------------------

void MatchScene::timer(double /*dt*/) {
    // When tickClock returns true it has already stored the time-up message, which getScore needs
    // to tell the ending. The labels are still written after that, so the panel ends on 00:00.
    if (state_.tickClock()) {
        onTimeUp();
        requestScore();
    }
    clockPanel.minutesLabel->setString(state_.clock.minutesText());
    clockPanel.secondsLabel->setString(state_.clock.secondsText());
}

void MatchScene::schedTimer(Node* /*sender*/) { schedule(&MatchScene::timer, kClockTick); }

void MatchScene::tapperFunc(Node* /*sender*/) {
    // A quick second tap cuts the marker's running animation short and starts it again from the
    // first frame.
    tapMarker->stopAllActions();
    if (Animate* tap = animateFrames([](int f) { return format(assets::kTapFrame, f); }, 1, kTapFrames, kTapFrameSeconds))
        tapMarker->runAction(tap);
}

// --- Touches --------------------------------------------------------------------------------

bool MatchScene::onTouchBegan(const Touch& touch) {
    touchStart_ = touch.location;
    return true;
}

void MatchScene::onTouchEnded(const Touch& touch) {
    touchEnd_ = touch.location;
    // The straight distance counts, in whatever direction: 60 across and 40 up make about 72, a
    // swipe, while exactly 70 is still a tap. A swipe before the start does nothing.
    if (touchStart_.distanceTo(touchEnd_) > kSwipeDistance) {
        if (state_.started) requestPause();
        return;
    }
    if (!state_.started) {
        callOn(this, [this](Node* sender) { startFunc(sender); });
        // Set at once, not in startFunc, so a second tap before the queued start runs cannot start
        // the run twice. The same tap carries on below and also picks a tile.
        state_.started = true;
    }
    if (awaitingTap) {
        callOn(this, [this](Node* sender) { reset(sender); });
        // Cleared so that further taps do not queue another reset while the scene fades out.
        awaitingTap = false;
    }
    // The run makes its tiles one action step after it starts; the first tap needs them now
    // (to send the current member to the tile it lands on), so it makes them itself.
    setTiles();
    const int tile = court::tileAt(state_.hitRects.tileRects, touchEnd_);
    if (tile < 0) return;
    Sprite* target = tiles[static_cast<std::size_t>(tile)];
    // The action runs on the tile, so startMove receives the tapped tile as its node.
    callOn(target, [this](Node* t) { startMove(t); });
    tapMarker->setPosition(target->position());
    tapMarker->setOpacity(255);
    callOn(tapMarker, [this](Node* sender) { tapperFunc(sender); });
}

void MatchScene::onBackKey() {
    if (state_.started && !paused) requestPause();
}

void MatchScene::requestPause() {
    // The flag outlives the queued action: until pause clears it, stopOwnActions can see that a
    // pause is still owed and queue it anew.
    pauseRequested_ = true;
    callOn(this, [this](Node* sender) { pause(sender); });
}

// --- Pause ----------------------------------------------------------------------------------

void MatchScene::pause(Node* /*sender*/) {
    // Cleared before the test below, so a pause refused because the run is over is not asked for
    // again.
    pauseRequested_ = false;
    if (state_.halfOver) return;
    Director::get().audio().playEffect(kButtonSound);
    setTouchEnabled(false);
    setRosterEnabled(false);
    // This holds the scene itself, while the nodes in pausables are paused one by one below. The
    // pop-up can still slide in because that action belongs to the pop-up, not to the scene.
    Node::pause();
    paused = true;
    for (auto& node : pausables) node->pause();

    panels.title->setString(kPauseTitle);
    addStroke(panels.title, popup::kTitleSize, popup::kTitleBox, TextAlignment::Center);
    panels.popup->setPosition(popup::kWaiting);
    panels.pauseShade->setVisible(true);
    panels.popup->runAction(EaseBackOut::create(MoveTo::create(popup::kSlideSeconds, popup::kShown)));
}

void MatchScene::resume(Node* /*sender*/) {
    Director::get().audio().playEffect(kButtonSound);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setRosterEnabled(true);
    Node::resume();
    paused = false;
    for (auto& node : pausables) node->resume();

    panels.pauseShade->setVisible(false);
    // The pop-up ends at kGone, so whoever shows it next must first put it back at kWaiting, as
    // pause and slideInPopup do.
    panels.popup->runAction(EaseBackOut::create(MoveTo::create(popup::kSlideSeconds, popup::kGone)));
}

void MatchScene::exit(Node* /*sender*/) {
    Director::get().audio().playEffect(kButtonSound);
    panels.exitCover = Sprite::create(kExitCoverPicture);
    panels.exitCover->setPosition(160, 240);
    panels.exitCover->setOpacity(0);
    addChild(panels.exitCover, court::depth::kExitCover);
    // The fade runs on the cover because the scene is still paused when this button is pressed.
    // mainMenu follows once the cover is opaque, so it changes scene without a transition.
    panels.exitCover->runAction(Sequence::create(
        {FadeIn::create(kExitCoverFade), CallFuncN::create([this](Node* sender) { mainMenu(sender); })}));
}

void MatchScene::mainMenu(Node* /*sender*/) {
    KeyValueStore& store = Director::get().store();
    store.setInt(keys::kGameTovikcoins, 0);  // the coins of an abandoned match are lost
    store.flush();
    Director::get().replaceScene(scenes::make(scenes::kLoadingScene));
}

void MatchScene::restart(Node* /*sender*/) {
    Director::get().audio().playEffect(kButtonSound);
    KeyValueStore& store = Director::get().store();
    // A restart gives up the coins of the match just as leaving for the menu does.
    store.setInt(keys::kGameTovikcoins, 0);
    store.flush();
    Director::get().replaceScene(scenes::make(scenes::kVersusScene), Transition::crossFade(kRestartCrossFade));
}

}  // namespace lantag
