/*
 * Keeps two lists of heap-allocated entries, one for node updates and one for keyed timers, and
 * walks both once per `update`. While `running_` is set the lists only grow: a removal marks its
 * entry dead, and the end of `update` deletes the marked ones. A callback can therefore schedule
 * and unschedule without disturbing the loop's index or the entry it was called from. The frame
 * counter, advanced by `beginFrame`, decides which timers are still too new to run.
 */
#include "platform/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Node.h"
#include "platform/core/Timing.h"

namespace platform {

struct Scheduler::Entry {
    Node* target;  // not retained; a node's destructor unschedules it
    std::string key;
    Callback callback;  // empty for a node's update
    double interval = 0;
    double elapsed = 0;
    uint64_t frame = 0;  // the frame it was scheduled in
    bool dead = false;
};

Scheduler::~Scheduler() {
    for (Entry* e : updates_) delete e;
    for (Entry* e : timers_) delete e;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) throw std::invalid_argument("Scheduler::scheduleUpdate: null node");
    for (const Entry* e : updates_) {
        if (e->target == target && !e->dead) return;
    }
    updates_.push_back(new Entry{target, {}, {}, 0, 0, frame_, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Entry* e : updates_) {
        if (e->target == target && !e->dead) {
            drop(updates_, e);
            return;
        }
    }
}

Scheduler::Entry* Scheduler::findTimer(const Node* target, const std::string& key) const {
    for (Entry* e : timers_) {
        // Skipping dead entries lets a callback unschedule its own key and schedule it again at
        // once: the new entry is appended while the old one awaits removal.
        if (e->target == target && !e->dead && e->key == key) return e;
    }
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, Callback callback, double interval) {
    if (!target) throw std::invalid_argument("Scheduler::schedule: null node");
    if (!std::isfinite(interval) || interval < 0) {
        throw std::invalid_argument("Scheduler::schedule: the interval must not be negative");
    }
    if (!callback) throw std::invalid_argument("Scheduler::schedule: empty callback");
    if (Entry* existing = findTimer(target, key)) {
        // Only the interval changes: the entry keeps its first callback, its elapsed time and its
        // place in the order, and the callback passed here is discarded.
        existing->interval = interval;
        return;
    }
    timers_.push_back(new Entry{target, key, std::move(callback), interval, 0, frame_, false});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Entry* e = findTimer(target, key)) drop(timers_, e);
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto* list : {&updates_, &timers_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Entry* e = (*list)[i];
            if (e->target == target && !e->dead) {
                drop(*list, e);
                // At i = 0 this wraps to the largest value and the loop's ++i brings it back to 0.
                // While running, the entry stays in place, so i must move on.
                if (!running_) --i;  // the entry left the list
            }
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::pauseTarget(Node* target) {
    if (target && !isTargetPaused(target)) paused_.push_back(target);
}

void Scheduler::resumeTarget(Node* target) {
    paused_.erase(std::remove(paused_.begin(), paused_.end(), target), paused_.end());
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return std::find(paused_.begin(), paused_.end(), target) != paused_.end();
}

void Scheduler::drop(std::vector<Entry*>& list, Entry* entry) {
    entry->dead = true;
    if (running_) return;  // the running loop may still be inside its callback
    list.erase(std::find(list.begin(), list.end(), entry));
    delete entry;
}

void Scheduler::compact(std::vector<Entry*>& list) {
    // The partition leaves the dead pointers intact at the tail, where they can still be deleted;
    // std::remove_if would leave that tail unspecified.
    auto alive = std::stable_partition(list.begin(), list.end(), [](const Entry* e) { return !e->dead; });
    for (auto it = alive; it != list.end(); ++it) delete *it;
    list.erase(alive, list.end());
}

void Scheduler::beginFrame() {
    ++frame_;
    frameBegun_ = true;
}

void Scheduler::update(double dt) {
    if (!frameBegun_) beginFrame();
    frameBegun_ = false;
    // Clearing the flag and compacting happen in a destructor so that they also run when a
    // callback throws.
    struct RunningScope {
        Scheduler& s;
        explicit RunningScope(Scheduler& sc) : s(sc) { s.running_ = true; }
        ~RunningScope() {
            s.running_ = false;
            s.compact(s.updates_);
            s.compact(s.timers_);
        }
    } scope(*this);
    runUpdates(dt);
    runTimers(dt);
}

void Scheduler::runUpdates(double dt) {
    // Updates scheduled from here on first run next frame.
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = updates_[i];
        // `dead` must be tested first: the node of a marked entry may already be destroyed, so its
        // `target` must not be followed.
        if (e->dead || !e->target->isRunning() || isTargetPaused(e->target)) continue;
        // Held while its callback runs: the callback may remove the node (here and below).
        const RefPtr<Node> hold(e->target);
        e->target->update(dt);
    }
}

void Scheduler::runTimers(double dt) {
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = timers_[i];
        if (e->dead || e->frame == frame_) continue;  // scheduled this frame: counts from the next
        if (!e->target->isRunning() || isTargetPaused(e->target)) continue;
        e->elapsed += dt;
        if (e->elapsed < e->interval - kTimeTolerance) continue;
        // Fire once, keep what is left over (no drift) but never more than one interval.
        const double sinceLast = e->elapsed;
        // With interval 1, 0.9 elapsed and dt 0.25 the count is 1.15: the callback gets 1.15 and
        // 0.15 stays. A dt of 5 from zero would leave 4, but 1 is kept, enough to fire again next
        // frame. Set before the callback, which may change the interval.
        e->elapsed = std::min(e->elapsed - e->interval, e->interval);
        const RefPtr<Node> hold(e->target);
        e->callback(sinceLast);
    }
}

}  // namespace platform
