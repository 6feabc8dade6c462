/*
 * Implements the timed and instant actions that nodes run. startWithTarget records the target and
 * its starting values, step turns elapsed time into a fraction t, update writes the property for
 * that t, and stop clears the target. Sequence, Spawn and RepeatForever hold references to their
 * children and drive them through update, not step, so a child must be started before it is
 * updated and stopped after its last update. Where they are defined, clone and reverse build new
 * actions that have not been started.
 */
#include "platform/actions/Action.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Node.h"
#include "platform/core/Timing.h"

namespace platform {
namespace {

// A new action's first reference goes to the autorelease pool. Whoever wants to keep it must
// retain it, as the composites do in their constructors.
template <class T>
T* handOver(T* action) {
    action->autorelease();
    return action;
}

/// The composable form of an action: every finite action we build is an interval.
ActionInterval* asInterval(FiniteTimeAction* action, const char* who) {
    if (!action) throw std::invalid_argument(std::string(who) + ": null action");
    // Checking the type here, when a Sequence or Spawn is built, is what lets their updates use a
    // plain static_cast on each child.
    auto* interval = dynamic_cast<ActionInterval*>(action);
    if (!interval) throw std::invalid_argument(std::string(who) + ": not an interval action");
    return interval;
}

ActionInterval* reversedInterval(const ActionInterval* action) {
    return static_cast<ActionInterval*>(action->reverse());
}

double lerp(double from, double to, double t) { return from + (to - from) * t; }

// Rounds to the nearest step: from 0 to 255 at t = 0.5 gives 127.5 and so 128. The clamp comes
// before the cast, since a double outside the range has no defined uint8_t value.
uint8_t opacityAt(uint8_t from, uint8_t to, double t) {
    const double value = std::round(lerp(from, to, t));
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

// --- Base classes ---------------------------------------------------------------------------

void Action::startWithTarget(Node* target) { target_ = target; }
// The cleared target is also a signal: Sequence, Spawn and RepeatForever compare it after a
// child's update to notice that a callback stopped them.
void Action::stop() { target_ = nullptr; }

Action* Action::reverse() const {
    throw std::logic_error("this action has no reverse");
}

FiniteTimeAction::FiniteTimeAction(double duration) : duration_(duration) {
    // Zero is allowed. NaN has to be refused because an ordered comparison with it is false, so
    // such an action would never count as done.
    if (!std::isfinite(duration) || duration < 0) {
        throw std::invalid_argument("action duration must be finite and not negative");
    }
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstStep_ = true;
}

// Needs at least one step, so that even an action of zero duration gets an update before it counts
// as done.
bool ActionInterval::isDone() const {
    return !firstStep_ && elapsed_ >= duration_ - kTimeTolerance;
}

// The time passed before the first step does not belong to the action, so its dt is ignored. With
// a duration of 0.4 and steps of 0.1 the updates get 0, 0.25, 0.5, 0.75 and 1.
void ActionInterval::step(double dt) {
    if (firstStep_) {
        firstStep_ = false;  // the first step only starts the action
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // Tested before the division: a zero duration is reached at once and never divides. The
    // tolerance absorbs the rounding error of summed steps, and the end is passed as exactly 1.0,
    // which MoveTo, ScaleTo and RotateTo test for to write their goal unchanged.
    const bool reached = elapsed_ >= duration_ - kTimeTolerance;
    update(reached ? 1.0 : std::max(0.0, elapsed_ / duration_));
}

// --- Property actions ------------------------------------------------------------------------

MoveTo* MoveTo::create(double duration, Vec2 to) { return handOver(new MoveTo(duration, to)); }
// The start point is read when the action starts, not when it is created, so a move inside a
// sequence sets out from where the earlier ones left the node.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->position();
}
void MoveTo::update(double t) {
    target_->setPosition(t == 1.0 ? to_ : Vec2{lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)});
}
Action* MoveTo::clone() const { return create(duration_, to_); }

MoveBy* MoveBy::create(double duration, Vec2 delta) { return handOver(new MoveBy(duration, delta)); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->position();
}
// Writes from_ plus a share of the delta, not an increment, so anything else that moves the node
// meanwhile is overwritten.
void MoveBy::update(double t) { target_->setPosition(from_ + delta_ * t); }
Action* MoveBy::clone() const { return create(duration_, delta_); }
Action* MoveBy::reverse() const { return create(duration_, delta_ * -1.0); }

ScaleTo* ScaleTo::create(double duration, double sx, double sy) {
    return handOver(new ScaleTo(duration, sx, sy));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}
void ScaleTo::update(double t) {
    if (t == 1.0) {
        target_->setScale(toX_, toY_);
    } else {
        target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
    }
}
Action* ScaleTo::clone() const { return create(duration_, toX_, toY_); }

RotateTo* RotateTo::create(double duration, double degrees) {
    return handOver(new RotateTo(duration, degrees));
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->rotation();
    // The short way round: the turn lies in [-180, 180].
    delta_ = std::remainder(to_ - from_, 360.0);
}
// From 350 to 10 the delta is remainder(-340, 360) = 20, so the node turns forward past 360
// instead of back through 340 degrees. The end writes 10 itself, not 370.
void RotateTo::update(double t) { target_->setRotation(t == 1.0 ? to_ : from_ + delta_ * t); }
Action* RotateTo::clone() const { return create(duration_, to_); }

RotateBy* RotateBy::create(double duration, double degrees) {
    return handOver(new RotateBy(duration, degrees));
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->rotation();
}
void RotateBy::update(double t) { target_->setRotation(from_ + delta_ * t); }
Action* RotateBy::clone() const { return create(duration_, delta_); }
Action* RotateBy::reverse() const { return create(duration_, -delta_); }

FadeTo* FadeTo::create(double duration, uint8_t opacity) {
    return handOver(new FadeTo(duration, opacity));
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->opacity();
}
void FadeTo::update(double t) { target_->setOpacity(opacityAt(from_, to_, t)); }
Action* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(double duration) { return handOver(new FadeIn(duration)); }
// The base call reads the node's opacity, so 0 has to be written after it. A node at 200 therefore
// drops to 0 before it fades in.
void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    from_ = 0;
}
Action* FadeIn::clone() const { return create(duration_); }
Action* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(double duration) { return handOver(new FadeOut(duration)); }
void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    from_ = 255;
}
Action* FadeOut::clone() const { return create(duration_); }
Action* FadeOut::reverse() const { return FadeIn::create(duration_); }

DelayTime* DelayTime::create(double duration) { return handOver(new DelayTime(duration)); }
Action* DelayTime::clone() const { return create(duration_); }
Action* DelayTime::reverse() const { return create(duration_); }

// --- Sequence ---------------------------------------------------------------------------------

namespace {
// Checks each child as it adds, so a null or non-interval child throws before the constructor
// retains anything.
double totalDuration(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    double total = 0;
    for (FiniteTimeAction* a : actions) total += asInterval(a, who)->duration();
    return total;
}
double longestDuration(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    double longest = 0;
    for (FiniteTimeAction* a : actions) longest = std::max(longest, asInterval(a, who)->duration());
    return longest;
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return handOver(new Sequence(actions, totalDuration(actions, "Sequence")));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions, double duration)
    : ActionInterval(duration), actions_(actions) {
    double start = 0;
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        starts_.push_back(start);
        start += a->duration();
    }
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Only a child that was started is stopped. Moving current_ past the end keeps a later update from
// running anything until startWithTarget sets it back to 0.
void Sequence::stop() {
    if (current_ >= 0 && current_ < static_cast<int>(actions_.size()) && currentStarted_) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    current_ = static_cast<int>(actions_.size());
    ActionInterval::stop();
}

// One call can finish several children: with spans of 0.3 and 0.5, a jump to 0.5 s completes the
// first and gives the second 0.2 / 0.5 = 0.4.
void Sequence::update(double t) {
    // Time since the sequence began; each action ends where its span ends, and whatever is
    // left of the step goes on to the next one.
    const double now = t * duration_;
    const int count = static_cast<int>(actions_.size());
    if (current_ < 0) current_ = 0;
    while (current_ < count) {
        auto* action = static_cast<ActionInterval*>(actions_[current_]);
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double local = now - starts_[current_];
        const double length = action->duration();
        const bool finished = t >= 1.0 || local >= length - kTimeTolerance;
        if (!finished) {
            action->update(std::clamp(local / length, 0.0, 1.0));
            return;
        }
        // Kept for comparison, since the child's last update may run a callback that calls stop on
        // this sequence. Going on would start the next child on a null target.
        Node* const target = target_;
        action->update(1.0);
        if (target_ != target || !currentStarted_) return;  // the call stopped the sequence
        action->stop();
        ++current_;
        currentStarted_ = false;
    }
}

Action* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return create(copies);
}

// Reverses the order as well as each child. A child whose class has no reverse makes the whole
// call throw.
Action* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        reversed.push_back(static_cast<FiniteTimeAction*>((*it)->reverse()));
    }
    return create(reversed);
}

// --- Spawn ------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return handOver(new Spawn(actions, longestDuration(actions, "Spawn")));
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions, double duration)
    : ActionInterval(duration), actions_(actions), finished_(actions.size(), false) {
    for (FiniteTimeAction* a : actions_) a->retain();
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        finished_[i] = false;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            // Marked before the call, so a nested stop cannot stop the same child twice, and
            // update sees the mark when it returns from a callback.
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(double t) {
    const double now = t * duration_;
    Node* const target = target_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        auto* action = static_cast<ActionInterval*>(actions_[i]);
        const double length = action->duration();
        // Short children finish early: with lengths 0.2 and 0.5, at 0.3 s the first gets 1.0 and
        // stops while the second gets 0.6.
        if (t >= 1.0 || now >= length - kTimeTolerance) {
            action->update(1.0);
            if (target_ != target || finished_[i]) return;  // the call stopped the spawn
            finished_[i] = true;
            action->stop();
        } else {
            action->update(std::clamp(now / length, 0.0, 1.0));
        }
    }
}

Action* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return create(copies);
}

Action* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) reversed.push_back(static_cast<FiniteTimeAction*>(a->reverse()));
    return create(reversed);
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) throw std::invalid_argument("RepeatForever: null action");
    return handOver(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* inner) : inner_(inner) { inner_->retain(); }
RepeatForever::~RepeatForever() { inner_->release(); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
    firstStep_ = true;
    cycleElapsed_ = 0;
}

void RepeatForever::stop() {
    if (inner_->target()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(double dt) {
    if (firstStep_) {
        firstStep_ = false;
        cycleElapsed_ = 0;
    } else {
        cycleElapsed_ += dt;
    }
    Node* const target = target_;
    const double length = inner_->duration();
    // Each cycle ends exactly one length after it began, so cycles do not drift.
    while (cycleElapsed_ >= length - kTimeTolerance) {
        // A long step runs several cycles: a length of 0.2 with 0.5 elapsed completes two and
        // leaves 0.1, so the update after the loop gets 0.5. Restarting the inner action makes it
        // read its start values again, so a repeated MoveBy travels on from where it got to.
        inner_->update(1.0);
        if (target_ != target) return;  // the call stopped the repeat
        inner_->stop();
        inner_->startWithTarget(target);
        // Subtracting a zero length would never end the loop.
        if (length <= kTimeTolerance) return;  // an instant cycle runs once a frame
        cycleElapsed_ -= length;
    }
    // A cycle closed within the tolerance can leave the rest slightly below zero, hence the max.
    inner_->update(std::max(0.0, cycleElapsed_) / length);
}

Action* RepeatForever::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()));
}
Action* RepeatForever::reverse() const { return create(reversedInterval(inner_)); }

// --- Instant actions ---------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) { return handOver(new CallFunc(std::move(fn))); }
void CallFunc::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    called_ = false;  // each run calls once, also each cycle of a repeat
}
// update can arrive more than once in a run, so the flag limits it to one call. It is raised
// before the call, in case the callback leads back here.
void CallFunc::update(double) {
    if (called_) return;
    called_ = true;
    if (fn_) {
        const std::function<void()> call = fn_;  // the callback may stop and release us
        call();
    }
}
Action* CallFunc::clone() const { return create(fn_); }
Action* CallFunc::reverse() const { return clone(); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return handOver(new CallFuncN(std::move(fn)));
}
void CallFuncN::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    called_ = false;
}
void CallFuncN::update(double) {
    if (called_) return;
    called_ = true;
    if (fn_) {
        const std::function<void(Node*)> call = fn_;
        call(target_);
    }
}
Action* CallFuncN::clone() const { return create(fn_); }
Action* CallFuncN::reverse() const { return clone(); }

FlipX* FlipX::create(bool flipped) { return handOver(new FlipX(flipped)); }
void FlipX::update(double) { target_->setFlipX(flipped_); }
Action* FlipX::clone() const { return create(flipped_); }
// Sets the opposite value; what the node had before is not remembered.
Action* FlipX::reverse() const { return create(!flipped_); }

Show* Show::create() { return handOver(new Show()); }
void Show::update(double) { target_->setVisible(true); }
Action* Show::clone() const { return create(); }
Action* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return handOver(new Hide()); }
void Hide::update(double) { target_->setVisible(false); }
Action* Hide::clone() const { return create(); }
Action* Hide::reverse() const { return Show::create(); }

// --- Frame animation -----------------------------------------------------------------------------

Animation* Animation::create(const std::vector<Ref*>& frames, double delayPerFrame) {
    if (!std::isfinite(delayPerFrame) || delayPerFrame < 0) {
        throw std::invalid_argument("Animation: the delay per frame must not be negative");
    }
    return make<Animation>(frames, delayPerFrame);
}

Animation::Animation(const std::vector<Ref*>& frames, double delayPerFrame) : delay_(delayPerFrame) {
    for (Ref* frame : frames) frames_.emplace_back(frame);
}

Animate* Animate::create(Animation* animation) {
    if (!animation) throw std::invalid_argument("Animate: null animation");
    return handOver(new Animate(animation));
}

Animate::Animate(Animation* animation) : ActionInterval(animation->duration()), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no index, so the first update sets a picture even when it is frame 0.
    shown_ = -1;
}

void Animate::update(double t) {
    const auto& frames = animation_->frames();
    const int count = static_cast<int>(frames.size());
    if (count == 0) return;
    // The last frame is the default, for t = 1 and for a zero delay. Otherwise 0.1 s per frame and
    // 0.25 s elapsed give floor(2.5) = 2, the third frame.
    int index = count - 1;
    if (t < 1.0 && animation_->delayPerFrame() > 0) {
        // A frame's time counts as over within the tolerance, like any duration.
        const double elapsed = t * duration_ + kTimeTolerance;
        index = std::clamp(static_cast<int>(std::floor(elapsed / animation_->delayPerFrame())), 0, count - 1);
    }
    // Skips repeated writes, so a picture set by other code stays until the index changes.
    if (index == shown_) return;
    shown_ = index;
    target_->setDisplayFrame(frames[index].get());
}

// The copy shares the same Animation, while reverse builds a new one with the frames backwards.
Action* Animate::clone() const { return create(animation_.get()); }

Action* Animate::reverse() const {
    std::vector<Ref*> backwards;
    const auto& frames = animation_->frames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) backwards.push_back(it->get());
    return create(Animation::create(backwards, animation_->delayPerFrame()));
}

}  // namespace platform
