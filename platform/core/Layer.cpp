#include "platform/core/Layer.h"

#include "platform/core/EngineContext.h"

namespace platform {

bool Layer::init() {
    setContentSize(kDesignSize);
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;  // entry and exit take care of it
    if (enabled) {
        registerTouch();
    } else if (EngineContext* context = engine()) {
        context->removeTouchHandler(this);
    }
}

void Layer::registerTouch() {
    TouchHandler handler;
    handler.began = [this](const Touch& t) { return onTouchBegan(t); };
    handler.moved = [this](const Touch& t) { onTouchMoved(t); };
    handler.ended = [this](const Touch& t) { onTouchEnded(t); };
    handler.cancelled = [this](const Touch& t) { onTouchCancelled(t); };
    requireEngine().addTouchHandler(this, touchPriority_, swallowsTouches_, std::move(handler));
}

void Layer::onEnter() {
    // The layer registers before its children, so equal priorities follow tree order.
    if (touchEnabled_) registerTouch();
    Node::onEnter();
}

void Layer::onExit() { Node::onExit(); }

}  // namespace platform
