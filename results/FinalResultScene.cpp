/*
 * Builds the trophy screen in one pass and lets actions play it: buildScene swaps the atlases,
 * credits the coins, then adds pictures and labels in a hidden or off-screen start state with
 * delayed actions that bring them in. The atlas has to be loaded and creditMatchCoins run before
 * the build steps, which look frames up by name and print playerScore_ and matchCoins_. A finished
 * touch goes through exit and the fading cover to next, which empties the stored match coins and
 * replaces the scene.
 */
#include "results/FinalResultScene.h"

#include <utility>
#include <vector>

#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"
#include "shell/Stroke.h"
#include "shell/Teams.h"

namespace lantag {

using namespace platform;

namespace {

constexpr const char* kAtlas = assets::kFinalResultAtlas;
using assets::kMenuAtlas;
constexpr const char* kBackground = assets::kFinalResultBackground;
constexpr Vec2 kCentre{160, 240};
constexpr double kElasticPeriod = 0.3;
constexpr double kDropSeconds = 0.85;
constexpr double kSlideSeconds = 0.5;

// With the centre at (160, 240), y = 600 lies above the screen and y = -200 below it, so both
// pieces wait out of sight. The title then travels 145 down and the footer 265 up in the same
// kDropSeconds.
constexpr Vec2 kTitleFrom{160, 600};
constexpr Vec2 kTitleTo{160, 455};
constexpr Vec2 kFooterFrom{160, -200};
constexpr Vec2 kFooterTo{160, 65};

constexpr Vec2 kTrophyAt{161, 305};
// The trophy finishes growing at 2 + 1 = 3 seconds, which is kJingleSeconds, so the menu music
// takes over as it settles. Changing one time alone pulls the two apart.
constexpr double kTrophyAtTime = 2;
constexpr double kTrophyGrowSeconds = 1;

constexpr Vec2 kChampionAt{160, 170};
constexpr double kChampionAtTime = 1;
constexpr double kChampionFadeSeconds = 0.5;

// The name: its size is 320 / (characters) + 12, so the longest names still fit.
constexpr int kNameSizeSpan = 320;
constexpr int kNameSizeBase = 12;
constexpr double kNameBoxWidth = 300;
constexpr Vec2 kNameAt{157, 87};
constexpr double kNameAtTime = 1.25;
constexpr double kNameGrowSeconds = 1;

constexpr int kLabelFontSize = 23;
constexpr Size kLabelBox{320, 30};
// Both labels travel 400 in the same time, from -320 to 80 and from 640 to 240, so they come in
// from opposite sides and arrive together.
constexpr Vec2 kScoreFrom{-320, 45};
constexpr Vec2 kScoreTo{80, 45};
constexpr Vec2 kCoinsFrom{640, 45};
constexpr Vec2 kCoinsTo{240, 45};
// The footer's plate runs inside its border from x = 10 to 310; the score and the coins each
// have their half of it, around their places, with a gap between. A longer text (a three- or
// four-digit count) shrinks to its half rather than run over the border and off the screen.
constexpr double kLabelRoom = 140;
constexpr double kLabelsAtTime = 1.5;

constexpr int kTapFontSize = 20;
constexpr Size kTapBox{320, 30};
constexpr Color3B kTapColor{0, 254, 254};
constexpr Vec2 kTapFrom{160, -100};
constexpr Vec2 kTapTo{160, 15};
constexpr double kTapAtTime = 2;

constexpr Vec2 kSparkleAt{160, 265};
constexpr double kSparkleAtTime = 1.75;
constexpr double kSparkleFadeSeconds = 1;
constexpr int kSparkleFrames = 3;
constexpr double kSparkleFrameSeconds = 0.15;

constexpr double kJingleSeconds = 3;
constexpr int kLabelZ = 2;

}  // namespace

FinalResultScene::FinalResultScene() : SceneFactory(cues::kFinalResult) {}

std::string FinalResultScene::getName(int team) { return teams::isTeam(team) ? teams::name(team) : ""; }

int FinalResultScene::nameFontSize(const std::string& name) {
    // An empty name shows nothing; it only must not divide by zero.
    if (name.empty()) return kNameSizeBase;
    // Integer division drops the remainder: 4 characters give 80 + 12 = 92, 7 give 45 + 12 = 57,
    // and beyond 320 only the base of 12 is left.
    return kNameSizeSpan / static_cast<int>(name.size()) + kNameSizeBase;
}

void FinalResultScene::buildScene() {
    // The back key does nothing here; the layer claims every touch, before any other handler
    // of the same priority, from the first frame on.
    setBackKeyEnabled(false);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    FrameCache& frames = Director::get().frameCache();
    frames.removeSpriteFramesFromFile(kMenuAtlas);
    frames.addSpriteFramesWithFile(kAtlas);
    scenes::readAhead(scenes::kLoadingScene);  // the way back to the menu passes the loading scene

    const int team = stored::read(store(), keys::kPlayerSelect);
    creditMatchCoins();

    background_ = Sprite::create(kBackground);
    background_->setPosition(kCentre);
    addChild(background_, 0);
    // Stops the old music before playJingleThenMenuMusic below; in the other order the jingle
    // would be cut off at its start.
    audio().stopBackgroundMusic();

    buildTitleAndFooter();
    buildTrophy();
    buildChampion(team);
    buildLabels(team);
    buildSparkle();
    playJingleThenMenuMusic(kWinJingle, kJingleSeconds);
    recordHighScore();
}

void FinalResultScene::buildTitleAndFooter() {
    title_ = Sprite::createWithSpriteFrameName(assets::kTrophyTitle);
    title_->setPosition(kTitleFrom);
    addChild(title_, 1);
    footer_ = Sprite::createWithSpriteFrameName(assets::kTrophyFooter);
    footer_->setPosition(kFooterFrom);
    addChild(footer_, 1);
    for (auto [sprite, to] : {std::pair{title_, kTitleTo}, std::pair{footer_, kFooterTo}}) {
        sprite->runAction(Sequence::create({CallFunc::create([this] { sfx2(); }),
                                            EaseBackIn::create(MoveTo::create(kDropSeconds, to))}));
    }
}

void FinalResultScene::buildTrophy() {
    trophy_ = Sprite::createWithSpriteFrameName(assets::kTrophy);
    trophy_->setPosition(kTrophyAt);
    trophy_->setScale(0);
    addChild(trophy_, 0);
    trophy_->runAction(
        Sequence::create({DelayTime::create(kTrophyAtTime), CallFunc::create([this] { sfx1(); }),
                          EaseElasticOut::create(ScaleTo::create(kTrophyGrowSeconds, 1), kElasticPeriod)}));
}

// Asks for the same atlas, background and champion picture that buildScene and buildChampion use;
// a picture changed there has to change here too, or the wrong one is read ahead.
void FinalResultScene::prefetchPictures(int team) {
    Director::get().frameCache().prefetchSpriteFramesWithFile(kAtlas);
    Director::get().textureCache().prefetch(kBackground);
    if (teams::isTeam(team)) Director::get().textureCache().prefetch(teams::championPicture(team));
}

void FinalResultScene::buildChampion(int team) {
    champion_ = Sprite::create(teams::isTeam(team) ? teams::championPicture(team) : "");
    champion_->setPosition(kChampionAt);
    champion_->setOpacity(0);
    addChild(champion_, 0);
    champion_->runAction(Sequence::create({DelayTime::create(kChampionAtTime), CallFunc::create([this] { sfx2(); }),
                                           FadeIn::create(kChampionFadeSeconds)}));
}

void FinalResultScene::buildLabels(int team) {
    const std::string name = getName(team);
    const int nameSize = nameFontSize(name);
    nameLabel_ = addResultLabel(name, nameSize, {kNameBoxWidth, static_cast<double>(nameSize)}, kNameAt, kLabelZ);
    nameLabel_->setScale(0);
    nameLabel_->runAction(Sequence::create({DelayTime::create(kNameAtTime), CallFunc::create([this] { sfx1(); }),
                                            EaseBackOut::create(ScaleTo::create(kNameGrowSeconds, 1))}));

    scoreLabel_ = addResultLabel(format(kScoreFormat, playerScore_), kLabelFontSize, kLabelBox, kScoreFrom, kLabelZ);
    coinsLabel_ = addResultLabel(format(kCoinsFormat, matchCoins_), kLabelFontSize, kLabelBox, kCoinsFrom, kLabelZ);
    for (auto [label, to] : {std::pair{scoreLabel_, kScoreTo}, std::pair{coinsLabel_, kCoinsTo}}) {
        // At most 140 wide, a text around x = 80 stays within 10 to 150 and one around x = 240
        // within 170 to 310, which leaves 20 between them.
        label->shrinkToWidth(kLabelRoom);
        label->runAction(Sequence::create({DelayTime::create(kLabelsAtTime), CallFunc::create([this] { sfx1(); }),
                                           EaseBackOut::create(MoveTo::create(kSlideSeconds, to))}));
    }

    // "tap to exit" is outlined in black, not in the scene's cyan.
    tapLabel_ = Label::create(kTapText, kLabelFont, kTapFontSize, kTapBox, TextAlignment::Center);
    tapLabel_->setColor(kTapColor);
    tapLabel_->setPosition(kTapFrom);
    addChild(tapLabel_, kLabelZ);
    // The outline takes the label's own font size, box and alignment; a change to one of them has
    // to be made in both calls so that outline and text keep matching.
    addOutline(tapLabel_, kTapFontSize, kTapBox, TextAlignment::Center, stroke::kBlack);
    tapLabel_->runAction(Sequence::create({DelayTime::create(kTapAtTime), CallFunc::create([this] {
                                               sfx1();
                                               sfx2();
                                           }),
                                           EaseBackOut::create(MoveTo::create(kSlideSeconds, kTapTo))}));
}

void FinalResultScene::buildSparkle() {
    sparkle_ = Sprite::createWithSpriteFrameName(format(assets::kTrophySparkle, 1));
    sparkle_->setPosition(kSparkleAt);
    sparkle_->setOpacity(0);
    addChild(sparkle_, 3);

    FrameCache& frames = Director::get().frameCache();
    std::vector<Ref*> cycle;
    for (int n = 1; n <= kSparkleFrames; ++n) {
        // A frame the cache does not have is left out of the loop; if none is found, no loop
        // starts and only the fade below runs.
        if (SpriteFrame* frame = frames.spriteFrameByName(format(assets::kTrophySparkle, n))) cycle.push_back(frame);
    }
    if (!cycle.empty()) {
        // The frame loop is a separate action because it has no end, and a sequence would not get
        // past it. With 3 frames of 0.15 a round lasts 0.45 seconds, and it already runs while the
        // sprite is transparent.
        sparkle_->runAction(RepeatForever::create(Animate::create(Animation::create(cycle, kSparkleFrameSeconds))));
    }
    sparkle_->runAction(Sequence::create({DelayTime::create(kSparkleAtTime), FadeIn::create(kSparkleFadeSeconds)}));
}

// Claiming the touch is what makes its end arrive at onTouchEnded, which leaves the screen;
// returning false would leave the tap without effect.
bool FinalResultScene::onTouchBegan(const Touch&) { return true; }

void FinalResultScene::onTouchEnded(const Touch&) { exit(); }

void FinalResultScene::exit() { navigate(kToMenu, 0); }

void FinalResultScene::next() {
    // The coins were added to the balance on entry, so the stored count is emptied before the next
    // scene. The label is not affected: it was made from matchCoins_, a copy.
    stored::write(store(), keys::kGameTovikcoins, 0);
    store().flush();
    Director::get().replaceScene(scenes::make(scenes::kLoadingScene));
}

void FinalResultScene::releaseKeptNodes() {
    // The layer owns these nodes as children, so the pointers are only cleared, not deleted, and
    // the accessors return null instead of a released node. A new node member needs a line here.
    AfterMatchLayer::releaseKeptNodes();
    background_ = nullptr;
    title_ = nullptr;
    trophy_ = nullptr;
    footer_ = nullptr;
    champion_ = nullptr;
    sparkle_ = nullptr;
    nameLabel_ = nullptr;
    scoreLabel_ = nullptr;
    coinsLabel_ = nullptr;
    tapLabel_ = nullptr;
}

}  // namespace lantag
