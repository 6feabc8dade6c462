/*
 * Steps the engine a frame at a time and moves scenes through entry, transition and exit. The host
 * fills one input queue; a frame dispatches it, advances actions, timers and any transition, then
 * applies a waiting scene request and drains the release pool. Nodes reach the same action
 * manager, scheduler and touch dispatcher through NodesContext, which forwards to the director's
 * members. A scene's reference passes from requested_ to running_, then for an animated change to
 * transition_.outgoing, until retire gives it up. Handlers can call back into the director, so
 * state is updated before they run.
 */
#include "platform/director/Director.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/actions/Action.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Layer.h"
#include "platform/core/Scene.h"
#include "platform/core/Timing.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"

namespace platform {

// Touch kinds use id and location, Call uses only call, and BackKey needs none of them.
struct Director::QueuedInput {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, BackKey, Call };
    Kind kind;
    int id = 0;
    Vec2 location;
    std::function<void()> call;
};

// Held by shared_ptr so that a copied list in postNotification sees removed change. The owner is
// only compared as an address.
struct Director::Observer {
    std::string name;
    const void* owner;
    std::function<void()> fn;
    bool removed = false;
};

namespace {
// Rounds to the nearest step after clamping: 0.5 * 255 = 127.5 becomes 128, and a fraction above 1
// stays at 255.
uint8_t opacityOf(double fraction) {
    return static_cast<uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
}

// Turns a service that was not attached into an exception naming it, instead of a null
// dereference.
template <class T>
T& attached(T* service, const char* name) {
    if (!service) throw std::logic_error(std::string("Director: no ") + name + " attached");
    return *service;
}
}  // namespace

// The engine as the nodes see it: the director's action manager, scheduler, touch dispatch,
// posted calls and caches.
class Director::NodesContext final : public EngineContext {
public:
    explicit NodesContext(Director& director) : d_(director) {}
    Director& director() const { return d_; }

    void runAction(Action* action, Node* target) override { d_.actions_.addAction(action, target); }
    // An action that belongs to another target is left running, so a node can stop only its own.
    void stopAction(Action* action, Node* target) override {
        if (action->target() == target) d_.actions_.removeAction(action);
    }
    void stopActionByTag(int tag, Node* target) override { d_.actions_.removeActionByTag(tag, target); }
    void stopAllActions(Node* target) override { d_.actions_.removeAllActionsFromTarget(target); }
    std::size_t runningActions(const Node* target) const override {
        return d_.actions_.numberOfRunningActionsInTarget(target);
    }

    void scheduleUpdate(Node* target) override { d_.scheduler_.scheduleUpdate(target); }
    void unscheduleUpdate(Node* target) override { d_.scheduler_.unscheduleUpdate(target); }
    void schedule(Node* target, const std::string& key, TimerCallback callback, double interval) override {
        d_.scheduler_.schedule(target, key, std::move(callback), interval);
    }
    void unschedule(Node* target, const std::string& key) override { d_.scheduler_.unschedule(target, key); }
    bool isScheduled(const Node* target, const std::string& key) const override {
        return d_.scheduler_.isScheduled(target, key);
    }
    void unscheduleAll(Node* target) override { d_.scheduler_.unscheduleAll(target); }

    // Actions and scheduled callbacks are kept in separate places, so both must be paused, and
    // both resumed, for a node to stand still as a whole.
    void pauseTarget(Node* target) override {
        d_.actions_.pauseTarget(target);
        d_.scheduler_.pauseTarget(target);
    }
    void resumeTarget(Node* target) override {
        d_.actions_.resumeTarget(target);
        d_.scheduler_.resumeTarget(target);
    }

    void addTouchHandler(Node* owner, int priority, bool swallows, TouchHandler handler) override {
        d_.touches_.add(owner, priority, swallows, std::move(handler));
    }
    void removeTouchHandler(Node* owner) override { d_.touches_.remove(owner); }

    // Clears what the director keeps under this node's pointer, undoing pauses too. Observers go
    // only if they were registered with the node itself as owner.
    void forget(Node* node) override {
        d_.actions_.removeAllActionsFromTarget(node);
        d_.actions_.resumeTarget(node);
        d_.scheduler_.unscheduleAll(node);
        d_.scheduler_.resumeTarget(node);
        d_.touches_.remove(node);
        d_.removeObserver(node);
    }

    void post(std::function<void()> call) override { d_.post(std::move(call)); }

    TextureCache& textureCache() const override { return d_.textureCache(); }
    FrameCache& frameCache() const override { return d_.frameCache(); }

private:
    Director& d_;
};

// Gives null when no context is current, since dynamic_cast passes null through, and also when the
// current context is not a director's.
Director* Director::current() {
    // Only directors make the nodes' contexts: the current one is the current director's.
    auto* context = dynamic_cast<NodesContext*>(EngineContext::current());
    return context ? &context->director() : nullptr;
}

Director& Director::get() {
    Director* director = current();
    if (!director) throw std::logic_error("Director::get: no director");
    return *director;
}

Director::Director() : context_(std::make_unique<NodesContext>(*this)) {}

Director::~Director() {
    // The scenes go while the services they use still work.
    if (inTransition_) {
        // Copied out first because resetting transition_ loses the pointer. The state is cleared
        // before retire, so the exit handler finds no transition in progress.
        Scene* outgoing = transition_.outgoing;
        inTransition_ = false;
        transition_ = {};
        retire(outgoing);
    }
    if (Scene* scene = std::exchange(running_, nullptr)) retire(scene);
    if (Scene* unshown = std::exchange(requested_, nullptr)) discardUnshown(unshown);
    // Frees the scenes that retire put in the pool. The second drain below takes whatever removing
    // the actions releases into it.
    ReleasePool::instance().drain();
    actions_.removeAllActions();
    ReleasePool::instance().drain();
    // Calls still waiting here are dropped without being run.
    input_.clear();
    observers_.clear();
}

// --- Scenes --------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) throw std::invalid_argument("Director::runWithScene: null scene");
    if (running_) throw std::logic_error("Director::runWithScene: a scene already runs; replace it");
    // This is the reference running_ owns; retire hands it to the release pool later.
    scene->retain();
    running_ = scene;
    enter(scene);
}

void Director::replaceScene(Scene* scene, const Transition& transition) {
    if (!scene) throw std::invalid_argument("Director::replaceScene: null scene");
    // isfinite also rejects NaN, which would pass the < 0 test, and infinity, which would give a
    // transition without an end.
    if (!std::isfinite(transition.duration) || transition.duration < 0) {
        throw std::invalid_argument("Director::replaceScene: the transition's duration must not be negative");
    }
    // Retained before the displaced request is released, so asking twice for the same scene cannot
    // destroy it in between.
    scene->retain();
    // A later request in the same frame wins; the scene it displaces was never shown, and
    // whatever it started while it was built stops with it.
    if (requested_) discardUnshown(requested_);
    requested_ = scene;
    requestedTransition_ = transition;
}

Scene* Director::runningScene() const { return running_; }

DrawList Director::drawList() const {
    DrawList list;
    if (const TransitionState* t = activeTransition()) {
        const double p = std::clamp(t->progress, 0.0, 1.0);
        if (t->transition.kind == Transition::Kind::FadeThroughColor) {
            // The old scene fades into the colour, then the new one comes out of it.
            if (Scene* shown = p < 0.5 ? t->outgoing : t->incoming) list.roots.push_back({shown, std::nullopt});
            // The cover is strongest at the midpoint, where the scenes swap: p = 0.25 gives the
            // old scene under 0.5, p = 0.5 the new scene under 1, p = 0.75 the new scene under
            // 0.5.
            list.cover = DrawList::Cover{t->transition.color, p < 0.5 ? p * 2 : (1 - p) * 2};
        } else {
            if (t->outgoing) list.roots.push_back({t->outgoing, std::nullopt});
            if (t->incoming) {
                const bool crossFade = t->transition.kind == Transition::Kind::CrossFade;
                list.roots.push_back({t->incoming, opacityOf(crossFade ? p : 1.0)});
            }
        }
    } else if (running_) {
        list.roots.push_back({running_, std::nullopt});
    }
    list.stats = displayStats_;
    return list;
}

const Director::TransitionState* Director::activeTransition() const {
    return inTransition_ ? &transition_ : nullptr;
}

// The listener and exit handler are skipped for a scene that is not running, but its clean-up and
// release still happen. The caller must already have moved its own pointer away, because the
// reference is given up here.
void Director::retire(Scene* scene) {
    if (scene->isRunning()) {
        if (sceneListener_) sceneListener_(scene, ScenePhase::Exit);
        scene->onExit();
    }
    scene->cleanup();
    scene->autorelease();  // goes with this frame's drain
    // Read by releaseGarbage, which calls the gone listener only after the pool has drained. The
    // destructor does not go through there, so scenes retired by it are not reported.
    sceneRetired_ = true;
}

// The scene never entered, so it gets no exit and the listener hears nothing. Its reference is
// released at once, not through the pool.
void Director::discardUnshown(Scene* scene) {
    scene->cleanup();
    scene->release();
}
// Callers set running_ first, so both the listener and onEnter find this scene through
// runningScene().
void Director::enter(Scene* scene) {
    if (sceneListener_) sceneListener_(scene, ScenePhase::Enter);
    scene->onEnter();
}

void Director::applySceneRequest() {
    if (!requested_) return;
    // Emptied before any handler runs, so a replaceScene made from an exit or entry handler
    // becomes a new request for a later frame. The reference moves on to running_ without another
    // retain.
    Scene* next = std::exchange(requested_, nullptr);
    Scene* old = running_;
    const Transition transition = requestedTransition_;
    running_ = next;
    // With no old scene, the same scene again, or a duration within the tolerance of zero, there
    // is nothing to blend and the change is a plain cut.
    const bool animated = old && old != next && transition.kind != Transition::Kind::None &&
                          transition.duration > kTimeTolerance;
    if (!animated) {
        if (old) retire(old);  // the old scene's exit comes before the new one's entry
        enter(next);
        return;
    }
    // The incoming scene enters now; the outgoing one exits when the transition ends.
    transition_ = TransitionState{old, next, transition, 0};
    transitionElapsed_ = 0;
    inTransition_ = true;
    // finishTransition turns touches on again; the two calls must stay paired.
    touches_.setEnabled(false);
    enter(next);
}

void Director::advanceTransition(double dt) {
    if (!inTransition_) return;
    transitionElapsed_ += dt;
    const double duration = transition_.transition.duration;
    // For a 0.5 s transition the first step gives 1/30 and the thirtieth reaches the end. The
    // tolerance below keeps rounding from adding a thirty-first step.
    transition_.progress = std::min(1.0, transitionElapsed_ / duration);
    if (transitionElapsed_ >= duration - kTimeTolerance) finishTransition();
}

// Everything is back to normal before the outgoing scene's exit runs: its handler sees no
// transition and touches enabled. The incoming scene is already running_, so it needs no change
// here.
void Director::finishTransition() {
    Scene* outgoing = transition_.outgoing;
    transition_ = {};
    inTransition_ = false;
    touches_.setEnabled(true);
    retire(outgoing);
}

// --- The loop ----------------------------------------------------------------------------

void Director::stepFrame() {
    ++frames_;
    // Queued input stays in the queue while paused. The flag is tested once per frame, so a pause
    // from a handler lets the current frame finish.
    if (paused_) {
        releaseGarbage();
        return;
    }
    // Counted before the step, so time() read inside a frame gives that frame's end: 1/60 s during
    // the first.
    ++steppedFrames_;
    // However many times the frame's scenes flush the store, it commits once, at the end.
    if (store_) store_->holdFlushes();
    scheduler_.beginFrame();
    dispatchInput();
    actions_.update(kFrameInterval);
    scheduler_.update(kFrameInterval);
    advanceTransition(kFrameInterval);
    // Comes after the advance, so a transition started here is first drawn at progress 0, and a
    // request that waited for the previous one starts in the frame that one ends.
    if (!inTransition_) applySceneRequest();
    releaseGarbage();
    // Must follow releaseGarbage, so flushes made while nodes are destroyed or by the gone
    // listener join the same commit.
    if (store_) store_->commitHeldFlushes();
}
void Director::releaseGarbage() {
    ReleasePool::instance().drain();
    actions_.releaseUnreachableTargets();
    // The exchange comes first in the test, so the mark is cleared even with no listener set.
    if (std::exchange(sceneRetired_, false) && sceneGoneListener_) sceneGoneListener_();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::end() { ended_ = true; }

// Dividing a whole count avoids the drift of adding 1/60 repeatedly: 90 stepped frames give 1.5.
double Director::time() const { return static_cast<double>(steppedFrames_) / 60.0; }

// --- Input -----------------------------------------------------------------------------------

void Director::queueTouchBegan(int id, Vec2 design) {
    // Only appends to the queue, so no handler runs inside the host's call.
    input_.push_back(std::make_unique<QueuedInput>(QueuedInput{QueuedInput::Kind::TouchBegan, id, design, {}}));
}
void Director::queueTouchMoved(int id, Vec2 design) {
    input_.push_back(std::make_unique<QueuedInput>(QueuedInput{QueuedInput::Kind::TouchMoved, id, design, {}}));
}
void Director::queueTouchEnded(int id, Vec2 design) {
    input_.push_back(std::make_unique<QueuedInput>(QueuedInput{QueuedInput::Kind::TouchEnded, id, design, {}}));
}
void Director::queueTouchCancelled(int id, Vec2 design) {
    input_.push_back(
        std::make_unique<QueuedInput>(QueuedInput{QueuedInput::Kind::TouchCancelled, id, design, {}}));
}
void Director::queueBackKey() {
    input_.push_back(std::make_unique<QueuedInput>(QueuedInput{QueuedInput::Kind::BackKey, 0, {}, {}}));
}
void Director::post(std::function<void()> call) {
    // Calling an empty std::function would throw during dispatch, so it is dropped here.
    if (!call) return;
    input_.push_back(std::make_unique<QueuedInput>(QueuedInput{QueuedInput::Kind::Call, 0, {}, std::move(call)}));
}

void Director::dispatchInput() {
    // What arrives while this runs waits for the next frame.
    std::vector<std::unique_ptr<QueuedInput>> batch;
    // Swapping also keeps the loop valid, because handlers that queue more input append to input_
    // and not to the vector being walked.
    batch.swap(input_);
    std::vector<std::unique_ptr<QueuedInput>> held;
    for (auto& in : batch) {
        using Kind = QueuedInput::Kind;
        switch (in->kind) {
            // During a transition the dispatcher is off: touches reach nobody.
            case Kind::TouchBegan: touches_.touchBegan(in->id, in->location); break;
            case Kind::TouchMoved: touches_.touchMoved(in->id, in->location); break;
            case Kind::TouchEnded: touches_.touchEnded(in->id, in->location); break;
            case Kind::TouchCancelled: touches_.touchCancelled(in->id, in->location); break;
            case Kind::BackKey:
                // A back key pressed during a transition is discarded, unlike a posted call, which
                // is held.
                if (!inTransition_) deliverBackKey();
                break;
            case Kind::Call:
                // A host's answer is never lost: during a transition it waits for the end.
                if (inTransition_) {
                    held.push_back(std::move(in));
                } else {
                    in->call();
                }
                break;
        }
    }
    if (!held.empty()) {
        // Held calls go in front of anything queued meanwhile, so order of arrival is kept: held A
        // and B with a newer C give A, B, C.
        input_.insert(input_.begin(), std::make_move_iterator(held.begin()), std::make_move_iterator(held.end()));
    }
}

namespace {
// Adds a parent before its children. Gathering finishes before any handler runs, so handlers may
// change the tree freely.
void collectBackKeyLayers(Node* node, std::vector<RefPtr<Layer>>& out) {
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isBackKeyEnabled()) out.emplace_back(layer);
    for (Node* child : node->children()) collectBackKeyLayers(child, out);
}
}  // namespace

void Director::deliverBackKey() {
    if (!running_) return;
    std::vector<RefPtr<Layer>> layers;  // tree order; each kept alive through its call
    collectBackKeyLayers(running_, layers);
    for (const auto& layer : layers) {
        // Checked again because an earlier layer's handler may have disabled this one or taken it
        // off the stage. No layer claims the key; each one that still qualifies gets it.
        if (layer->isBackKeyEnabled() && layer->isRunning()) layer->onBackKey();
    }
}

Vec2 Director::windowToDesign(Vec2 window, Size windowSize) {
    // Written as a negated > so that NaN is caught along with zero and negative sizes; the result
    // is then the origin.
    if (!(windowSize.width > 0) || !(windowSize.height > 0)) return {};
    // Each axis scales on its own and y is flipped. In a 640 x 960 window, x = 320 lands at half
    // the design width, y = 0 at the full design height and y = 960 at 0.
    return {window.x * kDesignSize.width / windowSize.width,
            (windowSize.height - window.y) * kDesignSize.height / windowSize.height};
}

// --- Notifications -----------------------------------------------------------------------------

void Director::addObserver(const std::string& name, const void* owner, std::function<void()> fn) {
    if (!fn) return;
    // Duplicates are not merged: registering the same name and owner twice means two calls per
    // notification.
    observers_.push_back(std::make_shared<Observer>(Observer{name, owner, std::move(fn)}));
}

void Director::removeObserver(const void* owner) {
    // Marking comes before erasing because a postNotification under way walks its own copy, where
    // only the mark can stop a later call.
    for (auto& o : observers_) {
        if (o->owner == owner) o->removed = true;
    }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const std::shared_ptr<Observer>& o) { return o->removed; }),
                     observers_.end());
}

void Director::postNotification(const std::string& name) {
    // The copy lets handlers add or remove observers during the walk and keeps each function alive
    // while it runs. Observers added meanwhile are first called by the next notification.
    const auto listening = observers_;
    for (const auto& o : listening) {
        if (!o->removed && o->name == name) o->fn();
    }
}

// --- Services ------------------------------------------------------------------------------------

Renderer& Director::renderer() const { return attached(renderer_, "renderer"); }
Audio& Director::audio() const { return attached(audio_, "audio"); }
void Director::attach(Renderer* r) {
    renderer_ = r;
    // Passes on whatever cache is attached so far, possibly null; attaching a cache later updates
    // the renderer, so either order works.
    if (r) r->setTextureCache(textures_);
}

void Director::attach(TextureCache* t) {
    textures_ = t;
    if (renderer_) renderer_->setTextureCache(t);
}

KeyValueStore& Director::store() const { return attached(store_, "store"); }
HostServices& Director::host() const { return attached(host_, "host services"); }
FrameCache& Director::frameCache() const { return attached(frames_cache_, "frame cache"); }
TextureCache& Director::textureCache() const { return attached(textures_, "texture cache"); }

}  // namespace platform
