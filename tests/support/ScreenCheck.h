#pragma once
// What a player can read on the screen, measured on the scene graph and on the software
// renderer's pixels: where each text lies, whether it stays on the screen and on the panel
// behind it, how well it stands out from what lies behind it, and whether a figure's number
// reads the right way round.
//
//     const auto texts = screen::shownTexts(game());
//     for (const auto& t : texts) EXPECT_TRUE(screen::onScreen(t.box)) << t.text;
//     const screen::Frame backdrop = screen::drawBehindTexts(game(), texts);
//     for (const auto& t : texts) EXPECT_GE(screen::contrastBehind(t, backdrop), 4.5) << t.text;

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {
class Label;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace platform

namespace lantag::headless {
class GameRunner;
}

namespace lantag::test::screen {

/// A text the screen shows: the label, its words, and the rectangle its lines cover in
/// design points (its own width, placed by its alignment in its box; a text wider than its
/// box spills over both ends the box cuts it at).
struct ShownText {
    platform::Label* label = nullptr;
    std::string text;
    platform::Rect box;
};

/// Every text the running scene shows: labels visible all the way up, not transparent, with
/// text, inside any clipping band around them (the copies that outline a label are part of
/// it), in drawing order.
std::vector<ShownText> shownTexts(headless::GameRunner& game);

/// The text lies on the 320 x 480 screen.
bool onScreen(const platform::Rect& box);

/// The panel behind a text: the topmost sprite drawn before it that is opaque under the
/// text's middle, at least `kLeastPanelWidth` wide; none for a text over the full-screen
/// background alone.
inline constexpr double kLeastPanelWidth = 60;
platform::Sprite* panelBehind(headless::GameRunner& game, const ShownText& text);
/// How far the panel's opaque picture reaches to the left and the right of the text's middle,
/// along the text's middle row, in design points (its border included).
struct Span {
    double left = 0, right = 0;
};
Span panelSpan(const platform::Sprite& panel, const ShownText& text);
/// A text keeps this far inside its panel's edge (the border is a few points wide).
inline constexpr double kPanelMargin = 4;
/// Why the text leaves its panel, or "" when it stays inside it (or has none).
std::string leavesPanel(headless::GameRunner& game, const ShownText& text);

/// A control the screen shows: a menu item visible all the way up, at least partly on the
/// screen and, in a scrolling band, whole in it; and where its picture lies.
struct ShownControl {
    platform::MenuItemSprite* item = nullptr;
    std::string name;  // its picture's frame
    platform::Rect box;
};
std::vector<ShownControl> shownControls(headless::GameRunner& game);
/// The panel a node belongs to: the panel it is drawn on as part of (a sprite above it in the
/// tree, at least `kLeastPanelWidth` wide), or else the panel behind the middle of `box`.
platform::Sprite* panelOf(headless::GameRunner& game, const platform::Node& node, const platform::Rect& box);
/// Why `box` (the place of `what`, drawn by `node`) lies across its panel's edge, part on the
/// panel and part off it (or, for a part of the panel, wholly off it); "" when it does not.
std::string acrossPanelEdge(headless::GameRunner& game, const platform::Node& node, const platform::Rect& box,
                            const std::string& what);

/// Whether the sprite's picture is opaque (alpha of at least half) at a point of the screen.
bool opaqueAt(const platform::Sprite& sprite, platform::Vec2 world);
/// Where the sprite's picture, its transparent border trimmed, lies on the screen.
platform::Rect pictureRect(const platform::Sprite& sprite);

/// A frame drawn by the software renderer, as design-point colours.
struct Frame {
    int width = 0, height = 0;
    std::vector<platform::Color4B> pixels;
    /// The colour at the design point (x, y) (origin bottom-left).
    platform::Color4B at(double x, double y) const;
};
/// Draws the running scene as it stands now.
Frame drawNow(headless::GameRunner& game);
/// Draws it with the given texts (and their outlines) hidden: what lies behind them.
Frame drawBehindTexts(headless::GameRunner& game, const std::vector<ShownText>& texts);

/// The contrast ratio of two colours by their relative luminance, 1 to 21.
double contrastRatio(platform::Color3B a, platform::Color3B b);
/// How the text's colour stands out from the pixels behind its box in `backdrop`: the median
/// of its contrast with each of them.
double contrastBehind(const ShownText& text, const Frame& backdrop);
/// Legible text needs this much contrast.
inline constexpr double kLeastContrast = 4.5;

/// Whether `node` shows its picture mirrored on the screen: its own flip, or else a mirroring
/// transform of its own or of a node above it (a negative scale on one axis).
bool drawsMirrored(const platform::Node& node);

}  // namespace lantag::test::screen
