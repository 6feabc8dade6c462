#pragma once
// What a running engine offers the nodes in it and the services beside them: their actions,
// timers and touch handlers, the calls run between frames, and the caches pictures and frames
// are loaded through. Nodes sit on the engine's ground floor and know nothing of who runs
// them: whoever runs the frames (the director) provides this, and is the current context
// while it lives. A node keeps a link to the context it was made under and asks that one,
// not whichever engine is current when it is called, so a second engine (a test's, a host
// re-made after a lost activity) never receives another engine's nodes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Touch.h"

namespace platform {

class Action;
class Node;
class TextureCache;
class FrameCache;

class EngineContext {
public:
    using TimerCallback = std::function<void(double)>;

    /// The context of the engine running now (the one made most recently and still alive).
    static EngineContext* current();
    /// Like `current`, but throws std::logic_error when there is none.
    static EngineContext& get();

    /// A way back to one context that knows when it has gone: a node may outlive its engine,
    /// and a new engine may be made where the old one was.
    class Link {
    public:
        /// A link to the context current now (or to none).
        static Link toCurrent();
        /// The linked context while it lives; nullptr once it has gone. A link made with no
        /// engine running follows the current one.
        EngineContext* get() const;

    private:
        EngineContext* context_ = nullptr;
        std::uint64_t serial_ = 0;
    };

    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // --- Actions: they wait while their node is outside a running tree --------------------
    virtual void runAction(Action* action, Node* target) = 0;
    /// Stops `action` if it runs on `target`.
    virtual void stopAction(Action* action, Node* target) = 0;
    virtual void stopActionByTag(int tag, Node* target) = 0;
    virtual void stopAllActions(Node* target) = 0;
    virtual std::size_t runningActions(const Node* target) const = 0;

    // --- Timers ------------------------------------------------------------------------------
    virtual void scheduleUpdate(Node* target) = 0;
    virtual void unscheduleUpdate(Node* target) = 0;
    virtual void schedule(Node* target, const std::string& key, TimerCallback callback, double interval) = 0;
    virtual void unschedule(Node* target, const std::string& key) = 0;
    virtual bool isScheduled(const Node* target, const std::string& key) const = 0;
    virtual void unscheduleAll(Node* target) = 0;

    /// A node's own pause of its actions and timers.
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;

    // --- Touches -----------------------------------------------------------------------------
    virtual void addTouchHandler(Node* owner, int priority, bool swallows, TouchHandler handler) = 0;
    virtual void removeTouchHandler(Node* owner) = 0;

    /// A node goes away: nothing may name it any more (actions, timers, touches, observers).
    virtual void forget(Node* node) = 0;

    /// Runs `call` at the next frame's input step.
    virtual void post(std::function<void()> call) = 0;

    /// The caches nodes load their pictures and frames through; each throws std::logic_error
    /// when the engine has none.
    virtual TextureCache& textureCache() const = 0;
    virtual FrameCache& frameCache() const = 0;

protected:
    /// A context is current from its construction until its destruction.
    EngineContext();
    virtual ~EngineContext();

private:
    std::uint64_t serial_;  // one per context made, never reused
};

}  // namespace platform
