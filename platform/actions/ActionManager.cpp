#include "platform/actions/ActionManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/actions/Action.h"
#include "platform/core/Node.h"

namespace platform {

struct ActionManager::TargetEntry {
    struct Slot {
        Action* action;  // retained; null once removed while stepping
        bool started;    // the action binds to its node at its first step
        bool fresh;      // run during the current step: waits for the next one
    };
    Node* target;  // retained while the entry exists
    std::vector<Slot> slots;
    bool hasHoles = false;
};

namespace {
/// The action's last moment: it is told it stopped, and the manager's reference goes.
void discard(Action* action) {
    action->stop();
    action->release();
}
}  // namespace

ActionManager::~ActionManager() {
    std::vector<TargetEntry*> entries;
    entries.swap(targets_);
    index_.clear();
    paused_.clear();
    for (TargetEntry* entry : entries) {
        for (const auto& slot : entry->slots) {
            if (slot.action) discard(slot.action);
        }
        entry->target->release();
        delete entry;
    }
}

ActionManager::TargetEntry* ActionManager::entryOf(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) throw std::invalid_argument("ActionManager::addAction: null action or node");
    if (action->target_) throw std::invalid_argument("ActionManager::addAction: the action already runs");
    TargetEntry* entry = entryOf(target);
    if (!entry) {
        entry = new TargetEntry{target, {}, false};
        target->retain();
        targets_.push_back(entry);
        index_.emplace(target, entry);
    }
    action->retain();
    action->target_ = target;
    entry->slots.push_back({action, false, stepping_});
    if (stepping_) freshEntries_.push_back(entry);
}

void ActionManager::detachSlot(TargetEntry* entry, std::size_t slot) {
    entry->slots[slot].action = nullptr;
    entry->hasHoles = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->target_) return;
    TargetEntry* entry = entryOf(action->target_);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action == action) {
            detachSlot(entry, i);
            if (!stepping_) compact();
            discard(action);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = entryOf(target);
    if (!entry) return;
    for (const auto& slot : entry->slots) {
        if (slot.action && slot.action->tag() == tag) {
            removeAction(slot.action);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = entryOf(target);
    if (!entry) return;
    std::vector<Action*> removed;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        if (entry->slots[i].action) {
            removed.push_back(entry->slots[i].action);
            detachSlot(entry, i);
        }
    }
    if (!stepping_) compact();
    for (Action* action : removed) discard(action);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (TargetEntry* entry : targets_) targets.push_back(entry->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::pauseTarget(Node* target) {
    if (target && !isTargetPaused(target)) paused_.push_back(target);
}

void ActionManager::resumeTarget(Node* target) {
    paused_.erase(std::remove(paused_.begin(), paused_.end(), target), paused_.end());
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return std::find(paused_.begin(), paused_.end(), target) != paused_.end();
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = entryOf(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(std::count_if(entry->slots.begin(), entry->slots.end(),
                                                  [](const auto& slot) { return slot.action != nullptr; }));
}

void ActionManager::update(double dt) {
    struct SteppingScope {
        ActionManager& manager;
        explicit SteppingScope(ActionManager& m) : manager(m) { manager.stepping_ = true; }
        ~SteppingScope() {
            manager.stepping_ = false;
            manager.endStep();
        }
    } scope(*this);

    // What is run during this step (new nodes past this count, new actions marked fresh on
    // any node, whether stepped already or not) takes its first step next frame.
    const std::size_t targetCount = targets_.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        TargetEntry* entry = targets_[i];
        Node* target = entry->target;  // the entry keeps it alive until the step ends
        if (!target->isRunning() || isTargetPaused(target)) continue;
        for (std::size_t j = 0; j < entry->slots.size(); ++j) {
            Action* action = entry->slots[j].action;
            if (!action || entry->slots[j].fresh) continue;
            action->retain();  // the step may stop it
            if (!entry->slots[j].started) {
                entry->slots[j].started = true;
                action->startWithTarget(target);
            }
            action->step(dt);
            if (entry->slots[j].action == action && action->isDone()) {
                detachSlot(entry, j);
                discard(action);
            }
            action->release();
        }
    }
}

void ActionManager::releaseUnreachableTargets() {
    if (stepping_) return;
    // A node outside the running tree that nothing but this manager holds can never run its
    // actions again; dropping one may free its children, hence the rounds.
    while (true) {
        std::vector<TargetEntry*> dropped;
        for (TargetEntry*& entry : targets_) {
            if (entry->target->isRunning() || entry->target->referenceCount() != 1) continue;
            dropped.push_back(entry);
            index_.erase(entry->target);
            entry = nullptr;
        }
        if (dropped.empty()) return;
        targets_.erase(std::remove(targets_.begin(), targets_.end(), nullptr), targets_.end());
        for (TargetEntry* entry : dropped) {
            for (const auto& slot : entry->slots) {
                if (slot.action) discard(slot.action);
            }
            entry->target->release();
            delete entry;
        }
    }
}

void ActionManager::endStep() {
    // Entries live on until `compact`, so the ones noted during the step are all still here.
    for (TargetEntry* entry : freshEntries_) {
        for (auto& slot : entry->slots) slot.fresh = false;
    }
    freshEntries_.clear();
    compact();
}

void ActionManager::compact() {
    std::vector<Node*> finished;
    for (TargetEntry*& entry : targets_) {
        if (!entry->hasHoles) continue;
        auto& slots = entry->slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const auto& s) { return !s.action; }),
                    slots.end());
        entry->hasHoles = false;
        if (slots.empty()) {
            finished.push_back(entry->target);
            index_.erase(entry->target);
            delete entry;
            entry = nullptr;
        }
    }
    targets_.erase(std::remove(targets_.begin(), targets_.end(), nullptr), targets_.end());
    // Last, as a node may go away with its last action.
    for (Node* target : finished) target->release();
}

}  // namespace platform
