#pragma once
// Power-ups: they show up one at a time on the court's tiles, lie there five seconds and
// vanish unless a member of the player's side reaches one first. A power-up is the base
// picture "ps.png" with its kind's icon animated above it; its kind name says what it does.

#include <string>

#include "match/PowerUpRules.h"
#include "platform/nodes/Sprite.h"

namespace lantag {

namespace powerups {

/// Tag of a power-up and of a banner on the scene.
inline constexpr int kTag = 22;
/// Tag of a power-up's icon inside it.
inline constexpr int kIconTag = 1;

}  // namespace powerups

class PowerUp : public platform::Sprite {
public:
    /// A power-up showing `frame` (null: none is made).
    static PowerUp* create(platform::SpriteFrame* frame);
    /// A power-up showing the named frame of the frame cache. A name the cache does not hold
    /// shows the "Assert error" message box, and no power-up is made.
    static PowerUp* createWithSpriteFrameName(const std::string& name);
    std::string kindName() const override { return "PowerUp"; }

    /// "PowerUp1" to "PowerUp7".
    const std::string& powerName() const { return powerName_; }
    void setPowerName(std::string name) { powerName_ = std::move(name); }

protected:
    PowerUp() = default;
    template <class T, class... A>
    friend T* platform::make(A&&...);

private:
    std::string powerName_;
};

/// A new power-up of kind `number` (1..7) with its animated icon; null when its picture is
/// missing.
PowerUp* makePowerUp(int number);

/// The factories of the seven kinds: `PowerUp3::powerup()`.
template <int Number>
struct PowerUpKind {
    static PowerUp* powerup() { return makePowerUp(Number); }
};
using PowerUp1 = PowerUpKind<1>;
using PowerUp2 = PowerUpKind<2>;
using PowerUp3 = PowerUpKind<3>;
using PowerUp4 = PowerUpKind<4>;
using PowerUp5 = PowerUpKind<5>;
using PowerUp6 = PowerUpKind<6>;
using PowerUp7 = PowerUpKind<7>;

}  // namespace lantag
