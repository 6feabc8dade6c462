/*
 * Examines a running scene as a player would see it: which texts and controls show, whether they
 * stay on their panels and how well a text stands out from what is behind it. One walk of the
 * visible tree in drawing order feeds the lists of texts and controls and the search for the panel
 * under a point, all in world coordinates. The panel checks read the alpha of the sprites'
 * pictures and return a sentence on a failure, or an empty string. Contrast works on drawn pixels
 * instead: `drawBehindTexts` renders the scene without its texts, and `contrastBehind` compares a
 * text's colour with that frame.
 */
#include "tests/support/ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "frontend/VerticalScrollLayer.h"
#include "hosts/gamerunner/GameRunner.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/Renderer.h"
#include "platform/resources/SpriteFrame.h"

namespace lantag::test::screen {

using platform::Color3B;
using platform::Color4B;
using platform::Label;
using platform::Node;
using platform::Rect;
using platform::Sprite;
using platform::Vec2;

namespace {

constexpr double kScreenWidth = 320, kScreenHeight = 480;

// The slack forgives rounding: against the screen's width of 320, a right edge at 320.4 is still
// inside and one at 320.6 is not.
bool inside(const Rect& inner, const Rect& outer, double slack = 0.5) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

/// The text's lines in the label's own points: its width placed by its alignment in the box,
/// from the box's top down (as far as the box lets them show).
Rect ownTextRect(const Label& label) {
    const platform::Size box = label.contentSize();
    const platform::Size text = label.textSize();
    double x = 0;
    if (label.alignment() == platform::TextAlignment::Center) x = (box.width - text.width) / 2;
    if (label.alignment() == platform::TextAlignment::Right) x = box.width - text.width;
    // Text taller than its box is cut to the box: 30 points of lines in a box 20 high give a
    // rectangle 20 high starting at y 0.
    const double height = std::min(text.height, box.height);
    return {x, box.height - height, text.width, height};
}

/// Visits the tree in drawing order (children below zero first, then the node, then the
/// rest), skipping what is hidden; `clip` is the band the node's drawing is cut to.
void visitShown(Node* node, const Rect& clip, const std::function<void(Node*, const Rect&)>& at) {
    if (!node->isVisible()) return;
    Rect band = clip;
    // From here down the node's own band takes the place of the inherited one. Callers compare it
    // with world rectangles, so it has to be in the same coordinates.
    if (auto* clipping = dynamic_cast<platform::ClippingNode*>(node)) band = clipping->clipRect();
    if (auto* list = dynamic_cast<VerticalScrollLayer*>(node)) band = list->clipBand();
    const auto& children = node->children();
    std::size_t i = 0;
    // Stops at the first child at zero or above, so it relies on the children being sorted by z
    // order.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) visitShown(children[i], band, at);
    at(node, band);
    for (; i < children.size(); ++i) visitShown(children[i], band, at);
}

/// The nodes drawn before `last`, in drawing order, with their clipping bands.
struct Drawn {
    Node* node;
    Rect band;
};
std::vector<Drawn> drawnBefore(headless::GameRunner& game, const Node* last) {
    std::vector<Drawn> before;
    bool reached = false;
    if (platform::Scene* scene = game.scene()) {
        visitShown(scene, {0, 0, kScreenWidth, kScreenHeight}, [&](Node* n, const Rect& band) {
            // Set before the test below, so `last` itself is left out, while its children below
            // zero, drawn earlier, are included. If the walk never meets `last`, the result is
            // every node shown.
            if (n == last) reached = true;
            if (!reached) before.push_back({n, band});
        });
    }
    return before;
}

/// The alpha of the sprite's picture at a point of its content (0 outside it).
int alphaAt(const Sprite& sprite, Vec2 p) {
    const platform::SpriteFrame* frame = sprite.spriteFrame();
    if (!frame || !frame->texture()) return 0;
    // A flipped sprite shows its picture mirrored, so the point is mirrored back: in a content 50
    // wide, x 10 reads the picture at 40.
    if (sprite.isFlipX()) p.x = sprite.contentSize().width - p.x;
    // An atlas may store a picture without its transparent margins. A point in such a margin has
    // no pixel and counts as clear.
    const Rect place = frame->trimmedRectInOriginal();
    if (!place.containsPoint(p) || place.width <= 0 || place.height <= 0) return 0;
    const double u = (p.x - place.minX()) / place.width;   // from the left
    const double s = (p.y - place.minY()) / place.height;  // from the bottom
    const Rect r = frame->rect();
    double px, py;
    if (frame->isRotated()) {
        // A rotated frame lies a quarter turn clockwise in the atlas, while its rectangle keeps
        // the upright size. A picture 40 wide and 20 high covers 20 by 40 pixels there, so height
        // runs along the texture's x and width along its y.
        px = r.x + s * r.height;
        py = r.y + u * r.width;
    } else {
        px = r.x + u * r.width;
        // Texture rows count from the top and `s` from the bottom, hence the reversal.
        py = r.y + (1 - s) * r.height;
    }
    return frame->texture()->pixelAt(static_cast<int>(px), static_cast<int>(py)).a;
}

// The relative luminance of WCAG, from 0 for black to 1 for white: each sRGB channel is made
// linear first, then weighted.
double luminance(Color3B c) {
    const auto channel = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

}  // namespace

bool opaqueAt(const Sprite& sprite, Vec2 world) {
    // The world point is taken back into the sprite's own points, so scale, rotation and position
    // are all accounted for. Opaque means at least about half alpha, which leaves the faint outer
    // part of a soft edge outside.
    return alphaAt(sprite, sprite.nodeToWorldTransform().inverted().apply(world)) >= 128;
}

Rect pictureRect(const Sprite& sprite) {
    Rect place = sprite.spriteFrame() ? sprite.spriteFrame()->trimmedRectInOriginal() : Rect{};
    // Mirrors the place within the content: a picture from 5 to 35 in a content 50 wide shows from
    // 15 to 45.
    if (sprite.isFlipX()) place.x = sprite.contentSize().width - place.maxX();
    return sprite.nodeToWorldTransform().applyToRect(place);
}

std::vector<ShownText> shownTexts(headless::GameRunner& game) {
    std::vector<ShownText> texts;
    platform::Scene* scene = game.scene();
    if (!scene) return texts;
    visitShown(scene, {0, 0, kScreenWidth, kScreenHeight}, [&](Node* node, const Rect& band) {
        auto* label = dynamic_cast<Label*>(node);
        if (!label || dynamic_cast<Label*>(label->parent())) return;  // outline copies go with their label
        if (label->opacity() == 0 || label->getString().find_first_not_of(" \n") == std::string::npos) return;
        const Rect box = label->nodeToWorldTransform().applyToRect(ownTextRect(*label));
        if (box.width <= 0 || box.height <= 0) return;
        if (!inside(box, band)) return;  // in a scrolling band, only what the band shows whole
        texts.push_back({label, label->getString(), box});
    });
    return texts;
}

bool onScreen(const Rect& box) { return inside(box, {0, 0, kScreenWidth, kScreenHeight}); }

namespace {

// Both sides must cover the screen: a strip 320 wide but only 100 high can still be a panel.
bool isBackground(const Rect& bounds) { return bounds.width >= kScreenWidth && bounds.height >= kScreenHeight; }

Rect boundsOf(const Sprite& sprite) {
    return sprite.nodeToWorldTransform().applyToRect({0, 0, sprite.contentSize().width, sprite.contentSize().height});
}

/// The topmost panel-sized sprite drawn before `node` that is opaque at `point` (and not cut
/// away there by a scrolling band).
Sprite* panelUnder(headless::GameRunner& game, const Node* node, Vec2 point) {
    const std::vector<Drawn> before = drawnBefore(game, node);
    // Backwards through the drawing order, so the first match is the topmost one.
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        auto* sprite = dynamic_cast<Sprite*>(it->node);
        if (!sprite || sprite->opacity() == 0 || !it->band.containsPoint(point)) continue;
        const Rect bounds = boundsOf(*sprite);
        if (bounds.width < kLeastPanelWidth) continue;
        // A background ends the search with no panel, since panels drawn before it lie beneath it.
        // A sprite that is merely clear at the point is passed over, and the search goes on below.
        if (isBackground(bounds)) return nullptr;
        if (opaqueAt(*sprite, point)) return sprite;
    }
    return nullptr;
}

Vec2 middleOf(const Rect& box) { return {box.minX() + box.width / 2, box.minY() + box.height / 2}; }

std::string describe(const Rect& box) {
    return "x " + std::to_string(box.minX()) + " to " + std::to_string(box.maxX()) + ", y " +
           std::to_string(box.minY()) + " to " + std::to_string(box.maxY());
}

std::string nameOf(const Sprite& sprite) { return sprite.frameName().empty() ? sprite.fileName() : sprite.frameName(); }

}  // namespace

Sprite* panelBehind(headless::GameRunner& game, const ShownText& text) {
    return panelUnder(game, text.label, middleOf(text.box));
}

Sprite* panelOf(headless::GameRunner& game, const Node& node, const Rect& box) {
    // A panel among the ancestors wins over whatever lies under the box, so a child that has
    // slipped off its panel is still measured against it.
    for (Node* up = node.parent(); up; up = up->parent()) {
        auto* sprite = dynamic_cast<Sprite*>(up);
        if (!sprite) continue;
        const Rect bounds = boundsOf(*sprite);
        if (bounds.width >= kLeastPanelWidth && !isBackground(bounds)) return sprite;
    }
    return panelUnder(game, &node, middleOf(box));
}

std::string acrossPanelEdge(headless::GameRunner& game, const Node& node, const Rect& box, const std::string& what) {
    const Sprite* panel = panelOf(game, node, box);
    if (!panel) return "";
    // A grid of points over the box, a point in from its edges: all on the panel, or (for
    // what merely lies over a panel) none.
    constexpr int kSteps = 6;
    // Seven by seven, 49 points in all. A box 50 wide from x 10 is sampled at 11, 19, 27 and so on
    // to 59.
    int on = 0, all = 0;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const Vec2 p{box.minX() + 1 + (box.width - 2) * i / kSteps, box.minY() + 1 + (box.height - 2) * j / kSteps};
            ++all;
            if (opaqueAt(*panel, p)) ++on;
        }
    }
    bool partOfPanel = false;
    for (const Node* up = node.parent(); up; up = up->parent()) partOfPanel = partOfPanel || up == panel;
    // No point on the panel is fine for something that only lies near it, but not for the panel's
    // own descendant, which should be on it. Any mixture of on and off is reported for both.
    if (on == all || (on == 0 && !partOfPanel)) return "";
    const Rect place = boundsOf(*panel);
    return what + " (" + describe(box) + ") lies across the edge of its panel " + nameOf(*panel) + " (" +
           describe(place) + ")";
}

std::vector<ShownControl> shownControls(headless::GameRunner& game) {
    std::vector<ShownControl> controls;
    platform::Scene* scene = game.scene();
    if (!scene) return controls;
    visitShown(scene, {0, 0, kScreenWidth, kScreenHeight}, [&](Node* node, const Rect& band) {
        auto* item = dynamic_cast<platform::MenuItemSprite*>(node);
        if (!item || item->opacity() == 0) return;
        // Judges the picture the player sees now: a pressed item shows its selected image, if it
        // has one.
        Sprite* picture = item->isSelected() && item->selectedImage() ? item->selectedImage() : item->normalImage();
        if (!picture || !picture->isVisible() || picture->opacity() == 0) return;
        const Rect box = pictureRect(*picture);
        // Waiting off the screen to slide in, or cut away by a scrolling band, it shows nothing.
        if (!box.intersects(band) || ((band.width < kScreenWidth || band.height < kScreenHeight) && !inside(box, band)))
            return;
        controls.push_back({item, nameOf(*picture), box});
    });
    return controls;
}

Span panelSpan(const Sprite& panel, const ShownText& text) {
    const double y = text.box.minY() + text.box.height / 2;
    const double middle = text.box.minX() + text.box.width / 2;
    // Grows from the text's middle in steps of half a point until the panel's picture turns clear,
    // at the text's mid height only. A hole in the panel therefore ends the span too. The limits
    // of one screen width to either side of the screen make sure the walk ends.
    Span span{middle, middle};
    while (span.left > -kScreenWidth && opaqueAt(panel, {span.left - 0.5, y})) span.left -= 0.5;
    while (span.right < 2 * kScreenWidth && opaqueAt(panel, {span.right + 0.5, y})) span.right += 0.5;
    return span;
}

std::string leavesPanel(headless::GameRunner& game, const ShownText& text) {
    const Sprite* panel = panelBehind(game, text);
    if (!panel) return "";
    const Span span = panelSpan(*panel, text);
    // The text has to keep the margin on both sides: a span from 40 to 280 with a margin of 4
    // would allow x 44 to 276.
    if (text.box.minX() >= span.left + kPanelMargin && text.box.maxX() <= span.right - kPanelMargin) return "";
    const std::string name = nameOf(*panel);
    return "\"" + text.text + "\" runs from x " + std::to_string(text.box.minX()) + " to " +
           std::to_string(text.box.maxX()) + ", its panel " + name + " from " + std::to_string(span.left) + " to " +
           std::to_string(span.right);
}

Color4B Frame::at(double x, double y) const {
    const int px = std::clamp(static_cast<int>(x * width / kScreenWidth), 0, width - 1);
    // Pixel rows run down from the top while y runs up. In a frame of 640 by 960, the point (160,
    // 360) is pixel (320, 240). At y 0 the sum gives 960, one past the last row, which the clamp
    // brings back.
    const int py = std::clamp(static_cast<int>((kScreenHeight - y) * height / kScreenHeight), 0, height - 1);
    return pixels[static_cast<std::size_t>(py) * width + px];
}

Frame drawNow(headless::GameRunner& game) {
    Frame frame;
    platform::Renderer& renderer = game.director().renderer();
    // Draws the scene as it stands, without advancing the game, so the frame matches rectangles
    // measured just before.
    renderer.drawFrame(game.director().drawList());
    renderer.readPixels(frame.pixels, frame.width, frame.height);
    return frame;
}

Frame drawBehindTexts(headless::GameRunner& game, const std::vector<ShownText>& texts) {
    std::vector<Label*> hidden;
    for (const ShownText& t : texts) {
        // Only labels hidden here are remembered, so the loop after the drawing doesn't reveal one
        // that was invisible already.
        if (!t.label->isVisible()) continue;
        t.label->setVisible(false);
        hidden.push_back(t.label);
    }
    Frame frame = drawNow(game);
    for (Label* label : hidden) label->setVisible(true);
    return frame;
}

// The order of the colours doesn't matter. The ratio runs from 1 for equal luminance to 21 for
// black on white (1.05 / 0.05).
double contrastRatio(Color3B a, Color3B b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double contrastBehind(const ShownText& text, const Frame& backdrop) {
    std::vector<double> ratios;
    const Color3B ink = text.label->color();
    // Samples the middle of each square point of the box: one 60 by 12 gives 720 ratios. Points
    // off the screen are left out, as `at` would clamp them to pixels at the border.
    for (double y = text.box.minY() + 0.5; y < text.box.maxY(); y += 1) {
        for (double x = text.box.minX() + 0.5; x < text.box.maxX(); x += 1) {
            if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
            const Color4B c = backdrop.at(x, y);
            ratios.push_back(contrastRatio(ink, {c.r, c.g, c.b}));
        }
    }
    // With nothing of the text on the screen there is nothing to compare, and the highest possible
    // ratio is returned.
    if (ratios.empty()) return 21;
    // The median, so a few stray pixels behind the text don't decide the result. An even count
    // takes the upper of the middle two: 2, 3, 5 and 9 give 5.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

bool drawsMirrored(const Node& node) {
    // A flip is the sprite's own; a mirroring transform anywhere above turns the determinant.
    const platform::AffineTransform t = node.nodeToWorldTransform();
    // A negative determinant means an odd number of mirrorings, so a flipped sprite under a
    // mirroring parent reads the right way round again. A half turn has a and d both at -1, which
    // gives 1: turned, but not mirrored.
    return node.isFlipX() != (t.a * t.d - t.b * t.c < 0);
}

}  // namespace lantag::test::screen
