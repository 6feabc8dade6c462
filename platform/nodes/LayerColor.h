#pragma once
// A layer filled with one colour. The colour's alpha is the layer's opacity.

#include "platform/core/Layer.h"

namespace platform {

class LayerColor : public Layer {
public:
    /// A layer of `width` x `height` points filled with `color`.
    static LayerColor* create(Color4B color, double width, double height);
    /// A layer the size of the design screen.
    static LayerColor* create(Color4B color);
    std::string kindName() const override { return "LayerColor"; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor(Color4B color, Size size) : initialColor_(color), initialSize_(size) {}
    bool init() override;
    template <class T, class... A>
    friend T* make(A&&...);

private:
    Color4B initialColor_;
    Size initialSize_;
};

}  // namespace platform
