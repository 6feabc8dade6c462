#pragma once
// Targeted touch dispatch. Handlers are ordered by priority (lower first, ties by order of
// registration). When a touch begins each handler is offered it in order; every handler that
// claims it gets its moves and its end; a swallowing handler that claims it keeps it from
// the handlers after it. One registration per owner node: registering again changes nothing.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Touch.h"

namespace platform {

class Node;

class TouchDispatcher {
public:
    /// Registers `owner`'s handler; a second registration of the same owner is ignored.
    void add(Node* owner, int priority, bool swallows, TouchHandler handler);
    /// Removes the owner's handler; a touch it claimed gets nothing more. Safe at any time,
    /// also from inside a handler.
    void remove(Node* owner);
    bool isRegistered(const Node* owner) const;

    /// Off during scene transitions: touches that begin then reach nobody. Switching off
    /// cancels the touches in progress, so whoever claimed one hears of its end.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Dispatch, called by the director's input step with design coordinates.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);

private:
    struct Entry;
    struct ActiveTouch;
    ActiveTouch* find(int id);
    void finish(int id, Vec2 location, bool cancelled);

    std::vector<std::shared_ptr<Entry>> entries_;  // by priority, then registration
    std::vector<std::shared_ptr<ActiveTouch>> active_;
    bool enabled_ = true;
    unsigned nextOrder_ = 0;
};

}  // namespace platform
