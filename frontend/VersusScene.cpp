/*
 * Stages the introduction to a match: the two teams face each other, then a coin toss decides the
 * player's role. The steps are chained by callbacks at the end of actions: buildScene grows the
 * circle, action1 brings in the portraits and the badge, action2 the coin, and flipCoin
 * reschedules itself until the coin settles and outro runs. coinFace carries the result to go,
 * which stores the role and picks the match scene. buildScene also resets the stored clock and
 * scores.
 */
#include "frontend/VersusScene.h"

#include "match/Scoreboard.h"
#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/TextureCache.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"

namespace lantag {

using namespace platform;

namespace {

constexpr double kElasticPeriod = 0.3;
constexpr Vec2 kCentre{160, 240};

// The face-off.
constexpr double kPlayerPortraitY = 430;
constexpr double kComputerPortraitY = 70;
constexpr double kPlayerPortraitX = 140;   // where the portraits stop, facing each other
constexpr double kComputerPortraitX = 180;
constexpr Vec2 kBadgeAt{170, 240};
constexpr const char* kNameFont = assets::kTextFont;
constexpr int kNameFontSize = 23;
constexpr Size kNameBox{300, 30};
constexpr Color3B kNameColor{61, 1, 238};
constexpr double kNameRise = 10;

// The coin's ring: three wheels turning round its centre.
struct RingWheel {
    const char* frame;
    Vec2 offset;
    int z;
    double secondsPerHalfTurn;  // negative turns the other way
};
// The offsets count from the ring's centre. The wheels become children of the ring, so z -1 puts
// the rays behind it.
constexpr RingWheel kRingWheels[] = {
    {assets::kCoinRays, {0, 0}, -1, 0.6},
    {assets::kCoinSparkleWhite, {27, -17}, 0, -0.3},
    {assets::kCoinSparkleCyan, {-23, -23}, 0, 0.8},
};

// The toss: the first gap, its growth per flip, and the gap at which the coin settles.
constexpr float kFirstFlipInterval = 0.01f;
constexpr double kFlipIntervalGrowth = 0.01;
constexpr double kLastFlipInterval = 0.22;
// The tag lets flipCoin stop the circle's endless spin without touching its other actions.
constexpr int kCircleSpinTag = 1;
constexpr double kHalfCrossFade = 0.3;

constexpr const char* kGameMusic = assets::kGameMusic;
constexpr const char* kFaceOffSound = assets::sounds::kVersus2;
constexpr const char* kFlipSound = assets::sounds::kVersus3;

/// A team's name as the portraits show it; nothing for a number that is not a team.
std::string getName(int team) { return teams::isTeam(team) ? teams::name(team) : ""; }

ActionInterval* elasticScaleTo(double seconds, double scale) {
    return EaseElasticOut::create(ScaleTo::create(seconds, scale), kElasticPeriod);
}

}  // namespace

VersusScene::VersusScene() : SceneFactory(cues::kVersus, stroke::kCyan) {}

void VersusScene::prefetchPictures(int playerTeam, int computerTeam) {
    platform::TextureCache& textures = Director::get().textureCache();
    textures.prefetch(assets::kCirclePicture);
    // The picture names are asked for only with valid team numbers, the same test that buildScene
    // and action1 make before using them.
    if (teams::isTeam(computerTeam)) {
        textures.prefetch(teams::courtPicture(computerTeam));
        textures.prefetch(teams::versusOpponentPicture(computerTeam));
    }
    if (teams::isTeam(playerTeam)) textures.prefetch(teams::versusPlayerPicture(playerTeam));
}

void VersusScene::buildScene() {
    // The back key is on, but the scene has nothing for it to do.
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    // Set on each build, because a finished toss leaves the interval at its upper limit and the
    // next one would settle after a single flip.
    flipInterval = kFirstFlipInterval;
    playerTeam = store().getInt(keys::kPlayerSelect);
    computerTeam = store().getInt(keys::kComputerSelect);

    background = Sprite::create(teams::isTeam(computerTeam) ? teams::courtPicture(computerTeam) : "");
    background->setPosition(kCentre);
    addChild(background, 0);

    circle = Sprite::create(assets::kCirclePicture);
    circle->setPosition(kCentre);
    circle->setScale(0);
    addChild(circle, 0);
    // action1 follows when the circle is fully grown, 0.5 + 1 = 1.5 s after entry.
    circle->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([this] { sfx1(); }),
                                        elasticScaleTo(1, 1), CallFunc::create([this] { action1(); })}));

    // Every match starts from a fresh clock and nil scores, a rematch or a continue too.
    store().setInt(keys::kSec, scoreboard::kHalfStartSeconds);
    store().setInt(keys::kMin, scoreboard::kHalfStartMinutes);
    store().setInt(keys::kPlayerScore, 0);
    store().setInt(keys::kComputerScore, 0);
    store().setBool(keys::kCTap, false);
    store().flush();

    audio().stopBackgroundMusic();
    audio().playBackgroundMusic(kGameMusic, true);
}

void VersusScene::addNameLabel(Sprite* portrait, int team) {
    Label* name = Label::create(getName(team), kNameFont, kNameFontSize, kNameBox, TextAlignment::Center);
    name->setColor(kNameColor);
    // The label is a child of the portrait, so it slides in and out with it. Half the width
    // centres it, and kNameRise is measured from the portrait's lower edge.
    name->setPosition(portrait->contentSize().width / 2, kNameRise);
    portrait->addChild(name, 1);
    addStroke(name, kNameFontSize, kNameBox, TextAlignment::Center);
}

void VersusScene::action1() {
    playEffect(kFaceOffSound);

    playerPortrait = Sprite::create(teams::isTeam(playerTeam) ? teams::versusPlayerPicture(playerTeam) : "");
    const double pw = playerPortrait->contentSize().width;
    // Half a width outside the left edge: a portrait 200 wide has its centre at -100 and its right
    // edge at 0, just out of sight. The computer's starts the same way beyond the right edge at
    // 320.
    playerPortrait->setPosition(-pw / 2, kPlayerPortraitY);
    addChild(playerPortrait, 0);
    addNameLabel(playerPortrait, playerTeam);

    computerPortrait = Sprite::create(teams::isTeam(computerTeam) ? teams::versusOpponentPicture(computerTeam) : "");
    const double cw = computerPortrait->contentSize().width;
    computerPortrait->setPosition(cw / 2 + 320, kComputerPortraitY);
    addChild(computerPortrait, 0);
    addNameLabel(computerPortrait, computerTeam);

    flash = Sprite::createWithSpriteFrameName(assets::kVersusFlash);
    flash->setPosition(kCentre);
    flash->setOpacity(0);
    addChild(flash, 1);
    vsBadge = Sprite::createWithSpriteFrameName(assets::kVersusBadge);
    vsBadge->setPosition(kBadgeAt);
    vsBadge->setScale(0);
    addChild(vsBadge, 2);

    // Half a turn every 5 s, without end, until the toss is over.
    Action* spin = circle->runAction(RepeatForever::create(RotateBy::create(5, 180)));
    spin->setTag(kCircleSpinTag);

    playerPortrait->runAction(EaseBackOut::create(MoveTo::create(0.3, {kPlayerPortraitX, kPlayerPortraitY})));
    computerPortrait->runAction(EaseBackOut::create(MoveTo::create(0.3, {kComputerPortraitX, kComputerPortraitY})));

    vsBadge->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([this] { sfx1(); }),
                                         elasticScaleTo(1, 1)}));
    // Runs beside the sequence above. The flash rises at 0.6 s and falls from 0.7 s; the badge,
    // full size at 1.5 s, shrinks from 1.7 s, and action2 follows at 2.0 s.
    vsBadge->runAction(Sequence::create({DelayTime::create(0.6), CallFunc::create([this] { action1b(); }),
                                         DelayTime::create(0.1), CallFunc::create([this] { action1c(); }),
                                         DelayTime::create(1), EaseBackIn::create(ScaleTo::create(0.3, 0)),
                                         CallFunc::create([this] { action2(); })}));
}

// The fade in takes 0.05 s and action1c comes 0.1 s later, so the two fades don't overlap.
void VersusScene::action1b() { flash->runAction(FadeIn::create(0.05)); }

void VersusScene::action1c() { flash->runAction(FadeOut::create(0.2)); }

void VersusScene::action2() {
    // The lowest random bit adds 0 or 1, so both faces are equally likely as long as kRunnerFace
    // is kTaggerFace + 1.
    coinFace = kTaggerFace + static_cast<int>(Director::get().random().next() & 1u);

    coin = Sprite::createWithSpriteFrameName(platform::format(assets::kCoinFace, coinFace));
    coin->setPosition(kCentre);
    coin->setScale(0);
    addChild(coin, 0);

    coinRing = Sprite::createWithSpriteFrameName(assets::kCoinRing);
    coinRing->setPosition(kCentre);
    coinRing->setScale(0);
    addChild(coinRing, 0);
    const Size ring = coinRing->contentSize();
    for (const RingWheel& wheel : kRingWheels) {
        Sprite* part = Sprite::createWithSpriteFrameName(wheel.frame);
        // A child's position counts from the ring's lower left corner, so half the ring's size is
        // added to each offset.
        part->setPosition(ring.width / 2 + wheel.offset.x, ring.height / 2 + wheel.offset.y);
        coinRing->addChild(part, wheel.z);
        // The sign sets the direction and the size sets the time: -0.3 becomes -180 degrees in 0.3
        // s, because a duration can't be negative.
        const double seconds = wheel.secondsPerHalfTurn < 0 ? -wheel.secondsPerHalfTurn : wheel.secondsPerHalfTurn;
        part->runAction(RepeatForever::create(RotateBy::create(seconds, wheel.secondsPerHalfTurn < 0 ? -180 : 180)));
    }

    coinRing->runAction(Sequence::create({DelayTime::create(0.3), CallFunc::create([this] { sfx1(); }),
                                          elasticScaleTo(1, 1)}));
    // The coin grows together with its ring, and the first flip comes at 0.3 + 1 + 0.2 = 1.5 s.
    // flipCoin is called directly here; the later flips come from the scheduler.
    coin->runAction(Sequence::create({DelayTime::create(0.3), CallFunc::create([this] { sfx1(); }),
                                      elasticScaleTo(1, 1), DelayTime::create(0.2),
                                      CallFunc::create([this] { flipCoin(0); })}));
}

void VersusScene::flipCoin(double /*dt*/) {
    playEffect(kFlipSound);
    // Each call shows the other face. As 21 is odd, the coin settles on the face opposite to the
    // one drawn in action2.
    coinFace = coinFace == kTaggerFace ? kRunnerFace : kTaggerFace;
    coin->setSpriteFrame(platform::format(assets::kCoinFace, coinFace));

    // The sum is taken in double precision and kept in single: 21 flips, the last gap 0.21 s.
    flipInterval = static_cast<float>(static_cast<double>(flipInterval) + kFlipIntervalGrowth);
    // The old timer is removed before a new one is set with the longer gap, which is how the toss
    // slows down: 0.02 s after the first flip, 0.03 s after the second. The 20 gaps add up to
    // about 2.3 s.
    unschedule(&VersusScene::flipCoin);
    if (flipInterval < kLastFlipInterval) {
        schedule(&VersusScene::flipCoin, flipInterval);
        return;
    }
    circle->stopActionByTag(kCircleSpinTag);
    // The settled coin swells to 1.3 and back as a sign of the result, and outro starts 0.5 + 0.1
    // + 0.2 + 0.1 + 0.5 = 1.4 s after the last flip.
    coin->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([this] { sfx3(); }),
                                      ScaleTo::create(0.1, 1.3), DelayTime::create(0.2), ScaleTo::create(0.1, 1),
                                      DelayTime::create(0.5), CallFunc::create([this] { outro(); })}));
}

void VersusScene::outro() {
    sfx1();
    // These sprites and the portraits are used without a null test, so outro may run only after
    // action1 and action2 have created them.
    for (Sprite* leaving : {circle, coin, coinRing})
        leaving->runAction(EaseBackIn::create(ScaleTo::create(0.3, 0)));

    const double pw = playerPortrait->contentSize().width;
    // The target is a full width outside the edge, half a width further than where the portrait
    // started. The cue here serves both portraits, which leave together.
    playerPortrait->runAction(Sequence::create(
        {DelayTime::create(0.5), CallFunc::create([this] { sfx2(); }),
         EaseExponentialIn::create(MoveTo::create(0.4, {-pw, playerPortrait->position().y}))}));
    const double cw = computerPortrait->contentSize().width;
    // runGo hangs on this sequence alone, so the scene change is requested once, when both
    // portraits are out at 0.5 + 0.4 = 0.9 s.
    computerPortrait->runAction(Sequence::create(
        {DelayTime::create(0.5), EaseExponentialIn::create(MoveTo::create(0.4, {cw + 320, computerPortrait->position().y})),
         CallFunc::create([this] { runGo(); })}));
}

void VersusScene::go() {
    // The face left showing decides: the tagger's face makes the player the tagger and opens the
    // tagger scene, the other face the runner scene.
    const bool playerTags = coinFace == kTaggerFace;
    store().setString(keys::kPlayerRole, playerTags ? roles::kTagger : roles::kRunner);
    // The role is written and flushed before the match scene is made, so it is already in the
    // store when that scene is built.
    store().flush();
    Director::get().replaceScene(scenes::make(playerTags ? scenes::kTaggerScene : scenes::kRunnerScene),
                                 Transition::crossFade(kHalfCrossFade));
}

}  // namespace lantag
