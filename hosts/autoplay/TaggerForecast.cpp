#include "hosts/autoplay/TaggerForecast.h"

#include <algorithm>
#include <cmath>

#include "platform/director/Director.h"

namespace lantag::headless {

namespace {

constexpr double kFrame = platform::Director::kFrameInterval;
// A step seen matches a pace when it is this close (units a frame) to what the pace gives.
constexpr double kPaceTolerance = 0.15;
// A forecast one frame ahead still holds when the place seen is this close to it.
constexpr double kFollowTolerance = 0.5;

}  // namespace

double Swing::after(double from, int direction, double t, int* directionThen) const {
    // Unfolded, the swing is a walk round a loop of twice its length: out from the low end
    // to the high one, then back.
    const double length = high() - low();
    if (length <= 0 || speed <= 0) {
        if (directionThen) *directionThen = direction;
        return from;
    }
    const double x = std::clamp(from, low(), high());
    double u = direction > 0 ? x - low() : length + (high() - x);
    u = std::fmod(u + speed * t, 2 * length);
    if (directionThen) *directionThen = u < length ? 1 : -1;
    return u < length ? low() + u : high() - (u - length);
}

void SwingForecast::see(double at, const Swing& swing, double walkSpeed) {
    const bool sameSwing = seen_ && swing.centre == swing_.centre && swing.reach == swing_.reach &&
                           swing.speed == swing_.speed;
    const double step = seen_ ? at - at_ : 0;
    const double before = at_;
    swing_ = swing;
    walkSpeed_ = walkSpeed;
    const bool first = !seen_;
    seen_ = true;
    if (first || !sameSwing) {
        mode_ = Mode::Unknown;
        if (!first) classify(at, step);
        at_ = at;
        return;
    }
    if (mode_ == Mode::Swinging) {
        int direction = direction_;
        const double expected = swing_.after(before, direction_, kFrame, &direction);
        if (std::fabs(expected - at) < kFollowTolerance) {
            at_ = at;
            direction_ = direction;
            return;
        }
    } else if (mode_ == Mode::Walking) {
        const double toGo = swing_.centre - before;
        const double stride = std::min(std::fabs(toGo), walkSpeed_ * kFrame);
        const double expected = before + (toGo < 0 ? -stride : stride);
        if (std::fabs(expected - at) < kFollowTolerance) {
            at_ = at;
            return;
        }
    }
    classify(at, step);
    at_ = at;
}

void SwingForecast::classify(double at, double step) {
    const double pace = std::fabs(step) / kFrame;
    const bool towardCentre = (swing_.centre - at) * step > 0;
    mode_ = Mode::Unknown;
    if (std::fabs(pace - swing_.speed) * kFrame < kPaceTolerance && at >= swing_.low() - 1 && at <= swing_.high() + 1) {
        mode_ = Mode::Swinging;
        direction_ = step > 0 ? 1 : -1;
    } else if (std::fabs(pace - walkSpeed_) * kFrame < kPaceTolerance && towardCentre) {
        mode_ = Mode::Walking;
    } else if (pace == 0 && std::fabs(at - swing_.centre) < kFollowTolerance) {
        mode_ = Mode::Walking;  // arrived: its swing starts next
    }
}

int SwingForecast::placesAfter(double t, double places[2]) const {
    switch (mode_) {
        case Mode::Unknown:
            return 0;
        case Mode::Swinging:
            places[0] = swing_.after(at_, direction_, t);
            return 1;
        case Mode::Walking: {
            const double toGo = swing_.centre - at_;
            const double arrival = std::fabs(toGo) / walkSpeed_;
            if (t <= arrival) {
                places[0] = at_ + (toGo < 0 ? -1 : 1) * walkSpeed_ * t;
                return 1;
            }
            // The swing begins in the frame after the walk's end, to either side.
            const double swinging = std::max(0.0, t - arrival - kFrame);
            places[0] = swing_.after(swing_.centre, 1, swinging);
            places[1] = swing_.after(swing_.centre, -1, swinging);
            return 2;
        }
    }
    return 0;
}

}  // namespace lantag::headless
