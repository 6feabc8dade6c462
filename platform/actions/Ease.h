/*
 * Declares the curves and an action class for each of them. EaseAction keeps the inner action and
 * does the forwarding, while a derived class supplies its curve through ease, along with create
 * and clone. The back and exponential pairs also override reverse, each naming its partner.
 * Constructors are protected, so callers outside the hierarchy obtain these actions through
 * create.
 */
#pragma once
// Easing: the curve functions (t in [0, 1]) and the actions that wrap another action's
// progress in them.

#include "platform/actions/Action.h"

namespace platform {

namespace easing {
double backIn(double t);            // overshoot s = 1.70158
// Rises past 1 before settling, for example to about 1.088 at t = 0.5.
double backOut(double t);
// Stays within [0, 1] and touches 1 at each bounce.
double bounceOut(double t);
/// Throws std::invalid_argument for a period that is not positive.
double elasticIn(double t, double period);
// Swings around 1 with shrinking amplitude; the period is checked on each call, as in elasticIn.
double elasticOut(double t, double period);
double exponentialIn(double t);
double exponentialOut(double t);
}  // namespace easing

/// Wraps an interval action and feeds its `update` an eased progress.
class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    // A borrowed pointer: this action's own reference keeps it alive, so retain it to hold it
    // longer.
    ActionInterval* inner() const { return inner_; }
    ~EaseAction() override;

protected:
    explicit EaseAction(ActionInterval* inner);
    // update handles t <= 0 and t >= 1 itself, so a curve need not be exact there. The result may
    // leave [0, 1], and the inner action's update must accept that.
    virtual double ease(double t) const = 0;
    ActionInterval* inner_;  // retained
};

class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(ActionInterval* action);
    Action* clone() const override;
    // Because backOut(t) is 1 - backIn(1 - t), this retraces the eased motion backwards, provided
    // the reversed inner action mirrors the original.
    Action* reverse() const override;  // back-out of the reversed action
protected:
    using EaseAction::EaseAction;
    double ease(double t) const override { return easing::backIn(t); }
};

class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(ActionInterval* action);
    Action* clone() const override;
    Action* reverse() const override;
protected:
    using EaseAction::EaseAction;
    double ease(double t) const override { return easing::backOut(t); }
};

class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(ActionInterval* action);
    Action* clone() const override;
protected:
    using EaseAction::EaseAction;
    double ease(double t) const override { return easing::bounceOut(t); }
};

class EaseElasticIn : public EaseAction {
public:
    /// Throws std::invalid_argument for a period that is not positive.
    static EaseElasticIn* create(ActionInterval* action, double period = 0.3);
    Action* clone() const override;
protected:
    EaseElasticIn(ActionInterval* action, double period);
    double ease(double t) const override { return easing::elasticIn(t, period_); }
    // Checked by create before construction and handed on by clone.
    double period_;
};

class EaseElasticOut : public EaseAction {
public:
    static EaseElasticOut* create(ActionInterval* action, double period = 0.3);
    Action* clone() const override;
protected:
    EaseElasticOut(ActionInterval* action, double period);
    double ease(double t) const override { return easing::elasticOut(t, period_); }
    double period_;
};

class EaseExponentialIn : public EaseAction {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    Action* clone() const override;
    // Pairs with exponential-out for the same mirror reason as the back curves.
    Action* reverse() const override;
protected:
    using EaseAction::EaseAction;
    double ease(double t) const override { return easing::exponentialIn(t); }
};

class EaseExponentialOut : public EaseAction {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    Action* clone() const override;
    Action* reverse() const override;
protected:
    using EaseAction::EaseAction;
    double ease(double t) const override { return easing::exponentialOut(t); }
};

}  // namespace platform
