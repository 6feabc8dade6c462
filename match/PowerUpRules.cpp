/*
 * Keeps the list of power-ups on the court. `appear` hands out an id, and `age`, `pickUp` and
 * `remove` take entries off again. An id outlives changes to the list, while a pointer from `find`
 * holds only until the next one.
 */
#include "match/PowerUpRules.h"

#include <algorithm>

namespace lantag::powerups {

namespace {

template <class List>
auto entryOf(List& lying, int id) {
    return std::find_if(lying.begin(), lying.end(), [id](const OnCourt& p) { return p.id == id; });
}

}  // namespace

bool reachedBy(platform::Vec2 at, const PerMember<platform::Rect>& strips) {
    // A power-up at (100, 100) is reached by a strip that meets 85..115 on both axes.
    const platform::Rect square = pickUpSquare(at);
    return std::any_of(strips.begin(), strips.end(), [&](const platform::Rect& s) { return square.intersects(s); });
}

int CourtPowerUps::appear(int kind, int tile, platform::Vec2 place) {
    OnCourt p;
    // `clear` leaves `lastId` alone, so an old id cannot name a newer power-up.
    p.id = ++lastId;
    p.kind = kind;
    p.tile = tile;
    p.place = place;
    p.life = motion::Motion::sequence({motion::Leg::wait(kLifeSeconds), motion::Leg::call(0)});
    lying.push_back(std::move(p));
    return lastId;
}

bool CourtPowerUps::age(int id, double dt) {
    const auto at = entryOf(lying, id);
    if (at == lying.end()) return false;
    bool runOut = false;
    platform::Vec2 still = at->place;  // a power-up does not move
    at->life.step(still, dt, [&runOut](int) { runOut = true; }, [] { return true; });
    // Erased only after the step, since the movement being stepped lives inside the entry.
    if (runOut) lying.erase(at);
    return runOut;
}

std::vector<OnCourt> CourtPowerUps::pickUp(const PerMember<platform::Rect>& strips) {
    std::vector<OnCourt> picked;
    for (OnCourt& p : lying) {
        if (!reachedBy(p.place, strips)) continue;
        // Set before the copy, so the returned entries carry the mark too.
        p.picked = true;
        picked.push_back(p);
    }
    lying.erase(std::remove_if(lying.begin(), lying.end(), [](const OnCourt& p) { return p.picked; }), lying.end());
    return picked;
}

void CourtPowerUps::remove(int id) {
    const auto at = entryOf(lying, id);
    if (at != lying.end()) lying.erase(at);
}

const OnCourt* CourtPowerUps::find(int id) const {
    const auto at = entryOf(lying, id);
    return at == lying.end() ? nullptr : &*at;
}

}  // namespace lantag::powerups
