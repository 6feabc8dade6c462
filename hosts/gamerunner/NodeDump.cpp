/*
 * Turns a node and everything below it into a JSON object. dumpNode() writes the fields that every
 * node has, takes the type name from kindOf() and the visible content from lookOf(), and then
 * calls itself for each child. The flags and empty strings in the NodeLook decide which optional
 * fields appear.
 */
#include "hosts/gamerunner/NodeDump.h"

#include "platform/core/Node.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"

namespace lantag::headless {

namespace {
json::Value pair(double a, double b) {
    json::Value v = json::Value::array();
    v.push(a);
    v.push(b);
    return v;
}
}  // namespace

NodeLook lookOf(const platform::Node& node) {
    NodeLook look;
    // The tests form one chain, so the first class that matches decides. A node that matches none
    // keeps the empty look, and its dump has no frame, file, text or color.
    if (const auto* sprite = dynamic_cast<const platform::Sprite*>(&node)) {
        look.frame = sprite->frameName();
        look.file = sprite->fileName();
        look.hasColor = true;
    } else if (const auto* label = dynamic_cast<const platform::Label*>(&node)) {
        look.text = label->getString();
        // A flag is needed because an empty label is still a label: its dump carries "text":"",
        // while an empty frame or file name is left out.
        look.hasText = true;
        look.hasColor = true;
    } else if (dynamic_cast<const platform::LayerColor*>(&node)) {
        look.hasColor = true;
    }
    return look;
}

std::string kindOf(const platform::Node& node) {
    // Menu items are "MenuItem" in dumps, whatever kind of item they are.
    if (dynamic_cast<const platform::MenuItemSprite*>(&node)) return "MenuItem";
    return node.kindName();
}

json::Value dumpNode(const platform::Node& node) {
    json::Value out = json::Value::object();
    out.set("kind", kindOf(node));
    out.set("tag", node.tag());
    out.set("x", node.position().x);
    out.set("y", node.position().y);
    out.set("z", node.zOrder());
    out.set("scale", pair(node.scaleX(), node.scaleY()));
    out.set("rotation", node.rotation());
    // The cast selects the Int constructor of json::Value whatever type opacity() returns.
    out.set("opacity", static_cast<int>(node.opacity()));
    out.set("visible", node.isVisible());
    out.set("flipX", node.isFlipX());
    out.set("anchor", pair(node.anchorPoint().x, node.anchorPoint().y));
    out.set("size", pair(node.contentSize().width, node.contentSize().height));
    const NodeLook look = lookOf(node);
    if (!look.frame.empty()) out.set("frame", look.frame);
    if (!look.file.empty()) out.set("file", look.file);
    if (look.hasText) out.set("text", look.text);
    if (look.hasColor) {
        json::Value color = json::Value::array();
        color.push(static_cast<int>(node.color().r));
        color.push(static_cast<int>(node.color().g));
        color.push(static_cast<int>(node.color().b));
        out.set("color", std::move(color));
    }
    json::Value children = json::Value::array();
    // Recursion goes as deep as the tree and keeps the order of children(). A leaf still gets an
    // empty "children" array.
    for (const platform::Node* child : node.children()) children.push(dumpNode(*child));
    out.set("children", std::move(children));
    return out;
}

}  // namespace lantag::headless
