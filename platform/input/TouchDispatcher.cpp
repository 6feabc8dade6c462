/*
 * Routes finger events to registered handlers. A finger that goes down is recorded as an
 * ActiveTouch and offered along the sorted entries_; the entries that claim it are kept with the
 * touch, and its moves and end go straight to them without a new search. Callbacks may register,
 * remove or switch off dispatch while a loop runs, so the loops work on copies or shared handles,
 * and a removed entry is recognised by its flag rather than by its absence from a list.
 */
#include "platform/input/TouchDispatcher.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace platform {

struct TouchDispatcher::Entry {
    // Not owning: a node has to be removed before it is destroyed, since each dispatch takes a
    // RefPtr to it.
    Node* owner;
    int priority;
    bool swallows;
    unsigned order;
    TouchHandler handler;
    bool removed = false;
};

struct TouchDispatcher::ActiveTouch {
    Touch touch;
    std::vector<std::shared_ptr<Entry>> claimers;  // in the order they claimed it
};

void TouchDispatcher::add(Node* owner, int priority, bool swallows, TouchHandler handler) {
    if (!owner || isRegistered(owner)) return;
    auto entry = std::make_shared<Entry>(Entry{owner, priority, swallows, nextOrder_++, std::move(handler)});
    // After every handler of the same or a lower priority: ties keep registration order.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), priority,
                               [](int p, const std::shared_ptr<Entry>& e) { return p < e->priority; });
    // With priorities -128, 0, 0 already listed, a new 0 goes to the end and a new -128 to the
    // second place.
    entries_.insert(at, std::move(entry));
}

void TouchDispatcher::remove(Node* owner) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->owner == owner) {
            (*it)->removed = true;  // claims in flight see this and skip it
            entries_.erase(it);
            return;
        }
    }
}

bool TouchDispatcher::isRegistered(const Node* owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [owner](const std::shared_ptr<Entry>& e) { return e->owner == owner; });
}

TouchDispatcher::ActiveTouch* TouchDispatcher::find(int id) {
    for (auto& a : active_) {
        if (a->touch.id == id) return a.get();
    }
    return nullptr;
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    // A new touch with the id of one still open replaces it.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [id](const std::shared_ptr<ActiveTouch>& a) { return a->touch.id == id; }),
                  active_.end());
    // A touch that begins while dispatch is off is not recorded, so its later moves and end find
    // nothing, even if dispatch is on again by then.
    if (!enabled_) return;
    auto active = std::make_shared<ActiveTouch>();
    active->touch = Touch{id, location, location, location};
    active_.push_back(active);
    // Handlers registered while this touch is offered wait for the next touch.
    const auto offered = entries_;
    for (const auto& entry : offered) {
        if (entry->removed || !entry->handler.began) continue;
        bool claimed = false;
        {
            // Held while its callback runs: the callback may remove the node (here and below).
            const RefPtr<Node> hold(entry->owner);
            claimed = entry->handler.began(active->touch);
        }
        if (!claimed) continue;
        active->claimers.push_back(entry);
        if (entry->swallows) break;
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    ActiveTouch* found = find(id);
    if (!found) return;
    // The shared handle keeps the touch alive when a callback erases it from active_, for example
    // by calling setEnabled(false).
    std::shared_ptr<ActiveTouch> active;
    for (auto& a : active_) {
        if (a.get() == found) active = a;
    }
    active->touch.previousLocation = active->touch.location;
    active->touch.location = location;
    if (!enabled_) return;
    const auto claimers = active->claimers;
    for (const auto& entry : claimers) {
        if (entry->removed || !entry->handler.moved) continue;
        const RefPtr<Node> hold(entry->owner);
        entry->handler.moved(active->touch);
    }
}

void TouchDispatcher::setEnabled(bool enabled) {
    if (enabled_ && !enabled) {
        // Runs while enabled_ is still true, because finish delivers nothing once it is false; the
        // copy is needed as finish erases from active_.
        const auto open = active_;
        for (const auto& active : open) finish(active->touch.id, active->touch.location, true);
    }
    enabled_ = enabled;
}
void TouchDispatcher::touchEnded(int id, Vec2 location) { finish(id, location, false); }
void TouchDispatcher::touchCancelled(int id, Vec2 location) { finish(id, location, true); }

void TouchDispatcher::finish(int id, Vec2 location, bool cancelled) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [id](const std::shared_ptr<ActiveTouch>& a) { return a->touch.id == id; });
    if (it == active_.end()) return;
    // Taken out of the list before any callback runs, so a nested call for the same id finds
    // nothing and the end is not delivered twice.
    const std::shared_ptr<ActiveTouch> active = *it;
    active_.erase(it);
    active->touch.previousLocation = active->touch.location;
    active->touch.location = location;
    if (!enabled_) return;
    for (const auto& entry : active->claimers) {
        if (entry->removed) continue;
        const auto& call = cancelled && entry->handler.cancelled ? entry->handler.cancelled : entry->handler.ended;
        if (!call) continue;
        const RefPtr<Node> hold(entry->owner);
        call(active->touch);
    }
}

}  // namespace platform
