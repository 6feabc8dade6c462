#pragma once
// Per-frame updates and timers. Each frame: first the updates, in the order they were
// scheduled, then the timers, in the order they were scheduled. A timer scheduled during
// frame N counts from frame N + 1, keeps the time left over when it fires (no drift), fires
// at most once a frame and keeps at most one interval of backlog. Unscheduling, also of the
// callback that is running, is safe at any time. Callbacks of a node outside a running tree,
// or of a paused target, wait.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(double)>;

    ~Scheduler();
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    /// Interval 0: every frame. Scheduling a key the target already has changes its interval.
    /// Throws std::invalid_argument for a negative interval or an empty callback.
    void schedule(Node* target, const std::string& key, Callback callback, double interval);
    void unschedule(Node* target, const std::string& key);
    /// Removes the target's timers and its update.
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Marks the start of a frame (the director calls it before the frame's input step):
    /// timers scheduled from now until the next call count from the next frame. Without it,
    /// `update` starts the frame itself.
    void beginFrame();
    /// The update and timer steps of one frame.
    void update(double dt);

private:
    struct Entry;
    Entry* findTimer(const Node* target, const std::string& key) const;
    void drop(std::vector<Entry*>& list, Entry* entry);
    void compact(std::vector<Entry*>& list);
    void runUpdates(double dt);
    void runTimers(double dt);

    std::vector<Entry*> updates_;  // in the order they were scheduled
    std::vector<Entry*> timers_;
    std::vector<Node*> paused_;
    uint64_t frame_ = 0;
    bool frameBegun_ = false;
    bool running_ = false;  // inside `update`: removals only mark entries
};

}  // namespace platform
