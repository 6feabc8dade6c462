/*
 * Keeps the links, cached transforms and running state of a scene tree, and passes actions, timers
 * and touch removal on to the engine context. Setters that change geometry only mark caches stale;
 * the matrices are rebuilt when something asks for them. Child order works the same way: a change
 * raises a flag, and the list is sorted before it is next read in order. Adding to a running node
 * starts the child's entry and detaching a running child starts its exit, both of which walk down
 * the subtree. Running an action or scheduling throws without a live engine, while stopping and
 * unscheduling quietly do nothing.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/core/EngineContext.h"

namespace platform {

namespace {
std::size_t liveNodes = 0;  // one thread: no lock
}  // namespace

Node::Node() { ++liveNodes; }

std::size_t Node::liveCount() { return liveNodes; }

EngineContext& Node::requireEngine() const {
    EngineContext* context = engine();
    if (!context) throw std::logic_error("Node: the engine this node was made under has gone");
    return *context;
}

Node::~Node() {
    --liveNodes;
    // Children of a node that goes away are no longer in any tree.
    for (Node* child : children_) {
        // A child that someone else retains outlives this node, so its parent pointer and the
        // world transform built on it must go before the release.
        child->parent_ = nullptr;
        child->markWorldDirty();
        child->release();
    }
    children_.clear();
    // Leave nothing behind that still names this node.
    if (EngineContext* context = engine()) context->forget(this);
}

// --- Transform -------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    if (p == position_) return;
    position_ = p;
    setTransformDirty();
}

void Node::setAnchorPoint(Vec2 a) {
    if (a == anchor_) return;
    anchor_ = a;
    setTransformDirty();
}

void Node::setContentSize(Size s) {
    if (s == size_) return;
    size_ = s;
    setTransformDirty();
}

void Node::setScale(double sx, double sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    setTransformDirty();
}

void Node::setRotation(double degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    setTransformDirty();
}

void Node::setTransformDirty() {
    transformDirty_ = true;
    markWorldDirty();
}

void Node::markWorldDirty() {
    if (worldDirty_) return;  // its descendants are stale already
    worldDirty_ = true;
    for (Node* child : children_) child->markWorldDirty();
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        // Scale, then rotate clockwise (y up), then place the anchor at the position.
        const double radians = rotation_ * std::numbers::pi / 180.0;
        // At 90 degrees and scale 1, a = 0, b = -1, c = 1 and d = 0, so (1, 0) maps to (0, -1):
        // right turns to down, which is clockwise with y up.
        const double cs = std::cos(radians), sn = std::sin(radians);
        AffineTransform t;
        t.a = cs * scaleX_;
        t.b = -sn * scaleX_;
        t.c = sn * scaleY_;
        t.d = cs * scaleY_;
        // The anchor in points. With size 100 x 50, anchor (0.5, 0.5), scale 2, no rotation and
        // position (200, 100), ax = 50 and ay = 25 give tx = 100 and ty = 50, so the local point
        // (50, 25) lands on (200, 100).
        const double ax = anchor_.x * size_.width, ay = anchor_.y * size_.height;
        t.tx = position_.x - (t.a * ax + t.c * ay);
        t.ty = position_.y - (t.b * ax + t.d * ay);
        toParent_ = t;
        transformDirty_ = false;
    }
    return toParent_;
}

AffineTransform Node::nodeToWorldTransform() const {
    if (worldDirty_) {
        // The recursion refreshes stale ancestors before this node's flag is cleared, which keeps
        // the rule that a stale node has only stale descendants. markWorldDirty relies on it to
        // stop early.
        toWorld_ = parent_ ? parent_->nodeToWorldTransform().after(nodeToParentTransform())
                           : nodeToParentTransform();
        worldDirty_ = false;
    }
    return toWorld_;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    // A node scaled to 0 on either axis has no inverse; inverted() then gives the identity and the
    // point comes back unchanged.
    return nodeToWorldTransform().inverted().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const { return nodeToParentTransform().applyToRect({0, 0, size_.width, size_.height}); }

// --- Tree ------------------------------------------------------------------------------

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) throw std::invalid_argument("Node::addChild: null child");
    if (child->parent_) throw std::logic_error("Node::addChild: the node already has a parent");
    // A cycle would make the recursive walks endless. The child has no parent here, so it can only
    // match this node or the root of its tree.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) throw std::logic_error("Node::addChild: a node cannot contain itself");
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    // Numbers only grow and are not reused after a removal, so a child that is removed and added
    // again goes behind its equals in z.
    child->arrival_ = nextArrival_++;
    child->markWorldDirty();
    children_.push_back(child);
    childrenUnsorted_ = true;
    // Entry comes last, so the child's onEnter already sees its parent, tag and place in the list.
    if (running_ && !child->running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Out of the list first, so that a removal from inside the child's exit finds nothing.
    auto it = std::find(children_.begin(), children_.end(), child);
    // Erasing keeps the order of the others, so no new sort is needed.
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->markWorldDirty();
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The parent's reference goes at the end of the frame, so a node removed from inside
    // its own callback stays valid until the callback returns.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(childByTag(tag), cleanup); }

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Exit callbacks may change the list, so the loop runs over a copy. Children detached on the
    // way stay valid until the pool drains, and the parent check skips those already gone.
    const std::vector<Node*> leaving = children_;
    for (Node* child : leaving) {
        if (child->parent_ == this) detachChild(child, cleanup);
    }
}

Node* Node::childByTag(int tag) const {
    // The list is sorted first, so among equal tags the lowest z-order wins, then the earliest
    // added.
    for (Node* child : children()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::children() const {
    sortChildren();
    return children_;
}

void Node::sortChildren() const {
    if (!childrenUnsorted_) return;
    // Arrival numbers are unique, so ties in z keep insertion order.
    std::sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
        // Children given as (z, arrival) (0, 0), (-1, 1), (0, 2) come out as (-1, 1), (0, 0), (0,
        // 2).
        return l->zOrder_ != r->zOrder_ ? l->zOrder_ < r->zOrder_ : l->arrival_ < r->arrival_;
    });
    childrenUnsorted_ = false;
}

void Node::setZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) parent_->childrenUnsorted_ = true;
}

// --- Life --------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added from an entry callback is entered by
    // addChild at once; the running check below keeps the loop from entering a child twice.
    running_ = true;
    // A node enters the running tree unpaused, whatever happened to it outside.
    resume();
    sortChildren();
    const std::vector<Node*> entering = children_;
    for (Node* child : entering) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the exit is not entered.
    running_ = false;
    sortChildren();
    const std::vector<Node*> leaving = children_;
    for (Node* child : leaving) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    if (EngineContext* context = engine()) context->removeTouchHandler(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Reaches the whole subtree, whether or not it is running.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanup();
}

// --- Actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    requireEngine().runAction(action, this);
    return action;
}

void Node::stopAction(Action* action) {
    if (!action) return;
    if (EngineContext* context = engine()) context->stopAction(action, this);
}

void Node::stopActionByTag(int tag) {
    if (EngineContext* context = engine()) context->stopActionByTag(tag, this);
}

void Node::stopAllActions() {
    if (EngineContext* context = engine()) context->stopAllActions(this);
}

std::size_t Node::numberOfRunningActions() const {
    EngineContext* context = engine();
    return context ? context->runningActions(this) : 0;
}

// --- Scheduling ----------------------------------------------------------------------------

void Node::scheduleUpdate() { requireEngine().scheduleUpdate(this); }

void Node::unscheduleUpdate() {
    if (EngineContext* context = engine()) context->unscheduleUpdate(this);
}

void Node::schedule(const std::string& key, TimerCallback callback, double interval) {
    requireEngine().schedule(this, key, std::move(callback), interval);
}

void Node::unschedule(const std::string& key) {
    if (EngineContext* context = engine()) context->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    EngineContext* context = engine();
    return context && context->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (EngineContext* context = engine()) context->unscheduleAll(this);
}

void Node::pause() {
    if (!running_) return;  // a detached node waits anyway, and its entry resumes it
    requireEngine().pauseTarget(this);
}

void Node::resume() {
    if (EngineContext* context = engine()) context->resumeTarget(this);
}

// --- Drawing -----------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    sortChildren();
    // Built from the transform the caller passes, not from the cached world transform, so the
    // caller decides where the subtree is drawn.
    const AffineTransform world = parentToWorld.after(nodeToParentTransform());
    std::size_t i = 0;
    // Relies on the sort above: negative z-orders stand in front. With z-orders -2, -1, 0, 3 this
    // stops at i = 2, the node draws itself, and the last loop carries on with 0 and 3.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

}  // namespace platform
