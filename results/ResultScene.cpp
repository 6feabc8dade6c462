/*
 * Shows how a match ended and offers the ways on. buildScene reads the scores and the match
 * number, and the outcome derived from them picks the banner, the music, the win or loss tally and
 * the upper button. Next team, rematch and quit pass through leave, after which outro and go
 * branch on destination(). The paid continue differs: continueplay only places an offer with the
 * host, and its confirmation runs replayMatch. The offer's callback holds this scene, so it has to
 * be withdrawn before the scene is gone.
 */
#include "results/ResultScene.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"

namespace lantag {

using namespace platform;

namespace {

constexpr const char* kAtlas = assets::kResultAtlas;
using assets::kMenuAtlas;
constexpr const char* kBackground = assets::kResultBackground;
constexpr Vec2 kCentre{160, 240};

/// What each outcome shows and which button it offers.
struct OutcomeLook {
    const char* banner;
    const char* button;
    const char* buttonSelected;
};
constexpr OutcomeLook kDrawLook{assets::kDrawBanner, ResultScene::kRematchButton, assets::kRematchButtonLit};
constexpr OutcomeLook kWinLook{ResultScene::kWonBanner, ResultScene::kNextTeamButton, assets::kNextTeamButtonLit};
constexpr OutcomeLook kLossLook{ResultScene::kLostBanner, ResultScene::kContinueButton, assets::kContinueButtonLit};
const OutcomeLook& lookOf(ResultScene::Outcome outcome) {
    switch (outcome) {
        case ResultScene::Outcome::Win: return kWinLook;
        case ResultScene::Outcome::Loss: return kLossLook;
        case ResultScene::Outcome::Draw: break;
    }
    return kDrawLook;
}

/// How long each jingle plays before the menu music.
constexpr double kWinJingleSeconds = 3.2;
constexpr double kLoseJingleSeconds = 3.8;

constexpr double kElasticPeriod = 0.3;
constexpr double kGrowSeconds = 1.5;
constexpr Vec2 kRingAt{160, 160};
constexpr double kRingGrowDelay = 0.5;
constexpr double kRingHalfTurnSeconds = 1.5;

constexpr int kLabelFontSize = 25;
constexpr Size kLabelBox{320, 30};
constexpr Vec2 kScoreFrom{-320, 255};
constexpr Vec2 kScoreTo{160, 255};
constexpr Vec2 kCoinsFrom{640, 215};
constexpr Vec2 kCoinsTo{160, 215};
constexpr double kLabelsDelay = 1.5;
constexpr double kSlideSeconds = 0.5;

constexpr double kButtonScale = 0.9;
constexpr double kButtonGap = 15;
constexpr Vec2 kMenuFrom{160, -200};
constexpr Vec2 kMenuTo{160, 130};
constexpr double kMenuDelay = 1;


constexpr double kRematchCrossFade = 0.3;
constexpr double kContinueFadeSeconds = 0.5;

}  // namespace

ResultScene::ResultScene() : SceneFactory(cues::kResult) {}

ResultScene::Outcome ResultScene::outcomeOf(int playerScore, int computerScore) {
    if (playerScore == computerScore) return Outcome::Draw;
    return computerScore < playerScore ? Outcome::Win : Outcome::Loss;
}

// Here current is the opponent just played, not the player's own team: nextteam passes the stored
// computer selection first.
int ResultScene::getTeam2(int current, int player) { return teams::nextOpponent(current, player); }

void ResultScene::prefetchPictures() {
    Director::get().frameCache().prefetchSpriteFramesWithFile(kAtlas);
    Director::get().textureCache().prefetch(kBackground);
}

void ResultScene::buildScene() {
    // Only the buttons take input; the back key does nothing here.
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    FrameCache& frames = Director::get().frameCache();
    frames.removeSpriteFramesFromFile(kMenuAtlas);
    frames.addSpriteFramesWithFile(kAtlas);
    // The ways on: through the loading scene, or straight to the versus intro again.
    scenes::readAhead(scenes::kLoadingScene);
    scenes::readAhead(scenes::kVersusScene);
    hostbridge::displayAds();

    computerScore_ = stored::read(store(), keys::kComputerScore);
    // A stored match number outside the tournament counts as its nearest match, so that the
    // price is one the tournament has and the next match number stays in range.
    matchNumber_ = std::clamp(stored::read(store(), keys::kGamePlayed), 1, teams::kTournamentMatches);
    // The price grows with the match: the third costs three times kContinuePricePerMatch. A stored
    // 0 counts as match 1, so it does not bring the price down to zero.
    continuePrice_ = kContinuePricePerMatch * matchNumber_;
    creditMatchCoins();
    // Needs both scores: computerScore_ is read above and playerScore_ by creditMatchCoins, so
    // this cannot move ahead of either.
    outcome_ = outcomeOf(playerScore_, computerScore_);

    background_ = Sprite::create(kBackground);
    background_->setPosition(kCentre);
    addChild(background_, 0);
    // Has to come before showOutcome, which starts the new music; the other way round would
    // silence it.
    audio().stopBackgroundMusic();

    showOutcome();
    buildRing();
    buildLabels();
    buildButtons();
    recordHighScore();
}

// Tallies the match on entry, not on leaving, so a win or loss counts whichever button follows, a
// paid continue included. A draw adds to neither count and goes straight to the menu music.
void ResultScene::showOutcome() {
    buildBanner(lookOf(outcome_).banner);
    switch (outcome_) {
        case Outcome::Draw:
            playBGMusic();
            break;
        case Outcome::Win:
            stored::write(store(), keys::kWin, stored::plus(stored::read(store(), keys::kWin), 1));
            store().flush();
            playJingleThenMenuMusic(kWinJingle, kWinJingleSeconds);
            break;
        case Outcome::Loss:
            stored::write(store(), keys::kLose, stored::plus(stored::read(store(), keys::kLose), 1));
            store().flush();
            playJingleThenMenuMusic(kLoseJingle, kLoseJingleSeconds);
            break;
    }
}

void ResultScene::buildBanner(const char* frame) {
    banner_ = Sprite::createWithSpriteFrameName(frame);
    banner_->setPosition(kCentre);
    banner_->setScale(0);
    addChild(banner_, 1);
    banner_->runAction(Sequence::create({CallFunc::create([this] { sfx1(); }),
                                         EaseElasticOut::create(ScaleTo::create(kGrowSeconds, 1), kElasticPeriod)}));
}

void ResultScene::buildRing() {
    ring_ = Sprite::createWithSpriteFrameName(assets::kResultRing);
    ring_->setPosition(kRingAt);
    ring_->setScale(0);
    addChild(ring_, 0);
    // Spinning and growing run side by side, since the spin has no end and nothing in a sequence
    // could follow it. A half turn in 1.5 seconds makes a full one in 3.
    ring_->runAction(RepeatForever::create(RotateBy::create(kRingHalfTurnSeconds, 180)));
    ring_->runAction(Sequence::create({DelayTime::create(kRingGrowDelay), CallFunc::create([this] { sfx1(); }),
                                       EaseElasticOut::create(ScaleTo::create(kGrowSeconds, 1), kElasticPeriod)}));
}

void ResultScene::buildLabels() {
    scoreLabel_ = addResultLabel(format(kScoreFormat, playerScore_), kLabelFontSize, kLabelBox, kScoreFrom, 1);
    coinsLabel_ = addResultLabel(format(kCoinsFormat, matchCoins_), kLabelFontSize, kLabelBox, kCoinsFrom, 1);
    for (auto [label, to] : {std::pair{scoreLabel_, kScoreTo}, std::pair{coinsLabel_, kCoinsTo}}) {
        label->runAction(Sequence::create({DelayTime::create(kLabelsDelay), CallFunc::create([this] { sfx2(); }),
                                           EaseBackOut::create(MoveTo::create(kSlideSeconds, to))}));
    }
}

// A draw or a loss offers its action whatever the match number. After a win the upper bound
// decides, as buildScene has clamped matchNumber_ to 1 or more; winning the last match leaves just
// the quit button.
bool ResultScene::offersAction() const {
    // The last match of a tournament has no next opponent to go on to.
    return outcome_ != Outcome::Win || (matchNumber_ >= 1 && matchNumber_ < teams::kTournamentMatches);
}

void ResultScene::buildButtons() {
    std::vector<MenuItemSprite*> items;
    if (offersAction()) {
        const OutcomeLook& look = lookOf(outcome_);
        actionItem_ = MenuItemSprite::create(look.button, look.buttonSelected, [this](MenuItemSprite*) {
            // Has to agree with lookOf, which chose the button's picture from the same outcome:
            // rematch runs restart, next team nextteam, continue continueplay.
            switch (outcome_) {
                case Outcome::Draw: restart(); break;
                case Outcome::Win: nextteam(); break;
                case Outcome::Loss: continueplay(); break;
            }
        });
        items.push_back(actionItem_);
    }
    quitItem_ = MenuItemSprite::create(kQuitButton, assets::kQuitButtonLit, [this](MenuItemSprite*) { exit(); });
    items.push_back(quitItem_);
    for (MenuItemSprite* item : items) item->setScale(kButtonScale);

    menu_ = Menu::create(items);
    menu_->alignItemsVerticallyWithPadding(kButtonGap);
    menu_->setPosition(kMenuFrom);
    addChild(menu_, 1);
    menu_->runAction(Sequence::create({DelayTime::create(kMenuDelay), CallFunc::create([this] { sfx2(); }),
                                       EaseBackOut::create(MoveTo::create(kSlideSeconds, kMenuTo))}));
}

// The gate for the three unpaid ways out. On false the callers return at once, so a tap that
// navigate refuses writes nothing to the store and cannot advance the match a second time.
bool ResultScene::leave(int destination) {
    if (!navigate(destination, 0)) return false;
    // A confirmation that arrives from now on must find no offer to pay for.
    hostbridge::withdrawContinue(this);
    return true;
}

void ResultScene::nextteam() {
    if (!leave(kToNextTeam)) return;
    const int player = stored::read(store(), keys::kPlayerSelect);
    const int opponent = stored::read(store(), keys::kComputerSelect);
    stored::write(store(), keys::kGameTovikcoins, 0);
    // Counts on from the clamped matchNumber_, not the stored value. The button exists only below
    // kTournamentMatches, so the result is at most that number: after match 2 it writes 3.
    stored::write(store(), keys::kGamePlayed, matchNumber_ + 1);
    stored::write(store(), keys::kFromGame, false);
    stored::write(store(), keys::kComputerSelect, getTeam2(opponent, player));
    store().flush();
    hostbridge::hideAds();
    hostbridge::playVideoAd();
}

// The match number and the opponent stay as stored, so the same match is set up again. Only the
// match's coins are emptied, having been credited on entry.
void ResultScene::restart() {
    if (!leave(kToRematch)) return;
    stored::write(store(), keys::kGameTovikcoins, 0);
    store().flush();
    hostbridge::hideAds();
    hostbridge::playVideoAd();
}

// Does not leave the scene: it places the offer and returns, and the screen stays until the host
// confirms. A balance equal to the price is enough.
void ResultScene::continueplay() {
    if (isLeaving()) return;
    playEffect(kButtonSound);
    // Nothing is offered that the balance cannot pay for.
    if (stored::read(store(), keys::kTovikCoins) < continuePrice_) {
        showNotEnoughCoins();
        return;
    }
    // The amount is stored and the callback registered before the box opens, so both are in place
    // when the player answers. The balance is only read here, not reduced.
    stored::write(store(), keys::kTovikAmount, continuePrice_);
    store().flush();
    hostbridge::offerContinue(this, [this] { replayMatch(); });
    hostbridge::showMessageBox(format(kContinueText, continuePrice_), kContinueTitle);
}

// Runs as the confirmed offer's callback. It calls startLeaving directly, not leave, so on this
// way the offer is withdrawn in releaseKeptNodes.
void ResultScene::replayMatch() {
    // Paid for already (the offer closes as soon as the scene starts leaving another way).
    startLeaving(kToContinue, 0);
}

void ResultScene::exit() {
    if (!leave(kToMenu)) return;
    hostbridge::hideAds();
    hostbridge::playVideoAd();
}

// Only the way to the menu fades the cover in, which ends in runGo as well. The others go on at
// once, and rematch and continue bring transitions of their own in go.
void ResultScene::outro() {
    if (destination() == kToMenu) {
        fadeInCover();
    } else {
        runGo();
    }
}

void ResultScene::go() {
    Director& director = Director::get();
    switch (destination()) {
        case kToNextTeam: director.replaceScene(scenes::make(scenes::kLoadingScene)); break;
        case kToRematch: director.replaceScene(scenes::make(scenes::kVersusScene), Transition::crossFade(kRematchCrossFade)); break;
        case kToContinue:
            director.replaceScene(scenes::make(scenes::kVersusScene),
                                  Transition::fadeThrough(kContinueFadeSeconds, Color3B::white()));
            break;
        case kToMenu: next(); break;
        // A destination without a case above ends here: the scene has started leaving but is not
        // replaced. A new destination needs its own case.
        default: break;
    }
}

void ResultScene::next() {
    // nextteam stores false under this key and then passes the same loading scene, so the two ways
    // each have to write their own value.
    stored::write(store(), keys::kFromGame, true);
    store().flush();
    hostbridge::hideAds();
    hostbridge::playVideoAd();
    Director::get().replaceScene(scenes::make(scenes::kLoadingScene));
}

// Withdraws the offer also where leave was not used, as after replayMatch. The nodes belong to the
// layer or to menu_, so clearing the pointers only forgets them.
void ResultScene::releaseKeptNodes() {
    AfterMatchLayer::releaseKeptNodes();
    // No confirmation may reach a scene that is gone.
    hostbridge::withdrawContinue(this);
    background_ = nullptr;
    banner_ = nullptr;
    ring_ = nullptr;
    scoreLabel_ = nullptr;
    coinsLabel_ = nullptr;
    menu_ = nullptr;
    actionItem_ = nullptr;
    quitItem_ = nullptr;
}

// Undoes the addSpriteFramesWithFile of buildScene; both have to name the same atlas.
void ResultScene::unloadSceneAtlases() { Director::get().frameCache().removeSpriteFramesFromFile(kAtlas); }

}  // namespace lantag
