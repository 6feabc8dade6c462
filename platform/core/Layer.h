#pragma once
// A layer: a full-screen node that can take touches and the back key. Its touch switch
// registers one targeted handler (priority and swallowing as set) while the layer is in a
// running tree; leaving the tree removes the registration.

#include "platform/core/Node.h"
#include "platform/core/Touch.h"

namespace platform {

class Layer : public Node {
public:
    static Layer* create() { return make<Layer>(); }
    bool init() override;
    std::string kindName() const override { return "Layer"; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Priority and swallowing of the layer's own handler (default 0, not swallowing); set
    /// before enabling touch.
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    /// The back key reaches the running scene's layers that enabled it.
    void setBackKeyEnabled(bool enabled) { backKeyEnabled_ = enabled; }
    bool isBackKeyEnabled() const { return backKeyEnabled_; }

    /// Return true to claim the touch (its moves and end then come here).
    virtual bool onTouchBegan(const Touch& /*touch*/) { return false; }
    virtual void onTouchMoved(const Touch& /*touch*/) {}
    virtual void onTouchEnded(const Touch& /*touch*/) {}
    virtual void onTouchCancelled(const Touch& touch) { onTouchEnded(touch); }
    virtual void onBackKey() {}

    void onEnter() override;
    void onExit() override;

private:
    void registerTouch();
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
};

}  // namespace platform
