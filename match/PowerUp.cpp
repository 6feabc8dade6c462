/*
 * Builds the sprite of a power-up. `makePowerUp` takes the kind's entry, makes the base picture
 * through `createWithSpriteFrameName` and hangs the looping icon on it as a child. A base frame
 * that the cache lacks ends in a message box and a null result, which the caller has to expect.
 */
#include "match/PowerUp.h"

#include "generated/Names.h"
#include "match/Frames.h"
#include "platform/actions/Action.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/host/HostServices.h"
#include "platform/resources/FrameCache.h"

namespace lantag {

using namespace platform;

namespace {

constexpr const char* kBaseFrame = assets::kPowerUpBase;
// The icon stands 20 above the base's centre and runs its eight frames without end.
constexpr double kIconRise = 20;
constexpr int kIconFrameCount = 8;
constexpr double kIconFrameSeconds = 0.15;

// What the failed look-up of a frame tells the player.
constexpr const char* kAssertTitle = "Assert error";
constexpr const char* kAssertUnit = "Classes/PowerUp";
constexpr const char* kAssertFunction = "createWithSpriteFrameName";
constexpr int kAssertLine = 23;

}  // namespace

PowerUp* PowerUp::create(SpriteFrame* frame) {
    if (!frame) return nullptr;
    PowerUp* powerUp = make<PowerUp>();
    if (powerUp) powerUp->setSpriteFrame(frame);
    return powerUp;
}

PowerUp* PowerUp::createWithSpriteFrameName(const std::string& name) {
    FrameCache& cache = Director::get().frameCache();
    if (!cache.hasSpriteFrame(name)) {
        // The text reads "Classes/PowerUp function:createWithSpriteFrameName line:23"; all three
        // parts are constants.
        Director::get().host().showMessageBox(
            format("%s function:%s line:%d", kAssertUnit, kAssertFunction, kAssertLine), kAssertTitle);
        return nullptr;
    }
    return create(cache.spriteFrameByName(name));
}

PowerUp* makePowerUp(int number) {
    // A number outside 1..7 throws `std::out_of_range` here, before any sprite has been made.
    const powerups::Kind& kind = powerups::kKinds[number];
    PowerUp* powerUp = PowerUp::createWithSpriteFrameName(kBaseFrame);
    if (!powerUp) return nullptr;
    powerUp->setPowerName(kind.name);

    Sprite* icon = Sprite::createWithSpriteFrameName(format(assets::kPowerUpIcon, number, 1));
    const Size base = powerUp->contentSize();
    // Counted from the base's corner: a base of 40 x 30 puts the icon at (20, 35).
    icon->setPosition(base.width / 2, base.height / 2 + kIconRise);
    powerUp->addChild(icon, 1, powerups::kIconTag);

    // Eight frames of 0.15 seconds make a turn of 1.2 seconds. Without an animation the icon
    // simply stays on its first frame.
    if (Animate* turn = animateFrames([number](int f) { return format(assets::kPowerUpIcon, number, f); }, 1, kIconFrameCount,
                                      kIconFrameSeconds))
        icon->runAction(RepeatForever::create(turn));
    return powerUp;
}

}  // namespace lantag
