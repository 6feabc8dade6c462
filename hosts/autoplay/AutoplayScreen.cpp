/*
 * Flattens the node tree under a root, depth first, into one list and answers questions about
 * pictures, texts and buttons by scanning it. Each entry's own index and its end bound its
 * subtree, so a search within a node walks one stretch of indices. Entries point at the live nodes
 * and their strings, so they hold only while those nodes live, and a Seen pointer only until the
 * next read. Rectangles are not stored but worked out from the nodes when asked.
 */
#include "hosts/autoplay/AutoplayScreen.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/core/Node.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"

namespace lantag::headless::screen {

namespace {

// A finger reaches only what is on the screen.
constexpr Rect kScreen{0, 0, 320, 480};

/// What a node of a class never seen before is.
Kind kindOfClass(const Node& node) {
    // The casts accept subclasses too, and the first that fits decides.
    if (dynamic_cast<const platform::Sprite*>(&node)) return Kind::Sprite;
    if (dynamic_cast<const platform::Label*>(&node)) return Kind::Label;
    if (dynamic_cast<const platform::MenuItemSprite*>(&node)) return Kind::Button;
    if (dynamic_cast<const platform::Menu*>(&node)) return Kind::Menu;
    return Kind::Other;
}

}  // namespace

Vec2 worldPosition(const Node& node) {
    // A position is given in the parent's space; a root has no parent to convert through.
    return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

// Takes the upright box round the four transformed corners, so a turned node gets a larger one: 48
// x 48 turned by 45 degrees gives about 68 x 68.
Rect worldRect(const Node& node) {
    const platform::Size size = node.contentSize();
    const platform::AffineTransform toWorld = node.nodeToWorldTransform();
    const Vec2 corners[] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Vec2 c : corners) {
        const Vec2 w = toWorld.apply(c);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 worldCentre(const Node& node) {
    const Rect r = worldRect(node);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

const std::string& pictureOf(const platform::Sprite& sprite) {
    return sprite.frameName().empty() ? sprite.fileName() : sprite.frameName();
}

std::string_view Seen::buttonPicture() const {
    // Only nodes that passed the MenuItemSprite cast have this kind, which makes the static_cast
    // below valid.
    if (kind != Kind::Button) return {};
    const platform::Sprite* normal = static_cast<const platform::MenuItemSprite*>(node)->normalImage();
    return normal ? std::string_view(pictureOf(*normal)) : std::string_view();
}

Kind Snapshot::kindOf(const Node& node) {
    // A class is what it is: each is asked once, then known by its type.
    const std::type_info* type = &typeid(node);
    // Types are compared by address; a second type_info object for one class would only add
    // another entry of the same kind.
    if (type == lastClass_.first) return lastClass_.second;  // nodes of a class come in runs
    for (const auto& known : kinds_) {
        if (known.first == type) {
            lastClass_ = known;
            return known.second;
        }
    }
    lastClass_ = {type, kindOfClass(node)};
    kinds_.push_back(lastClass_);
    return lastClass_.second;
}

void Snapshot::read(Node* root) {
    nodes_.clear();
    // The root counts as having visible parents, so a hidden node above it goes unnoticed.
    if (root) readNode(root, -1, true);
}

void Snapshot::readNode(Node* node, int parent, bool parentShown) {
    const int at = static_cast<int>(nodes_.size());
    const Kind kind = kindOf(*node);
    const bool shown = parentShown && node->isVisible();
    const std::string* picture = kind == Kind::Sprite ? &pictureOf(*static_cast<const platform::Sprite*>(node)) : nullptr;
    const std::string* text = kind == Kind::Label ? &static_cast<const platform::Label*>(node)->getString() : nullptr;
    nodes_.push_back({node, kind, shown, node->tag(), parent, 0, picture, text});
    for (Node* child : node->children()) readNode(child, at, shown);
    // Set by index, because reading the children may have moved the list. A node at 3 with two
    // leaf children at 4 and 5 gets end 6.
    nodes_[static_cast<std::size_t>(at)].end = static_cast<int>(nodes_.size());
}

// The range includes `within` itself, which must be an entry of this very list, since its index
// comes from its address.
std::pair<int, int> Snapshot::range(const Seen* within) const {
    if (!within) return {0, static_cast<int>(nodes_.size())};
    return {indexOf(*within), within->end};
}

const Seen* Snapshot::findPicture(std::string_view frame, const Seen* within) const {
    const auto [from, to] = range(within);
    for (int i = from; i < to; ++i) {
        const Seen& n = (*this)[i];
        if (n.shown && n.shows(frame)) return &n;
    }
    return nullptr;
}

std::vector<std::string_view> Snapshot::texts(const Seen* within) const {
    std::vector<std::string_view> out;
    const auto [from, to] = range(within);
    for (int i = from; i < to; ++i) {
        const Seen& n = (*this)[i];
        if (n.shown && n.text) out.emplace_back(*n.text);
    }
    return out;
}

std::optional<int> Snapshot::numberShownAs(std::string_view format) const {
    const std::size_t at = format.find("%d");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view prefix = format.substr(0, at), suffix = format.substr(at + 2);
    for (const Seen& n : nodes_) {
        if (!n.shown || !n.text) continue;
        const std::string& text = *n.text;
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0) {
            const char* digits = text.c_str() + prefix.size();
            char* end = nullptr;
            const long value = std::strtol(digits, &end, 10);
            // Some digits must be read and the rest must equal the suffix: for "score: %d",
            // "score: 12" gives 12, while "score: 12/20" is passed over and the search goes on.
            if (end != digits && std::string_view(end) == suffix) return static_cast<int>(value);
        }
    }
    return std::nullopt;
}

std::optional<Vec2> Snapshot::buttonCentre(std::string_view frame, const Seen* within) const {
    const auto [from, to] = range(within);
    for (int i = from; i < to; ++i) {
        const Seen& n = (*this)[i];
        if (!n.shown || n.kind != Kind::Button || n.buttonPicture() != frame) continue;
        const Vec2 centre = worldCentre(*n.node);
        // A match whose centre is off the screen does not end the search; a later one may be
        // reachable.
        if (kScreen.containsPoint(centre)) return centre;
    }
    return std::nullopt;
}

void Snapshot::buttonRects(std::vector<Rect>& out) const {
    out.clear();
    for (const Seen& n : nodes_) {
        if (n.shown && n.kind == Kind::Button) out.push_back(worldRect(*n.node));
    }
}

}  // namespace lantag::headless::screen
