#pragma once
// The scene-graph node: a transform, a look (opacity, tint, flip, visibility), a place among
// its siblings (z-order, tag) and a list of children. World transforms are cached and
// recomputed only after something that affects them changed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {

class Action;
class Renderer;

class Node : public Ref {
public:
    static Node* create() { return make<Node>(); }
    /// Initialisation run by `make`; returns false when the node cannot be used.
    virtual bool init() { return true; }
    /// The kind written in node dumps ("Node", "Sprite", ... or a game class name).
    virtual std::string kindName() const { return "Node"; }

    // --- Transform -------------------------------------------------------------------------
    /// Position of the anchor point in the parent's content space (from its bottom-left).
    void setPosition(Vec2 p);
    void setPosition(double x, double y) { setPosition({x, y}); }
    Vec2 position() const { return position_; }
    /// The anchor as a fraction of the content size: (0, 0) bottom-left, (0.5, 0.5) centre.
    void setAnchorPoint(Vec2 a);
    Vec2 anchorPoint() const { return anchor_; }
    void setContentSize(Size s);
    Size contentSize() const { return size_; }
    void setScale(double s) { setScale(s, s); }
    void setScale(double sx, double sy);
    void setScaleX(double sx) { setScale(sx, scaleY_); }
    void setScaleY(double sy) { setScale(scaleX_, sy); }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise.
    void setRotation(double degrees);
    double rotation() const { return rotation_; }

    // --- Look ------------------------------------------------------------------------------
    /// Opacity 0..255 of this node's own drawing; a parent's opacity does not fade children.
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t opacity() const { return opacity_; }
    /// A hidden node hides its children too.
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    void setFlipX(bool f) { flipX_ = f; }
    bool isFlipX() const { return flipX_; }

    // --- Tree ------------------------------------------------------------------------------
    /// Adds a child (retained). Throws std::logic_error when the child already has a parent
    /// or is this node or one of its ancestors, std::invalid_argument when it is null. A child
    /// added to a running tree gets its entry (and its children theirs).
    void addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kNoTag); }
    void addChild(Node* child, int zOrder, int tag);
    /// Removes a child; with cleanup its actions and timers (and its children's) stop.
    /// Removing a node that is not a child is a silent no-op. The parent's reference goes at
    /// the end of the frame, so a node may remove itself from inside its own callback.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    /// The first child with this tag, or null.
    Node* childByTag(int tag) const;
    /// Children in drawing order: by z-order, ties by insertion order (a node keeps its place
    /// among equals when its z-order changes). Copy the list before changing the tree.
    const std::vector<Node*>& children() const;
    Node* parent() const { return parent_; }

    static constexpr int kNoTag = -1;
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }
    /// Z-order among siblings (negative: drawn before the parent).
    void setZOrder(int z);
    int zOrder() const { return zOrder_; }

    // --- Life --------------------------------------------------------------------------------
    /// Runs when the node joins a running tree; overrides call the base, which reaches the
    /// children.
    virtual void onEnter();
    /// Runs when the node leaves a running tree; removes its touch registrations.
    virtual void onExit();
    bool isRunning() const { return running_; }
    /// Stops this node's actions and timers and those of its children.
    virtual void cleanup();

    // --- Actions (through the engine's action manager) ---------------------------------------
    /// Runs an action on this node and returns it. It waits while the node is outside a
    /// running tree.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    std::size_t numberOfRunningActions() const;

    // --- Scheduling (through the engine's scheduler) -----------------------------------------
    using TimerCallback = std::function<void(double)>;
    /// Calls `update(dt)` every frame from the next update step on.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(double /*dt*/) {}
    /// A named timer; interval 0 means every frame. Scheduling a key already scheduled only
    /// changes its interval.
    void schedule(const std::string& key, TimerCallback callback, double interval = 0);
    /// A member function as a timer, keyed by the member function itself.
    template <class T>
    void schedule(void (T::*method)(double), double interval = 0) {
        T* self = static_cast<T*>(this);
        schedule(memberKey(method), [self, method](double dt) { (self->*method)(dt); }, interval);
    }
    void unschedule(const std::string& key);
    template <class T>
    void unschedule(void (T::*method)(double)) { unschedule(memberKey(method)); }
    bool isScheduled(const std::string& key) const;
    template <class T>
    bool isScheduled(void (T::*method)(double)) const { return isScheduled(memberKey(method)); }
    /// Removes every timer and the update of this node.
    void unscheduleAllCallbacks();

    /// Pauses this node's actions and timers (not its children's); the director's own
    /// pause leaves this state as it was. Entering the running tree resumes the node, so
    /// pausing a node outside it does nothing.
    void pause();
    void resume();

    // --- Coordinates -------------------------------------------------------------------------
    /// Maps this node's content space into its parent's space.
    const AffineTransform& nodeToParentTransform() const;
    /// Maps this node's content space into the scene (world) space.
    AffineTransform nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    /// The content rectangle in the parent's space (axis-aligned bounds).
    Rect boundingBox() const;

    // --- Drawing -----------------------------------------------------------------------------
    /// Draws this node and its children: children with a negative z-order first, then the
    /// node itself, then the rest. A hidden node draws nothing.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws this node's own content (nothing for a plain node).
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}
    /// Shows one frame of a frame animation; the frame is an opaque handle here (sprites
    /// know what it is).
    virtual void setDisplayFrame(Ref* /*frame*/) {}
    virtual Ref* displayFrame() const { return nullptr; }

    /// Nodes that exist now, in or out of a tree (a leak shows as a count that keeps growing).
    static std::size_t liveCount();

protected:
    Node();
    ~Node() override;
    /// The engine this node was made under, while it lives (nullptr once it has gone).
    EngineContext* engine() const { return engine_.get(); }
    /// The same, or std::logic_error when there is none.
    EngineContext& requireEngine() const;
    template <class T, class... Args>
    friend T* make(Args&&...);

private:
    template <class M>
    static std::string memberKey(M method) {
        std::string key("@member:");
        key.append(reinterpret_cast<const char*>(&method), sizeof(method));
        return key;
    }
    void sortChildren() const;
    void setTransformDirty();
    void markWorldDirty();
    void detachChild(Node* child, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    double scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    Color3B color_ = Color3B::white();
    bool flipX_ = false;

    int tag_ = kNoTag;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;  // insertion order among siblings, for stable z ties
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenUnsorted_ = false;
    uint64_t nextArrival_ = 0;

    EngineContext::Link engine_ = EngineContext::Link::toCurrent();
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform toParent_;
    // Invariant: a node whose world transform is stale has stale descendants too.
    mutable bool worldDirty_ = true;
    mutable AffineTransform toWorld_;
};

}  // namespace platform
