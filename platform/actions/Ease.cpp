/*
 * Computes easing curves and runs an inner action along them. On each update, linear progress goes
 * through the virtual ease and the result is passed to the inner action's update. The create
 * functions build an action whose base constructor retains the inner one, and the destructor
 * releases it. clone and reverse first clone or reverse the inner action, then wrap the result in
 * a new easing.
 */
#include "platform/actions/Ease.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace platform {

namespace easing {
namespace {
constexpr double kBackOvershoot = 1.70158;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Written as a negated comparison so that NaN is refused too; the second test refuses infinity.
void checkPeriod(double period) {
    if (!(period > 0) || !std::isfinite(period)) {
        throw std::invalid_argument("elastic easing: the period must be positive");
    }
}
}  // namespace

double backIn(double t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

// Equals 1 - backIn(1 - t); shifting t to [-1, 0] lets the same cubic be used from the other end.
double backOut(double t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

// Four parabolas of equal steepness, each centred on its own low point and lifted so that
// neighbours meet at 1. For t = 0.5 the second applies: t becomes about -0.0455, and 0.015625 +
// 0.75 gives 0.765625.
double bounceOut(double t) {
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

double elasticIn(double t, double period) {
    checkPeriod(period);
    // The formula leaves a remainder of up to 2^-10 at t = 0, so the ends are returned directly.
    if (t == 0 || t == 1) return t;
    // A quarter period puts the sine at -1 when t reaches 1, which makes the curve arrive at
    // exactly full progress. With period 0.3, t = 0.5 gives -(1/32) * 0.5 = -0.015625.
    const double shift = period / 4;
    t -= 1;
    return -std::pow(2.0, 10 * t) * std::sin((t - shift) * kTwoPi / period);
}

double elasticOut(double t, double period) {
    checkPeriod(period);
    if (t == 0 || t == 1) return t;
    const double shift = period / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - shift) * kTwoPi / period) + 1;
}

// Without the special case the curve would start at 2^-10, about 0.001, instead of 0.
double exponentialIn(double t) { return t == 0 ? 0 : std::pow(2.0, 10 * (t - 1)); }

double exponentialOut(double t) { return t == 1 ? 1 : 1 - std::pow(2.0, -10 * t); }

}  // namespace easing

namespace {
template <class T>
T* handOver(T* action) {
    action->autorelease();
    return action;
}

ActionInterval* checkedInner(ActionInterval* inner) {
    if (!inner) throw std::invalid_argument("easing: null action");
    return inner;
}

// The cast relies on the reverse of an interval action being an interval action as well. A null
// result is refused later by checkedInner.
ActionInterval* reversedInner(const EaseAction& ease) {
    return static_cast<ActionInterval*>(ease.inner()->reverse());
}

ActionInterval* clonedInner(const EaseAction& ease) {
    return static_cast<ActionInterval*>(ease.inner()->clone());
}
}  // namespace

// The null check sits inside the base initialiser because duration() is read there, before the
// constructor body runs. A throw at that point happens before retain, so no reference is left
// over.
EaseAction::EaseAction(ActionInterval* inner)
    : ActionInterval(checkedInner(inner)->duration()), inner_(inner) {
    inner_->retain();
}

EaseAction::~EaseAction() { inner_->release(); }

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    // An inner action without a target is not running, so it gets no stop call.
    if (inner_->target()) inner_->stop();
    ActionInterval::stop();
}

void EaseAction::update(double t) {
    // The ends are exact, whatever rounding the curve has there.
    inner_->update(t >= 1.0 ? 1.0 : (t <= 0.0 ? 0.0 : ease(t)));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return handOver(new EaseBackIn(action)); }
Action* EaseBackIn::clone() const { return create(clonedInner(*this)); }
Action* EaseBackIn::reverse() const { return EaseBackOut::create(reversedInner(*this)); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return handOver(new EaseBackOut(action)); }
Action* EaseBackOut::clone() const { return create(clonedInner(*this)); }
Action* EaseBackOut::reverse() const { return EaseBackIn::create(reversedInner(*this)); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return handOver(new EaseBounceOut(action));
}
Action* EaseBounceOut::clone() const { return create(clonedInner(*this)); }

EaseElasticIn::EaseElasticIn(ActionInterval* action, double period) : EaseAction(action), period_(period) {}
EaseElasticIn* EaseElasticIn::create(ActionInterval* action, double period) {
    // Called only for its exception, ahead of new, so a bad period shows at creation and not in
    // the middle of a running action.
    easing::elasticIn(0.5, period);  // rejects a period that is not positive
    return handOver(new EaseElasticIn(action, period));
}
Action* EaseElasticIn::clone() const { return create(clonedInner(*this), period_); }

EaseElasticOut::EaseElasticOut(ActionInterval* action, double period) : EaseAction(action), period_(period) {}
EaseElasticOut* EaseElasticOut::create(ActionInterval* action, double period) {
    easing::elasticOut(0.5, period);
    return handOver(new EaseElasticOut(action, period));
}
Action* EaseElasticOut::clone() const { return create(clonedInner(*this), period_); }

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return handOver(new EaseExponentialIn(action));
}
Action* EaseExponentialIn::clone() const { return create(clonedInner(*this)); }
Action* EaseExponentialIn::reverse() const { return EaseExponentialOut::create(reversedInner(*this)); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return handOver(new EaseExponentialOut(action));
}
Action* EaseExponentialOut::clone() const { return create(clonedInner(*this)); }
Action* EaseExponentialOut::reverse() const { return EaseExponentialIn::create(reversedInner(*this)); }

}  // namespace platform
