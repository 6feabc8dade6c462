#pragma once
// A node whose children are drawn only inside a rectangle of the screen (a scissor test).
// A layer that draws its own clipped content can instead override `visit` and wrap its
// drawing in `Renderer::pushClip(rect)` / `popClip()`.

#include "platform/core/Node.h"

namespace platform {

class ClippingNode : public Node {
public:
    /// Clips to `designRect`, in design points of the screen (origin bottom-left).
    static ClippingNode* create(Rect designRect);
    std::string kindName() const override { return "ClippingNode"; }

    void setClipRect(Rect designRect) { clip_ = designRect; }
    Rect clipRect() const { return clip_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    explicit ClippingNode(Rect clip) : clip_(clip) {}
    template <class T, class... A>
    friend T* make(A&&...);

private:
    Rect clip_;
};

}  // namespace platform
