#pragma once
// Power-ups as the rules see them: the seven kinds and what each does, which kind each half
// draws, the ones lying on the court, how long one lies there and how near a member must come
// to collect it. Nothing here draws; `PowerUp` (match/PowerUp.h) is the picture on the court.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "match/Motion.h"
#include "match/Numbered.h"
#include "platform/core/Geometry.h"

namespace lantag::powerups {

/// What a power-up does when it is collected.
enum class Effect {
    Speed,   // the player's members walk faster until the banner goes
    Clock,   // the clock stops until the banner goes
    Points,  // bonus points, counted into the player's score
    Coins,   // coins for the match
};

struct Kind {
    const char* name;        // the kind name, "PowerUp1".."PowerUp7"; its icon's frames are
                             // assets::kPowerUpIcon of its number, 1 to 8
    Effect effect;
    int amount;              // bonus points or coins
    const char* label;       // the text that rises from a collected points or coins power-up
};

/// The seven kinds, by number.
inline constexpr Numbered<Kind, 7> kKinds{{
    Kind{"PowerUp1", Effect::Speed, 0, ""},
    Kind{"PowerUp2", Effect::Clock, 0, ""},
    Kind{"PowerUp3", Effect::Points, 10, "+10pts"},
    Kind{"PowerUp4", Effect::Points, 20, "+20pts"},
    Kind{"PowerUp5", Effect::Coins, 10, "+10coins"},
    Kind{"PowerUp6", Effect::Coins, 5, "+5coins"},
    Kind{"PowerUp7", Effect::Coins, 2, "+2coins"},
}};

/// The kind each half places for a draw: the runner half draws random & 7 (kind 5 twice as
/// likely as each other), the tagger half random % 5 (speed and coins only, kind 7 twice).
inline constexpr std::array<int, 8> kRunnerHalfKinds{{5, 1, 2, 3, 4, 6, 7, 5}};
inline constexpr std::array<int, 5> kTaggerHalfKinds{{7, 1, 5, 6, 7}};
constexpr int runnerHalfKind(uint32_t draw) { return kRunnerHalfKinds[draw & 7u]; }
constexpr int taggerHalfKind(uint32_t draw) { return kTaggerHalfKinds[draw % kTaggerHalfKinds.size()]; }

/// How long a power-up lies on the court.
inline constexpr double kLifeSeconds = 5;

/// A member collects a power-up when its strip meets (or merely touches) the 30 x 30 square
/// around the power-up's centre.
inline constexpr double kReachSide = 30;
constexpr platform::Rect pickUpSquare(platform::Vec2 at) {
    return {at.x - kReachSide / 2, at.y - kReachSide / 2, kReachSide, kReachSide};
}
/// Whether one of `strips` reaches the power-up lying at `at`.
bool reachedBy(platform::Vec2 at, const PerMember<platform::Rect>& strips);

/// A power-up lying on the court.
struct OnCourt {
    int id = 0;            // names it while it lies there
    int kind = 0;          // 1..7
    int tile = -1;         // the tile it lies on
    platform::Vec2 place;  // where it lies: the tile's centre
    motion::Motion life;   // its time on the court: it waits, then runs out
    bool picked = false;   // a member has collected it
};

/// The power-ups lying on the court, in the order they appeared.
struct CourtPowerUps {
    std::vector<OnCourt> lying;
    int lastId = 0;

    /// A power-up of `kind` appears on `tile` at `place`, for `kLifeSeconds`. Its id.
    int appear(int kind, int tile, platform::Vec2 place);
    /// One frame of power-up `id`'s life: true when its time has just run out, and it is gone.
    bool age(int id, double dt);
    /// The power-ups that one of `strips` reaches: they are picked, and gone from the court.
    std::vector<OnCourt> pickUp(const PerMember<platform::Rect>& strips);
    /// Takes power-up `id` off the court (nothing when it lies there no more).
    void remove(int id);
    const OnCourt* find(int id) const;
    void clear() { lying.clear(); }
};

}  // namespace lantag::powerups
