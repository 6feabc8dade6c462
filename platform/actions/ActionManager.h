#pragma once
// Steps every running action once a frame, node by node in the order their first action
// was run. An action run while the manager is stepping takes its first step at the next
// frame's step. Actions of a node outside a running tree, or of a paused node, wait.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace platform {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();
    /// Starts `action` on `target` (both retained while it runs). Throws
    /// std::invalid_argument when the action already runs.
    void addAction(Action* action, Node* target);
    /// Stopping what does not run, or what belongs to a removed node, is a silent no-op.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    /// The action step of one frame.
    void update(double dt);
    /// Stops the actions of nodes outside the running tree that only this manager keeps
    /// alive (they can never be added again), and lets those nodes go.
    void releaseUnreachableTargets();

private:
    struct TargetEntry;
    TargetEntry* entryOf(const Node* target) const;
    void detachSlot(TargetEntry* entry, std::size_t slot);
    void compact();
    /// Actions run during the step become due, holes left by the step close.
    void endStep();

    std::vector<TargetEntry*> targets_;  // in the order their first action was run
    std::unordered_map<const Node*, TargetEntry*> index_;
    std::vector<Node*> paused_;
    std::vector<TargetEntry*> freshEntries_;  // given an action during the current step
    bool stepping_ = false;
};

}  // namespace platform
