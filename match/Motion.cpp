/*
 * Turns frame times into a member's position. `Member::step` hands its place to `Motion::step`,
 * which advances the movement's own clock, expresses it as a fraction of the whole length and lets
 * the legs write the place: a single walk directly, the other forms through `updateLegs`. Cues are
 * heard in the middle of this and may replace the very movement being stepped, so `stillMine` is
 * asked after each leg before any more state is touched.
 */
#include "match/Motion.h"

#include <algorithm>

#include "platform/core/Timing.h"

namespace lantag::motion {

using platform::kTimeTolerance;

namespace {

double lerp(double from, double to, double t) { return from + (to - from) * t; }

}  // namespace

// Legs of 0.5, 0 and 2 seconds get the starts 0, 0.5 and 0.5, and a duration of 2.5.
Motion::Motion(Form form, std::vector<Leg> legs) : form_(form), legs_(std::move(legs)) {
    double start = 0;
    for (const Leg& leg : legs_) {
        starts_.push_back(start);
        start += leg.seconds;
    }
    duration_ = total();
}

Motion Motion::walk(Vec2 at, double seconds) { return Motion(Form::Single, {Leg::to(seconds, at)}); }

Motion Motion::sequence(std::vector<Leg> legs) { return Motion(Form::Sequence, std::move(legs)); }

Motion Motion::forever(std::vector<Leg> legs) { return Motion(Form::Forever, std::move(legs)); }

double Motion::total() const {
    double sum = 0;
    for (const Leg& leg : legs_) sum += leg.seconds;
    return sum;
}

bool Motion::done() const {
    switch (form_) {
    case Form::Still: return true;
    case Form::Forever: return false;
    // Without the `firstStep_` test a movement of no length would count as done before its first
    // step had run.
    default: return !firstStep_ && elapsed_ >= duration_ - kTimeTolerance;
    }
}

Vec2 Motion::target(Vec2 standing) const {
    Vec2 at = standing;
    for (const Leg& leg : legs_)
        if (leg.kind == Leg::Kind::To) at = leg.v;
    return at;
}

void Motion::startLeg(Vec2 place) {
    legFrom_ = place;
    called_ = false;
}

void Motion::updateLeg(std::size_t leg, Vec2& place, double t, const std::function<void(int)>& onCue) {
    const Leg& l = legs_[leg];
    switch (l.kind) {
    case Leg::Kind::To:
        // At the end the target is taken as it is, so rounding in `lerp` cannot leave the member
        // slightly off.
        place = t == 1.0 ? l.v : Vec2{lerp(legFrom_.x, l.v.x, t), lerp(legFrom_.y, l.v.y, t)};
        break;
    case Leg::Kind::By: place = legFrom_ + l.v * t; break;
    case Leg::Kind::Wait: break;
    case Leg::Kind::Cue:
        // Heard once, at the first update that reaches it.
        if (called_) break;
        // Marked before the call: afterwards this object may already hold another movement.
        called_ = true;
        if (onCue) onCue(l.cue);
        break;
    }
}

void Motion::startLegs() {
    current_ = 0;
    currentStarted_ = false;
}

bool Motion::updateLegs(Vec2& place, double t, const std::function<void(int)>& onCue,
                        const std::function<bool()>& stillMine) {
    // Time since the legs began; each leg ends where its span ends, and whatever is left of
    // the frame goes on to the next one.
    const double now = t * duration_;
    while (current_ < legs_.size()) {
        if (!currentStarted_) {
            startLeg(place);
            currentStarted_ = true;
        }
        const Leg& leg = legs_[current_];
        const double local = now - starts_[current_];
        // With legs of 1 and 2 seconds, `now` 1.5 finishes the first and puts the second at local
        // 0.5, a quarter of its way. A leg without length finishes at once, so it never reaches
        // the division below.
        const bool finished = t >= 1.0 || local >= leg.seconds - kTimeTolerance;
        if (!finished) {
            updateLeg(current_, place, std::clamp(local / leg.seconds, 0.0, 1.0), onCue);
            return stillMine();
        }
        updateLeg(current_, place, 1.0, onCue);
        if (!stillMine()) return false;  // the cue gave the member another movement
        ++current_;
        currentStarted_ = false;
    }
    return true;
}

void Motion::step(Vec2& place, double dt, const std::function<void(int)>& onCue,
                  const std::function<bool()>& stillMine) {
    if (form_ == Form::Still) return;
    if (form_ == Form::Forever) {
        if (firstStep_) {
            firstStep_ = false;
            cycleElapsed_ = 0;
            startLegs();
        } else {
            // A frame longer than a round plays several: 2.3 seconds into rounds of 1 second runs
            // two whole rounds, then draws the third at 0.3.
            cycleElapsed_ += dt;
        }
        // Each round ends exactly one length after it began, so the rounds do not drift.
        while (cycleElapsed_ >= duration_ - kTimeTolerance) {
            if (!updateLegs(place, 1.0, onCue, stillMine)) return;
            startLegs();
            if (duration_ <= kTimeTolerance) return;  // an instant round runs once a frame
            cycleElapsed_ -= duration_;
        }
        updateLegs(place, std::max(0.0, cycleElapsed_) / duration_, onCue, stillMine);
        return;
    }
    if (firstStep_) {
        firstStep_ = false;  // the first frame only starts the movement
        elapsed_ = 0;
        startLegs();
        if (form_ == Form::Single) startLeg(place);
    } else {
        elapsed_ += dt;
    }
    // Testing for the end first also keeps a duration of zero out of the division.
    const bool reached = elapsed_ >= duration_ - kTimeTolerance;
    const double t = reached ? 1.0 : std::max(0.0, elapsed_ / duration_);
    if (form_ == Form::Single)
        updateLeg(0, place, t, onCue);
    else
        updateLegs(place, t, onCue, stillMine);
}

void Member::step(double dt, const std::function<void(int)>& onCue) {
    // Copied before the step, because a cue that calls `start` raises `serial` and the two then
    // differ.
    const unsigned mine = serial;
    motion.step(place, dt, onCue, [this, mine] { return serial == mine; });
}

}  // namespace lantag::motion
