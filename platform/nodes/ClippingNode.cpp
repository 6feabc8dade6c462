/*
 * Draws a node and its subtree between a pushClip and its matching popClip; a hidden node returns
 * before touching the clip.
 */
#include "platform/nodes/ClippingNode.h"

#include "platform/render/Renderer.h"

namespace platform {

ClippingNode* ClippingNode::create(Rect designRect) { return make<ClippingNode>(designRect); }

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    renderer.pushClip(clip_);
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace platform
