#pragma once
// Actions change a node's properties over time. The action manager steps them once a frame:
// an action's first step advances it by nothing, each later step by the frame interval.
// Durations are in seconds; a duration counts as reached within a microsecond.

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {

class Node;

class Action : public Ref {
public:
    /// Binds the action to its node and resets its progress.
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is stopped.
    virtual void stop();
    virtual bool isDone() const = 0;
    /// Advances by dt seconds.
    virtual void step(double dt) = 0;
    /// A fresh copy, not bound to any node.
    virtual Action* clone() const = 0;
    /// The reverse action (autoreleased). Throws std::logic_error for actions without one.
    virtual Action* reverse() const;

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Action() = default;
    Node* target_ = nullptr;  // not retained: the action manager keeps the node alive
    int tag_ = -1;

private:
    friend class ActionManager;  // binds the target when the action is run
};

/// An action with a duration (instant actions have 0).
class FiniteTimeAction : public Action {
public:
    double duration() const { return duration_; }

protected:
    /// Throws std::invalid_argument for a negative or non-finite duration.
    explicit FiniteTimeAction(double duration);
    double duration_ = 0;
};

/// An action spread over time: `update(t)` with t running from 0 to 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(double dt) override;
    /// Sets the target's property for progress t in [0, 1].
    virtual void update(double t) = 0;
    double elapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0;
    bool firstStep_ = true;
};

/// An action that does its work at once, at its first step.
class ActionInstant : public ActionInterval {
protected:
    ActionInstant() : ActionInterval(0) {}
};

// --- Property actions (each sets its property from its own start) ----------------------

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(double duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Action* clone() const override;

protected:
    MoveTo(double duration, Vec2 to) : ActionInterval(duration), to_(to) {}
    Vec2 to_, from_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(double duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 delta_, from_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double duration, double scale) { return create(duration, scale, scale); }
    static ScaleTo* create(double duration, double sx, double sy);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Action* clone() const override;

protected:
    ScaleTo(double duration, double sx, double sy) : ActionInterval(duration), toX_(sx), toY_(sy) {}
    double toX_, toY_, fromX_ = 1, fromY_ = 1;
};

/// Rotates to an angle in degrees, the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(double duration, double degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Action* clone() const override;

protected:
    RotateTo(double duration, double degrees) : ActionInterval(duration), to_(degrees) {}
    double to_, from_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(double duration, double degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    RotateBy(double duration, double degrees) : ActionInterval(duration), delta_(degrees) {}
    double delta_, from_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Action* clone() const override;

protected:
    FadeTo(double duration, uint8_t to) : ActionInterval(duration), to_(to) {}
    uint8_t to_;
    uint8_t from_ = 255;
};

/// Opacity from 0 to 255, whatever it was.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(double duration);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

/// Opacity from 255 to 0, whatever it was.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(double duration);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double duration);
    void update(double) override {}
    Action* clone() const override;
    Action* reverse() const override;

protected:
    explicit DelayTime(double duration) : ActionInterval(duration) {}
};

// --- Composition -----------------------------------------------------------------------

/// Runs its actions one after another; time left over when one ends goes on to the next.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;
    ~Sequence() override;

protected:
    Sequence(const std::vector<FiniteTimeAction*>& actions, double duration);
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<double> starts_;              // when each action begins, in seconds
    int current_ = -1;
    bool currentStarted_ = false;
};

/// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;
    ~Spawn() override;

protected:
    Spawn(const std::vector<FiniteTimeAction*>& actions, double duration);
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<bool> finished_;
};

/// Repeats an action without end, carrying the time over from one cycle to the next.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(double dt) override;
    Action* clone() const override;
    Action* reverse() const override;
    ~RepeatForever() override;

protected:
    explicit RepeatForever(ActionInterval* inner);
    ActionInterval* inner_;  // retained
    bool firstStep_ = true;
    double cycleElapsed_ = 0;  // time run in the current cycle
};

// --- Instant actions ------------------------------------------------------------------------

/// A one-shot call, run at its first step.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool called_ = false;
};

/// A one-shot call that passes the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
    bool called_ = false;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    explicit FlipX(bool flipped) : flipped_(flipped) {}
    bool flipped_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;
};

// --- Frame animation ---------------------------------------------------------------------

/// A list of frames (opaque handles, retained) shown one after another, `delayPerFrame`
/// seconds each.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<Ref*>& frames, double delayPerFrame);
    const std::vector<RefPtr<Ref>>& frames() const { return frames_; }
    double delayPerFrame() const { return delay_; }
    double duration() const { return delay_ * static_cast<double>(frames_.size()); }
    bool init() { return true; }

protected:
    Animation(const std::vector<Ref*>& frames, double delayPerFrame);
    std::vector<RefPtr<Ref>> frames_;
    double delay_;
    template <class T, class... A> friend T* make(A&&...);
};

/// Plays an animation on a node through `Node::setDisplayFrame`. Played once, it leaves the
/// last frame shown. Its reverse plays the frames backwards.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    Action* clone() const override;
    Action* reverse() const override;
    Animation* animation() const { return animation_.get(); }

protected:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    int shown_ = -1;
};

}  // namespace platform
