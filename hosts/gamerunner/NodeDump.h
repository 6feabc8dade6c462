#pragma once
// A node tree as JSON for the trace's `tree` event: kind, tag, position, z-order, scale,
// rotation, opacity, visibility, flip, anchor, size, what it shows (sprite frame or picture
// file, text, colour) and its children in drawing order.

#include <string>

#include "hosts/gamerunner/Json.h"

namespace platform {
class Node;
}

namespace lantag::headless {

/// What a node shows, for dumps and for finding nodes.
struct NodeLook {
    std::string frame;  // sprite-frame name ("" when none)
    std::string file;   // picture file of a sprite made from a file ("" when none)
    std::string text;   // a label's text
    bool hasText = false;
    bool hasColor = false;  // the colour is part of its look (sprites, labels, colour layers)
};

NodeLook lookOf(const platform::Node& node);
/// The kind a dump gives the node ("Sprite", "MenuItem", ... or the game's class name).
std::string kindOf(const platform::Node& node);
/// The node and everything under it.
json::Value dumpNode(const platform::Node& node);

}  // namespace lantag::headless
