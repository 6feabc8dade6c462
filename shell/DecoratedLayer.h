#pragma once
// The look of the menu-like screens (main menu, info, credits, team selection): twelve
// decoration objects drifting diagonally in two lines of six, a slide-in intro, a slide-out
// outro, and for the pages a background, a panel, a title and a back button.
//
// The credits page is the plain case, written out here once:
//   entry   `buildPage(look)` then `startIntro()`
//   intro   `action1`: "ui_sfx1.mp3", the objects slide in (0.5 s), the back button and the
//           title slide in at 1 s, the panel drops in at 0.7 s with `sfx2`, the drift starts
//           at 1 s (`action2`)
//   back    the back button and the back key run `backFunc` (destination 2, the main menu)
//   outro   the back button and title slide out at once, the panel after 0.5 s, the objects
//           after 0.8 s; when the lower line is off-screen, `go` (once)
// A screen that departs from it overrides `action1`, `action2` or `outro` and reuses the
// pieces (`buildDecor`, `startDrift`, `slideOutPage`, `decorOutro`).
//
// The drift: every object travels at 16 points per second (`getSpeed`) to the end of its
// line and `loopMove` puts it back at the start; each line holds six objects one step
// apart and is six steps long, so the wrap is seamless.

#include "shell/GameLayer.h"

namespace platform {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace platform

namespace lantag {

/// Where the two lines of decoration objects lie. Objects 1 to 6 (the upper line) start at
/// `upperStart`, objects 7 to 12 (the lower line) at `lowerStart`, each one `step` further;
/// a line ends six steps from its start, where its objects wrap back to the start.
struct DecorLayout {
    platform::Vec2 upperStart;
    platform::Vec2 lowerStart;
    platform::Vec2 step;
    bool flipped;  // objects drawn mirrored

    platform::Vec2 upperEnd() const { return upperStart + step * 6; }
    platform::Vec2 lowerEnd() const { return lowerStart + step * 6; }
};

namespace decor {
/// Pages (credits, info, team selection): lines running up to the left, objects flipped.
inline constexpr DecorLayout kPages{{444, 180}, {404, -534}, {-88, 139}, true};
/// Main menu: lines running up to the right, objects not flipped.
inline constexpr DecorLayout kMirrored{{-124, 180}, {-84, -534}, {88, 139}, false};
inline constexpr int kObjectCount = 12;
inline constexpr int kPerLine = 6;
/// Points per second of the drift.
inline constexpr double kDriftSpeed = 16;
inline constexpr const char* kObjectFrame = assets::kObjectFrame;
}  // namespace decor

/// What a page shows (the rest is common to every page).
struct PageLook {
    const char* panel;       // the content panel
    bool panelIsFrame;       // a sprite frame, or else a picture file
    const char* titleFrame;  // the title, a sprite frame
    int titleY;              // title height before the inset (435 on most pages)
    int backY;               // back button height before the inset (440 on most pages)
};

class DecoratedLayer : public GameLayer {
public:
    /// The twelve objects in creation order (object i has tag i).
    const NodeList& decorObjects() const { return decorObjects_; }
    /// The stored top inset, read when the page was built.
    int topInset() const { return topInset_; }
    /// The page's pieces (null before the page is built, and after it is torn down).
    platform::Sprite* background() const { return background_; }
    platform::Sprite* panel() const { return panel_; }
    platform::Sprite* title() const { return title_; }
    platform::MenuItemSprite* backItem() const { return backItem_; }

    /// Destination of the back button: the main menu.
    static constexpr int kBackDestination = 2;

protected:
    explicit DecoratedLayer(const DecorLayout& layout, platform::Color3B strokeColor = stroke::kBlack);
    ~DecoratedLayer() override;

    /// A page's entry: enables the back key and touch, reads the top inset, adds the
    /// background, the panel above the screen, the title off-screen right and the back
    /// button off-screen left in a menu.
    void buildPage(const PageLook& look);
    /// Runs `action1` as a call action on the layer (at the next action step).
    void startIntro();

    /// The intro (pages: objects, back button, title, panel, then `action2` at 1 s).
    virtual void action1();
    /// The pages' second step: the drift.
    virtual void action2();

    /// Creates the twelve objects with their 0.5 s slide in; objects 1 to 6 call
    /// `decorLanded` when they are in place.
    void buildDecor();
    virtual void decorLanded(platform::Node* /*object*/) {}
    /// Starts every object towards the end of its line; nothing once the scene is leaving
    /// (a drift started late would hold the objects on screen during the outro).
    void startDrift();
    /// The time to drift from one point to the other at 16 points per second.
    static double getSpeed(platform::Vec2 from, platform::Vec2 to);
    /// Puts an object back at the start of its line and drifts it again.
    void loopMove(platform::Node* object);

    /// The back button and the back key.
    void backFunc();
    void onBackKey() override { backFunc(); }

    /// The pages' outro: `slideOutPage` and `decorOutro(0.8, 480)`.
    void outro() override;
    /// The back button and title leave at once, the panel after 0.5 s (pending intro moves
    /// of these three stop first, so a press during the intro still clears them).
    void slideOutPage();
    /// After `delay`, every object moves off-screen in 0.5 s (objects 1 to 6 up, 7 to 12
    /// down) by `distance`, or by its own height when `distance` is 0; the end of the lower
    /// line's move calls `runGo`.
    void decorOutro(double delay, double distance);

    /// Empties the decoration list and forgets the page's pieces.
    void releaseKeptNodes() override;

    bool isUpperLine(int index) const { return index < decor::kPerLine; }

    const DecorLayout layout_;
    NodeList decorObjects_;
    int topInset_ = 0;
    platform::Sprite* background_ = nullptr;  // children of the layer, released with it
    platform::Sprite* panel_ = nullptr;
    platform::Sprite* title_ = nullptr;
    platform::MenuItemSprite* backItem_ = nullptr;
    platform::Menu* backMenu_ = nullptr;
};

}  // namespace lantag
