/*
 * Fills its content rectangle with one colour; init copies the creation values into the node's own
 * size, colour and opacity, and draw reads only those.
 */
#include "platform/nodes/LayerColor.h"

#include "platform/render/Renderer.h"

namespace platform {

LayerColor* LayerColor::create(Color4B color, double width, double height) {
    return make<LayerColor>(color, Size{width, height});
}

LayerColor* LayerColor::create(Color4B color) { return create(color, kDesignSize.width, kDesignSize.height); }

bool LayerColor::init() {
    if (!Layer::init()) return false;
    // Later changes to the node's properties show at the next draw, because the initial values are
    // not read again.
    setContentSize(initialSize_);
    setColor({initialColor_.r, initialColor_.g, initialColor_.b});
    setOpacity(initialColor_.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size s = contentSize();
    const Color3B c = color();
    renderer.drawSolidRect(nodeToWorld, {0, 0, s.width, s.height}, {c.r, c.g, c.b, opacity()});
}

}  // namespace platform
