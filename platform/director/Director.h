#pragma once
// The director runs one scene at a time and steps the whole engine one frame at a time.
// It is also where game code finds the engine's services.
//
// The order inside one frame (`stepFrame`):
//   1. Input queued since the last frame is dispatched (touches, the back key, posted host
//      calls), each handler to its end. Off during a transition.
//   2. The actions step (an action run during step 1 takes its first step now).
//   3. The per-frame updates, in the order they were scheduled.
//   4. The timers, in the order they were scheduled.
//   5. A scene replacement asked for during the frame takes effect. Without a transition the
//      old scene's exit runs (and its clean-up: its actions and timers stop), then the new
//      scene's entry. With a transition the new scene's entry runs now and the old scene's
//      exit when the transition ends, in the frame that reaches its duration. A second request
//      in the same frame replaces the first; the scene never shown is released unused. A
//      request made during a transition takes effect in the frame the transition ends.
//   6. The release pool is drained (the scene that was replaced goes here), and nodes that
//      nothing but their pending actions holds go too (they can never run again).
// During a transition touches and the back key reach nobody; posted calls (the host's
// answers) are kept and run at the first input step after it.
// Drawing is the host's, after the step: it hands the renderer `drawList()`.
//
// Time is counted in double precision; frame n ends at n / 60 s.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/actions/ActionManager.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/input/TouchDispatcher.h"
#include "platform/random/Random.h"
#include "platform/render/DrawList.h"
#include "platform/scheduler/Scheduler.h"

namespace platform {

class Scene;
class EngineContext;
class Renderer;
class Audio;
class KeyValueStore;
class HostServices;
class FrameCache;
class TextureCache;

/// How a scene replacement is shown.
struct Transition {
    enum class Kind { None, CrossFade, FadeThroughColor };
    Kind kind = Kind::None;
    double duration = 0;
    Color3B color = Color3B::black();

    static Transition none() { return {}; }
    /// The old scene fades out while the new one fades in, over `seconds`.
    static Transition crossFade(double seconds) { return {Kind::CrossFade, seconds, {}}; }
    /// The old scene fades into `color` in the first half, the new one out of it in the second.
    static Transition fadeThrough(double seconds, Color3B color) {
        return {Kind::FadeThroughColor, seconds, color};
    }
};

class Director {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;
    static constexpr Size kDesignSize = platform::kDesignSize;

    /// The director of this process (the one most recently constructed and still alive).
    static Director* current();
    /// Like `current`, but throws std::logic_error when there is none.
    static Director& get();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- Scenes ----------------------------------------------------------------------------
    /// Runs the first scene at once (its entry runs now).
    void runWithScene(Scene* scene);
    /// Asks for a replacement; it takes effect at the end of the current frame.
    void replaceScene(Scene* scene, const Transition& transition = Transition::none());
    /// The scene being shown; during a transition, the incoming one.
    Scene* runningScene() const;
    /// During a transition: the outgoing scene, the progress 0..1 and the kind; else null.
    struct TransitionState {
        Scene* outgoing = nullptr;
        Scene* incoming = nullptr;
        Transition transition;
        double progress = 0;
    };
    const TransitionState* activeTransition() const;
    /// What the frame shows, for the renderer: the running scene, or during a transition the
    /// outgoing and the incoming scene cross-faded or faded through the colour; the
    /// frame-rate overlay when it is on.
    DrawList drawList() const;
    /// Told of every scene entry and exit the director runs, just before the scene's own
    /// handler (the headless driver traces them). An empty listener removes it.
    enum class ScenePhase { Enter, Exit };
    using SceneListener = std::function<void(Scene*, ScenePhase)>;
    void setSceneListener(SceneListener listener) { sceneListener_ = std::move(listener); }
    /// Called at the end of a frame in which a scene left and was let go (its nodes gone).
    void setSceneGoneListener(std::function<void()> listener) { sceneGoneListener_ = std::move(listener); }

    // --- The loop ----------------------------------------------------------------------------
    /// One whole frame of `kFrameInterval` (does nothing but drain the pool while paused).
    void stepFrame();
    /// Going to the background: actions, timers and transitions stop advancing; every node's
    /// own pause state is left as it was.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// Ends the application: the host stops its loop when it sees this.
    void end();
    bool hasEnded() const { return ended_; }
    /// Frames stepped so far, paused ones included.
    uint64_t frameCount() const { return frames_; }
    /// Game time in seconds (frames stepped while not paused / 60).
    double time() const;

    // --- Input (queued by the host, dispatched at the next frame's input step) -------------
    void queueTouchBegan(int id, Vec2 design);
    void queueTouchMoved(int id, Vec2 design);
    void queueTouchEnded(int id, Vec2 design);
    void queueTouchCancelled(int id, Vec2 design);
    void queueBackKey();
    /// Runs `call` at the next input step (the host's confirmations arrive this way).
    void post(std::function<void()> call);
    /// Window pixels (origin top-left, y down) to design points, exact fit.
    static Vec2 windowToDesign(Vec2 window, Size windowSize);

    // --- Notifications -----------------------------------------------------------------------
    void addObserver(const std::string& name, const void* owner, std::function<void()> fn);
    void removeObserver(const void* owner);
    void postNotification(const std::string& name);

    // --- Services ----------------------------------------------------------------------------
    ActionManager& actions() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    TouchDispatcher& touches() { return touches_; }
    Random& random() { return random_; }

    /// Backends chosen by the host at start-up (not owned). Each getter throws
    /// std::logic_error when its service was not attached.
    /// The renderer is handed the texture cache attached here, and the cache attached later.
    void attach(Renderer* r);
    void attach(Audio* a) { audio_ = a; }
    void attach(KeyValueStore* s) { store_ = s; }
    void attach(HostServices* h) { host_ = h; }
    void attach(FrameCache* f) { frames_cache_ = f; }
    void attach(TextureCache* t);
    Renderer& renderer() const;
    Audio& audio() const;
    KeyValueStore& store() const;
    HostServices& host() const;
    FrameCache& frameCache() const;
    TextureCache& textureCache() const;
    bool hasRenderer() const { return renderer_ != nullptr; }
    bool hasTextureCache() const { return textures_ != nullptr; }

    /// The frame-rate overlay (off at start-up).
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayingStats() const { return displayStats_; }

private:
    void dispatchInput();
    void applySceneRequest();
    void advanceTransition(double dt);
    void finishTransition();
    void deliverBackKey();
    /// The scene's last moment as the shown one: its exit, its clean-up, its reference.
    void retire(Scene* scene);
    /// A requested scene displaced before it was shown: its actions and timers stop.
    void discardUnshown(Scene* scene);
    /// Drains the release pool, then lets go of nodes only their pending actions held.
    void releaseGarbage();
    /// Runs the scene's entry, telling the scene listener first.
    void enter(Scene* scene);

    ActionManager actions_;
    Scheduler scheduler_;
    TouchDispatcher touches_;
    Random random_;

    struct QueuedInput;
    std::vector<std::unique_ptr<QueuedInput>> input_;  // in the order it arrived
    struct Observer;
    std::vector<std::shared_ptr<Observer>> observers_;

    Scene* running_ = nullptr;  // retained
    Scene* requested_ = nullptr;  // retained
    Transition requestedTransition_;
    TransitionState transition_;
    double transitionElapsed_ = 0;
    bool inTransition_ = false;

    bool paused_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
    uint64_t frames_ = 0;
    uint64_t steppedFrames_ = 0;

    Renderer* renderer_ = nullptr;
    Audio* audio_ = nullptr;
    KeyValueStore* store_ = nullptr;
    HostServices* host_ = nullptr;
    FrameCache* frames_cache_ = nullptr;
    TextureCache* textures_ = nullptr;
    bool sceneRetired_ = false;  // a scene went this frame: its pictures may go too
    SceneListener sceneListener_;
    std::function<void()> sceneGoneListener_;
    // What the nodes reach this director through; last, so it stays current to the end.
    class NodesContext;
    std::unique_ptr<NodesContext> context_;
};

}  // namespace platform
