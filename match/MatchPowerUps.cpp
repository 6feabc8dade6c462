// Power-ups on the court: the spawn cycle, and what a collected one does.

#include <algorithm>

#include "match/Frames.h"
#include "match/MatchScene.h"
#include "match/PowerUp.h"
#include "match/Scoreboard.h"
#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"

namespace lantag {

using namespace platform;

namespace {

constexpr const char* kAppearSound = assets::sounds::kPowerUpAppears;
constexpr const char* kCollectSound = assets::sounds::kPowerUpCollected;

// After each appearance the next step comes 5 s (the power-up's life) and 2 to 6 s later.
constexpr uint32_t kNextSpread = 5;
constexpr double kNextAfter = 2;

// The star burst over a collected power-up.
constexpr double kStarRise = 40;
constexpr int kStarFrames = 5;
constexpr double kStarFrameSeconds = 0.1;
constexpr double kStarFades = 0.8;

// The rising label of a points or coins power-up.
constexpr const char* kLabelFont = assets::kTextFont;
constexpr double kLabelSize = 19;
constexpr Size kLabelBox{100, 19};
constexpr Color3B kLabelColor{0, 254, 254};
constexpr double kLabelRise = 15;
constexpr double kLabelDepthLift = 20;  // drawn over the bodies around it
constexpr Vec2 kLabelFloats{0, 80};
constexpr double kLabelSeconds = 1;

// The banner of a timed power-up slides in at the top left, stays 5 s and slides out.
constexpr const char* kBannerFrame = assets::kPowerUpBanner;
constexpr Vec2 kBannerHidden{-61, 462};
constexpr double kBannerShownX = 13;
constexpr double kBannerSlide = 0.3;
constexpr double kBannerStays = 5;
constexpr double kBannerIconInset = 40;
constexpr double kBannerIconDelay = 0.2;
constexpr double kBannerIconGrows = 0.8;
constexpr double kBannerIconPeriod = 0.3;
struct BannerIcon {
    int kind;  // the first frame of this power-up kind's icon
    double y;
    double scale;
};
constexpr BannerIcon kSpeedIcon{1, 19.5, 0.7};
constexpr BannerIcon kClockIcon{2, 17, 0.9};

// Bonus points go into the score one every 0.02 s.
constexpr double kBonusTick = 0.02;

uint32_t randomNumber() { return Director::get().random().next(); }

// Drops the first entry that holds `node` and tells whether there was one. The entry's reference
// goes with it, so a caller that still needs the node must hold its own.
template <class T>
bool eraseFrom(std::vector<RefPtr<T>>& list, const Node* node) {
    auto at = std::find_if(list.begin(), list.end(), [node](const RefPtr<T>& held) { return held.get() == node; });
    if (at == list.end()) return false;
    list.erase(at);
    return true;
}

}  // namespace

// --- The spawn cycle ------------------------------------------------------------------------

void MatchScene::addPowerUp(Node* /*sender*/) {
    // Nothing once the run is over, even while a home run's end waits for its `getScore`
    // (no power-up behind the end-of-run panel); a timed power-up in effect re-arms the cycle
    // itself.
    if (state_.halfOver || scoreRequested_ || state_.powerUps.active) return;
    Director::get().audio().playEffect(kAppearSound);
    const int kind = drawPowerUpKind();
    const int tile = drawPowerUpTile();
    // Without its picture the power-up is not laid, and the cycle goes on.
    layPowerUp(kind, tile, tiles[static_cast<std::size_t>(tile)]->position());
    if (stopsOwnActions()) stopOwnActions();
    armNextPowerUp();
}

Sprite* MatchScene::layPowerUp(int kind, int tile, Vec2 at) {
    const int id = state_.courtPowerUps.appear(kind, tile, at);
    PowerUp* powerUp = makePowerUp(kind);
    if (!powerUp) {
        state_.courtPowerUps.remove(id);
        return nullptr;
    }
    powerUp->setPosition(at);
    addChild(powerUp, court::depthAt(at.y), powerups::kTag);
    pausables.emplace_back(powerUp->childByTag(powerups::kIconTag));
    powerUpSprites.emplace(id, powerUp);
    stepLife(powerUp, id);
    return powerUp;
}

void MatchScene::removePowerUp(int id) {
    state_.courtPowerUps.remove(id);
    const auto at = powerUpSprites.find(id);
    if (at == powerUpSprites.end()) return;
    const RefPtr<Sprite> sprite = at->second;  // the map may hold its last reference
    powerUpSprites.erase(at);
    removeSprite(sprite.get());
}

// The wait is an action of the scene itself, which is why `stopOwnActions` can cancel it. A draw
// of 13 waits 5 + (13 % 5 + 2) = 10 s before `addPowerUp`, which then arms the step after it.
void MatchScene::armNextPowerUp() {
    runAction(Sequence::create({DelayTime::create(powerups::kLifeSeconds),
                                DelayTime::create(randomNumber() % kNextSpread + kNextAfter),
                                CallFuncN::create([this](Node* sender) { addPowerUp(sender); })}));
}

void MatchScene::removeSprite(Node* node) {
    RefPtr<Node> keep(node);  // the lists may hold its last references
    if (eraseFrom(pausables, node)) state_.powerUps.active = false;
    for (auto at = powerUpSprites.begin(); at != powerUpSprites.end(); ++at) {
        if (at->second.get() != node) continue;
        state_.courtPowerUps.remove(at->first);  // a power-up's picture goes with the power-up
        powerUpSprites.erase(at);
        break;
    }
    node->removeFromParent(true);
}

void MatchScene::speedDown(Node* /*sender*/) { state_.endSpeed(); }

void MatchScene::updatePowerScore(double /*dt*/) {
    if (!state_.addBonusPoint()) {
        unschedule(&MatchScene::updatePowerScore);
        return;
    }
    clockPanel.playerScoreLabel->setString(scoreboard::scoreText(state_.score.player));
}

// --- Collection -----------------------------------------------------------------------------

void MatchScene::collectPowerUps(const PerMember<Rect>& strips) {
    const std::vector<powerups::OnCourt> picked = state_.courtPowerUps.pickUp(strips);
    for (const powerups::OnCourt& p : picked) collectOne(p);
    for (const powerups::OnCourt& p : picked) {
        const auto at = powerUpSprites.find(p.id);
        if (at == powerUpSprites.end()) continue;
        const RefPtr<Sprite> sprite = at->second;
        powerUpSprites.erase(at);
        sprite->stopAllActions();
        sprite->removeFromParent(true);
    }
}

void MatchScene::collectOne(const powerups::OnCourt& powerUp) {
    const Vec2 at = powerUp.place;
    Director::get().audio().playEffect(kCollectSound);

    Sprite* star = Sprite::createWithSpriteFrameName(format(assets::kStarFrame, 1));
    star->setPosition(at.x, at.y + kStarRise);
    addChild(star, court::depthAt(star->position().y));
    auto starFrame = [](int f) { return format(assets::kStarFrame, f); };
    if (Animate* burst = animateFrames(starFrame, 1, kStarFrames, kStarFrameSeconds)) star->runAction(burst);
    star->runAction(Sequence::create(
        {FadeOut::create(kStarFades), CallFuncN::create([this](Node* s) { removeSprite(s); })}));

    const powerups::Kind& kind = state_.collectPowerUp(powerUp.kind);
    switch (kind.effect) {
    case powerups::Effect::Speed:
        showBanner(format(assets::kPowerUpIcon, kSpeedIcon.kind, 1).c_str(), kSpeedIcon.y, kSpeedIcon.scale, [this] { speedDown(this); });
        rearmSpawn();
        break;
    case powerups::Effect::Clock:
        unschedule(&MatchScene::timer);
        showBanner(format(assets::kPowerUpIcon, kClockIcon.kind, 1).c_str(), kClockIcon.y, kClockIcon.scale, [this] { schedTimer(this); });
        rearmSpawn();
        break;
    case powerups::Effect::Points:
        schedule(&MatchScene::updatePowerScore, kBonusTick);
        showPickUpLabel(at, kind.label);
        break;
    case powerups::Effect::Coins:
        showPickUpLabel(at, kind.label);
        break;
    }
}

// Slides the banner in and out and calls `atEnd` once, after 0.3 + 5 + 0.3 = 5.6 s. That call
// comes before `removeSprite`, so the effect is undone before `powerUps.active` is cleared.
void MatchScene::showBanner(const char* icon, double iconY, double iconScale, std::function<void()> atEnd) {
    Sprite* banner = Sprite::createWithSpriteFrameName(kBannerFrame);
    banner->setPosition(kBannerHidden);
    addChild(banner, court::depth::kPanel, powerups::kTag);
    pausables.emplace_back(banner);

    Sprite* badge = Sprite::createWithSpriteFrameName(icon);
    badge->setPosition(banner->contentSize().width - kBannerIconInset, iconY);
    badge->setScale(0);
    banner->addChild(badge);
    badge->runAction(Sequence::create(
        {DelayTime::create(kBannerIconDelay),
         EaseElasticOut::create(ScaleTo::create(kBannerIconGrows, iconScale), kBannerIconPeriod)}));

    banner->runAction(Sequence::create({
        EaseBackOut::create(MoveTo::create(kBannerSlide, {kBannerShownX, kBannerHidden.y})),
        DelayTime::create(kBannerStays),
        EaseBackIn::create(MoveTo::create(kBannerSlide, kBannerHidden)),
        CallFunc::create(std::move(atEnd)),
        CallFuncN::create([this](Node* b) { removeSprite(b); }),
    }));
}

void MatchScene::rearmSpawn() {
    // The pending spawn step goes; the next one comes after the banner's time.
    stopOwnActions();
    // The shortest wait is 5 + 2 = 7 s and the banner is gone after 5.6 s, so `powerUps.active` is
    // clear when `addPowerUp` runs. Were it still set, that call would return without arming
    // another step and the cycle would stop.
    armNextPowerUp();
}

void MatchScene::showPickUpLabel(Vec2 at, const std::string& text) {
    Label* label = Label::create(text, kLabelFont, kLabelSize, kLabelBox, TextAlignment::Center);
    label->setPosition(at.x, at.y + kLabelRise);
    label->setColor(kLabelColor);
    addChild(label, static_cast<int>(court::depthAt(label->position().y) + kLabelDepthLift));
    // The rise and the fade run side by side for the same second; the end of the fade removes the
    // label.
    label->runAction(MoveBy::create(kLabelSeconds, kLabelFloats));
    label->runAction(Sequence::create(
        {FadeOut::create(kLabelSeconds), CallFuncN::create([this](Node* l) { removeSprite(l); })}));
}

}  // namespace lantag
