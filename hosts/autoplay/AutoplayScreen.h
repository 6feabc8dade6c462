#pragma once
// What the autoplay bot sees: the running scene's nodes as a person sees the screen. Only
// what is drawn is read (where a node stands, its picture, its text, its scale, opacity and
// visibility), never a scene's own fields.
//
// The screen is read once a frame into a flat list in drawing order (a node, then its
// subtree), and every question the bot asks that frame is answered from the list. Picture
// names and texts are the nodes' own strings, compared where they stand.

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace platform

namespace lantag::headless::screen {

using platform::Node;
using platform::Rect;
using platform::Vec2;

/// Where a node's anchor point stands on the screen.
Vec2 worldPosition(const Node& node);
/// The node's content rectangle on the screen.
Rect worldRect(const Node& node);
/// The centre of a node's content rectangle on the screen.
Vec2 worldCentre(const Node& node);
/// The sprite-frame or picture-file name a sprite shows.
const std::string& pictureOf(const platform::Sprite& sprite);

/// What a node is to the eye.
enum class Kind : unsigned char { Other, Sprite, Label, Button, Menu };

/// One node of the screen as read this frame.
struct Seen {
    Node* node = nullptr;
    Kind kind = Kind::Other;
    bool shown = false;  // it and all its parents are visible
    int tag = 0;
    int parent = -1;     // where its parent is in the list (-1: the root)
    int end = 0;         // one past the last node of its subtree
    const std::string* picture = nullptr;  // a sprite's picture name
    const std::string* text = nullptr;     // a label's text

    bool shows(std::string_view name) const { return picture && *picture == name; }
    /// A menu button's normal picture ("" for other nodes and buttons without one).
    std::string_view buttonPicture() const;
};

/// The screen of one frame.
class Snapshot {
public:
    /// Reads every node under `root` (none when it is null); the list's room is kept from
    /// frame to frame.
    void read(Node* root);

    const std::vector<Seen>& nodes() const { return nodes_; }
    const Seen& operator[](int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    int indexOf(const Seen& seen) const { return static_cast<int>(&seen - nodes_.data()); }
    /// The node's children, in drawing order: `for (int c = first(i); c < after(i); c = next(c))`.
    int first(int i) const { return i + 1; }
    int after(int i) const { return (*this)[i].end; }
    int next(int c) const { return (*this)[c].end; }

    /// The first shown sprite showing `frame` (under `within` when it is given).
    const Seen* findPicture(std::string_view frame, const Seen* within = nullptr) const;
    /// The texts of the shown labels (outline copies included), in drawing order.
    std::vector<std::string_view> texts(const Seen* within = nullptr) const;
    /// The number of the first shown label whose text reads as `format`, a scene's own format
    /// with one %d ("score: %d"); nothing when no shown label reads so.
    std::optional<int> numberShownAs(std::string_view format) const;
    /// A shown menu button showing `frame` (its normal picture) where a finger can reach it
    /// (its centre on the screen), or nothing when there is no such button.
    std::optional<Vec2> buttonCentre(std::string_view frame, const Seen* within = nullptr) const;
    /// The rectangles of every shown menu button (the places a tap goes to a menu).
    void buttonRects(std::vector<Rect>& out) const;

private:
    void readNode(Node* node, int parent, bool parentShown);
    Kind kindOf(const Node& node);
    /// The list's range of `within`'s subtree, or of the whole screen.
    std::pair<int, int> range(const Seen* within) const;

    std::vector<Seen> nodes_;
    std::vector<std::pair<const std::type_info*, Kind>> kinds_;  // the classes met so far
    std::pair<const std::type_info*, Kind> lastClass_{nullptr, Kind::Other};
};

}  // namespace lantag::headless::screen
