#pragma once
// Power-ups: they show up one at a time on the court's tiles, lie there five seconds and
// vanish unless a member of the player's side reaches one first. A power-up is the base
// picture "ps.png" with its kind's icon animated above it; its kind name says what it does.

#include <array>
#include <string>

#include "match/Numbered.h"
#include "platform/nodes/Sprite.h"

namespace lantag {

namespace powerups {

/// What a power-up does when it is collected.
enum class Effect {
    Speed,   // the player's members walk faster until the banner goes
    Clock,   // the clock stops until the banner goes
    Points,  // bonus points, counted into the player's score
    Coins,   // coins for the match
};

struct Kind {
    const char* name;        // the kind name, "PowerUp1".."PowerUp7"
    const char* iconFrames;  // "p1_%d.png": the icon's frames 1 to 8
    Effect effect;
    int amount;              // bonus points or coins
    const char* label;       // the text that rises from a collected points or coins power-up
};

/// The seven kinds, by number.
inline constexpr Numbered<Kind, 7> kKinds{{
    Kind{"PowerUp1", "p1_%d.png", Effect::Speed, 0, ""},
    Kind{"PowerUp2", "p2_%d.png", Effect::Clock, 0, ""},
    Kind{"PowerUp3", "p3_%d.png", Effect::Points, 10, "+10pts"},
    Kind{"PowerUp4", "p4_%d.png", Effect::Points, 20, "+20pts"},
    Kind{"PowerUp5", "p5_%d.png", Effect::Coins, 10, "+10coins"},
    Kind{"PowerUp6", "p6_%d.png", Effect::Coins, 5, "+5coins"},
    Kind{"PowerUp7", "p7_%d.png", Effect::Coins, 2, "+2coins"},
}};

/// The kind each half places for a draw: the runner half draws random & 7 (kind 5 twice as
/// likely as each other), the tagger half random % 5 (speed and coins only, kind 7 twice).
inline constexpr std::array<int, 8> kRunnerHalfKinds{{5, 1, 2, 3, 4, 6, 7, 5}};
inline constexpr std::array<int, 5> kTaggerHalfKinds{{7, 1, 5, 6, 7}};

/// The kind number of a kind name (0 for a name that is none of them).
int kindNumber(const std::string& name);

/// How long a power-up lies on the court.
inline constexpr double kLifeSeconds = 5;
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
