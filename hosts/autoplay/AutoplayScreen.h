#pragma once
// What the autoplay bot sees: the running scene's nodes as a person sees the screen. Only
// what is drawn is read (where a node stands, its picture, its text, its scale, opacity and
// visibility), never a scene's own fields.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace lantag::headless::screen {

using platform::Node;
using platform::Rect;
using platform::Vec2;

/// Where a node's anchor point stands on the screen.
Vec2 worldPosition(const Node& node);
/// The node's content rectangle on the screen.
Rect worldRect(const Node& node);
/// The node and all its parents are visible.
bool isShown(const Node& node);

/// Every node under `root` (depth first, in drawing order) that matches.
std::vector<Node*> findAll(Node* root, const std::function<bool(const Node&)>& match);
/// The first shown sprite of frame `frame` (or picture file `frame`).
Node* findPicture(Node* root, const std::string& frame);
/// The first shown label whose text is `text`.
Node* findText(Node* root, const std::string& text);
/// The texts of the shown labels (outline copies included), in drawing order.
std::vector<std::string> texts(Node* root);
/// The first shown label whose text starts with `prefix`, and the number after it.
std::optional<int> numberAfter(Node* root, const std::string& prefix);
/// A menu button showing `frame` (its normal picture) where a finger can reach it (its
/// centre on the screen), or nothing when there is no such button.
std::optional<Vec2> buttonCentre(Node* root, const std::string& frame);
/// The rectangles of every menu button on the screen (the places a tap goes to a menu).
std::vector<Rect> buttonRects(Node* root);

/// The sprite-frame or picture-file name a sprite shows ("" for other nodes).
std::string pictureOf(const Node& node);
/// A label's text, or nothing for other nodes.
std::optional<std::string> textOf(const Node& node);

}  // namespace lantag::headless::screen
