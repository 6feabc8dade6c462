#pragma once
// The pattern every front-end and result scene follows.
//
// A screen is one scene holding one layer of its own class. The class gets its static
// `create` and `scene` factories and its dump name from `SceneFactory`:
//
//     class CreditsScene : public SceneFactory<CreditsScene, DecoratedLayer> {
//     public:
//         static constexpr const char* kClassName = scenes::kCreditsScene;
//         CreditsScene();                       // passes its look to the base
//     protected:
//         void buildScene() override;           // everything the screen shows
//         void go() override;                   // where it leads
//     };
//
//     Director::get().replaceScene(CreditsScene::scene());
//
// Life of a scene layer:
//   - `create` only runs the base layer's initialisation; nothing is built yet.
//   - When the scene becomes active, `buildScene` runs (enable the back key and touch there if
//     the screen takes them), then the base layer's entry carries the call to the children.
//     Anything that must wait a frame is run as an action (`callSoon`, `runAfter`).
//   - When the scene stops being active, the teardown runs, always and in this order: the back
//     key and touch are disabled; the layer's timers and actions stop; every child is removed
//     with clean-up (their actions and timers stop); `releaseKeptNodes` empties the lists the
//     scene keeps; children still left are removed; `unloadSceneAtlases` runs; the base
//     layer's exit runs. After that no node and no callback of the scene remains.
//   - Leaving: a navigating button calls `navigate(destination)`. The first call plays
//     "button.mp3", records the destination, runs `outro` 0.1 s later and marks the scene as
//     leaving; every later call is ignored (one navigation per scene). The outro ends by
//     calling `runGo`, which calls `go` once however often it is reached.
//   - Sound cues `sfx1`/`sfx2`/`sfx3` and the outline colour of `addStroke` are the scene's
//     data, given to the constructor (tables below).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Layer.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/nodes/Label.h"
#include "shell/Assets.h"

namespace platform {
class Audio;
class HostServices;
class KeyValueStore;
}  // namespace platform

namespace lantag {

/// The effect every button press plays first.
inline constexpr const char* kButtonSound = assets::sounds::kButton;

/// A scene's three sound cues; an empty name plays nothing.
struct SoundCues {
    const char* sfx1;
    const char* sfx2;
    const char* sfx3;
};

namespace cues {
/// Credits, info, main menu, team selection.
inline constexpr SoundCues kMenu{assets::sounds::kUi2, assets::sounds::kUi3, ""};
inline constexpr SoundCues kVersus{assets::sounds::kVersus1, assets::sounds::kVersus2, assets::sounds::kUi1};
inline constexpr SoundCues kResult{assets::sounds::kVersus1, assets::sounds::kUi2, assets::sounds::kUi3};
inline constexpr SoundCues kFinalResult{assets::sounds::kUi1, assets::sounds::kUi2, assets::sounds::kUi3};
/// Scenes without cues (splash, logo, loading).
inline constexpr SoundCues kNone{"", "", ""};
}  // namespace cues

namespace stroke {
/// Loading, versus intro, result, final result (`addStroke`).
inline constexpr platform::Color3B kCyan{0, 254, 254};
/// Team selection (`addStroke`), final result (`addStroke2`).
inline constexpr platform::Color3B kBlack{0, 0, 0};
}  // namespace stroke

class GameLayer : public platform::Layer {
public:
    using NodeList = std::vector<platform::RefPtr<platform::Node>>;

    /// Whether an outro is running; once true it stays true for this scene.
    bool isLeaving() const { return isLeaving_; }
    /// Where `go` leads; set by the button that started the outro (0 before).
    int destination() const { return destination_; }

    /// Play the scene's cue (nothing when the scene has no such cue).
    void sfx1();
    void sfx2();
    void sfx3();
    const SoundCues& soundCues() const { return cues_; }

    /// Gives `label` a one-point outline in the scene's outline colour: four copies of its
    /// text, offset by one point diagonally, drawn behind it. Replaces an earlier outline.
    /// Pass the size, box and alignment the label was made with; call again after changing
    /// its text. (`addOutline` in shell/Stroke.h does the same in any colour.)
    void addStroke(platform::Label* label, double fontSize, platform::Size box,
                   platform::TextAlignment alignment);
    platform::Color3B strokeColor() const { return strokeColor_; }

    /// The "not enough coins" notice (null until first shown).
    platform::Label* noticeLabel() const { return noticeLabel_; }
    static constexpr double kNoticeSeconds = 1.5;

    // The engine's entry and exit, fixed by the pattern; scenes use the hooks below.
    void onEnter() final;
    void onExit() final;

protected:
    GameLayer(const SoundCues& cues, platform::Color3B strokeColor);
    ~GameLayer() override;

    /// Builds everything the screen shows; runs when the scene becomes active, before the
    /// base layer's entry reaches the children.
    virtual void buildScene() = 0;
    /// Teardown step: empties the lists of nodes the scene keeps (overrides call the base).
    virtual void releaseKeptNodes() {}
    /// Last teardown step before the base exit: unload the atlases this scene owns.
    virtual void unloadSceneAtlases() {}

    /// The one-navigation rule. The first call plays "button.mp3", sets the destination,
    /// runs `outro` after `delay` seconds and marks the scene leaving, and returns true.
    /// While leaving it does nothing and returns false.
    bool navigate(int destination, double delay = 0.1);
    /// The same without the button sound, for a caller that checked `isLeaving` and played
    /// it already: sets the destination, runs `outro` after `delay`, marks the scene leaving.
    void startLeaving(int destination, double delay = 0.1);
    /// The slide-out before `go` (default: `runGo` at once).
    virtual void outro() { runGo(); }
    /// Replaces the scene by the one `destination` names.
    virtual void go() {}
    /// Calls `go` the first time only (an outro may reach its end on several nodes at once).
    void runGo();

    /// Runs `fn` as a one-shot call action on the layer (at the next action step).
    void callSoon(std::function<void()> fn);
    /// Runs `fn` after `seconds` as a delayed call action on the layer.
    void runAfter(double seconds, std::function<void()> fn);

    /// Tells the player the balance is short of a price: "Not enough tovikcoins" at the foot
    /// of the screen for kNoticeSeconds (from the start again when shown already), in cyan
    /// outlined in black, which reads on every screen's dark foot whatever its outline colour.
    void showNotEnoughCoins();

    /// Removes every node of `list` from its parent with clean-up and empties the list.
    static void releaseList(NodeList& list);

    // Shortcuts to the director's services.
    static platform::KeyValueStore& store();
    static platform::Audio& audio();
    static platform::HostServices& host();
    static void playEffect(const std::string& file);

private:
    void tearDown();

    SoundCues cues_;
    platform::Color3B strokeColor_;
    int destination_ = 0;
    bool isLeaving_ = false;
    bool hasGone_ = false;
    platform::Label* noticeLabel_ = nullptr;  // a child of the layer, released with it
};

/// Gives `Derived` (a GameLayer subclass through `Base`) its static factories and its name
/// in node dumps. `Derived` declares `static constexpr const char* kClassName`, and a
/// public default constructor that passes its look to `Base`.
template <class Derived, class Base = GameLayer>
class SceneFactory : public Base {
public:
    using Base::Base;

    /// A new layer (only the base layer's initialisation has run), handed to the release
    /// pool; null when initialisation failed.
    static Derived* create() { return platform::make<Derived>(); }
    /// A new scene holding a new layer of this class as its only child. Scene changes
    /// always go through this.
    static platform::Scene* scene() {
        platform::Scene* s = platform::Scene::create();
        if (s) {
            if (Derived* layer = create()) s->addChild(layer);
        }
        return s;
    }
    std::string kindName() const override { return Derived::kClassName; }
};

}  // namespace lantag
