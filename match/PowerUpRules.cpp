#include "match/PowerUpRules.h"

#include <algorithm>

namespace lantag::powerups {

int kindNumber(const std::string& name) {
    for (int k = 1; k <= kKinds.count; ++k)
        if (name == kKinds[k].name) return k;
    return 0;
}

bool reachedBy(platform::Vec2 at, const PerMember<platform::Rect>& strips) {
    const platform::Rect square = pickUpSquare(at);
    return std::any_of(strips.begin(), strips.end(), [&](const platform::Rect& s) { return square.intersects(s); });
}

}  // namespace lantag::powerups
