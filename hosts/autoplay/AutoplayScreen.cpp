/*
 * Every lookup walks the node tree afresh, so answers hold only for the moment of the call.
 * findAll gathers the candidates, and its order decides which match counts as first. Hidden
 * branches are walked too, which is why the lookups built on it test isShown themselves. Button
 * lookups then measure the surviving nodes in world space.
 */
#include "hosts/autoplay/AutoplayScreen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Node.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"

namespace lantag::headless::screen {

namespace {
// A finger reaches only what is on the screen.
constexpr Rect kScreen{0, 0, 320, 480};
}  // namespace

Vec2 worldPosition(const Node& node) {
    // A position is given in the parent's space, so the parent converts it; a root's position is
    // taken as it stands.
    return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

Rect worldRect(const Node& node) {
    const platform::Size size = node.contentSize();
    // All four corners are converted because a turned or mirrored node can put any of them
    // leftmost or lowest. Corners landing at x 50 and 10 still give x 10 and width 40.
    const Vec2 corners[] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Vec2 c : corners) {
        const Vec2 w = node.convertToWorldSpace(c);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool isShown(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

namespace {
void collect(Node* node, const std::function<bool(const Node&)>& match, std::vector<Node*>& out) {
    // Adding the node before its children puts a parent ahead of its descendants in the result.
    if (match(*node)) out.push_back(node);
    for (Node* child : node->children()) collect(child, match, out);
}
}  // namespace

std::vector<Node*> findAll(Node* root, const std::function<bool(const Node&)>& match) {
    std::vector<Node*> out;
    if (root) collect(root, match, out);
    return out;
}

std::string pictureOf(const Node& node) {
    const auto* sprite = dynamic_cast<const platform::Sprite*>(&node);
    if (!sprite) return "";
    return sprite->frameName().empty() ? sprite->fileName() : sprite->frameName();
}

std::optional<std::string> textOf(const Node& node) {
    const auto* label = dynamic_cast<const platform::Label*>(&node);
    if (!label) return std::nullopt;
    return label->getString();
}

Node* findPicture(Node* root, const std::string& frame) {
    const auto found = findAll(root, [&](const Node& n) { return pictureOf(n) == frame && isShown(n); });
    return found.empty() ? nullptr : found.front();
}

Node* findText(Node* root, const std::string& text) {
    // A node that is no label yields nullopt, which equals no string, so even an empty `text`
    // matches labels only.
    const auto found = findAll(root, [&](const Node& n) { return textOf(n) == text && isShown(n); });
    return found.empty() ? nullptr : found.front();
}

std::vector<std::string> texts(Node* root) {
    std::vector<std::string> out;
    for (Node* n : findAll(root, [](const Node& n) { return textOf(n).has_value() && isShown(n); })) {
        out.push_back(*textOf(*n));
    }
    return out;
}

std::optional<int> numberAfter(Node* root, const std::string& prefix) {
    for (const std::string& text : texts(root)) {
        // The text must be longer than the prefix, so a label holding the prefix alone is passed
        // over.
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0) {
            const char* digits = text.c_str() + prefix.size();
            char* end = nullptr;
            const long value = std::strtol(digits, &end, 10);
            // If strtol consumed nothing, the search moves on to the next label. With prefix
            // "Coins: ", "Coins: none" is skipped and "Coins: 120 left" gives 120.
            if (end != digits) return static_cast<int>(value);
        }
    }
    return std::nullopt;
}

std::optional<Vec2> buttonCentre(Node* root, const std::string& frame) {
    for (Node* n : findAll(root, [](const Node& n) { return dynamic_cast<const platform::MenuItemSprite*>(&n); })) {
        const auto* item = static_cast<const platform::MenuItemSprite*>(n);
        if (!isShown(*item) || !item->normalImage() || pictureOf(*item->normalImage()) != frame) continue;
        const Rect r = worldRect(*item);
        const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // A button centred off the screen doesn't end the search, as a later one may show the same
        // picture. With x 300 and width 60 the centre is 330, beyond the 320 edge, though part of
        // it shows.
        if (kScreen.containsPoint(centre)) return centre;
    }
    return std::nullopt;
}

std::vector<Rect> buttonRects(Node* root) {
    std::vector<Rect> out;
    for (Node* n : findAll(root, [](const Node& n) { return dynamic_cast<const platform::MenuItemSprite*>(&n); })) {
        // Visibility alone decides here: unlike buttonCentre, no rectangle is tested against
        // kScreen.
        if (isShown(*n)) out.push_back(worldRect(*n));
    }
    return out;
}

}  // namespace lantag::headless::screen
