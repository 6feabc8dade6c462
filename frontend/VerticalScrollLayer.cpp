#include "frontend/VerticalScrollLayer.h"

#include <cstdlib>

#include "platform/actions/Action.h"
#include "platform/director/Director.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "shell/StoredState.h"

namespace lantag {

using platform::Director;

namespace {
constexpr int kDefaultGap = 80;
/// Touch heights are kept within this many points of the screen: far enough that a drag from
/// any point of it counts in full, near enough that differences of two never overflow.
constexpr double kTouchReach = 1'000'000;

/// A touch's y within that reach (NaN counts as far down).
double reachedY(double y) {
    if (!(y > -kTouchReach)) return -kTouchReach;
    return y > kTouchReach ? kTouchReach : y;
}

/// A touch's y truncated to whole points, as the list counts drags.
int truncatedY(double y) { return static_cast<int>(reachedY(y)); }
}  // namespace

VerticalScrollLayer* VerticalScrollLayer::layerWithLayers(const std::vector<platform::Layer*>& pages,
                                                          int gap) {
    auto* layer = new VerticalScrollLayer();
    if (!layer->initWithLayers(pages, gap)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool VerticalScrollLayer::initWithLayers(const std::vector<platform::Layer*>& pages, int gap) {
    if (!platform::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    topInset_ = Director::get().store().getInt(keys::kYAxis);
    if (gap == 0) gap = kDefaultGap;
    pageHeight_ = static_cast<int>(Director::kDesignSize.height) - gap;
    totalPages_ = static_cast<int>(pages.size());
    currentPage_ = totalPages_;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        platform::Layer* page = pages[i];
        page->setAnchorPoint({0, 0});
        page->setPosition(0, static_cast<double>(i) * pageHeight_);
        addChild(page);
    }
    return true;
}

double VerticalScrollLayer::stopOf(int page) const {
    // In double: a stored inset of any size gives a stop, never an overflow.
    return (1.0 - page) * pageHeight_ - topInset_;
}

void VerticalScrollLayer::moveToPage(int page) {
    if (page < kLowestStop) page = kLowestStop;
    if (page > totalPages_) page = totalPages_;
    stopActionByTag(kSnapTag);
    platform::Action* snap = platform::MoveTo::create(kSnapSeconds, {0, stopOf(page)});
    snap->setTag(kSnapTag);
    runAction(snap);
    currentPage_ = page;
}

platform::Rect VerticalScrollLayer::clipBand() const {
    const platform::Size screen = Director::kDesignSize;
    return {screen.width / 2 - 160, screen.height / 2 - 169 - topInset_, 320, 290};
}

bool VerticalScrollLayer::onTouchBegan(const platform::Touch& touch) {
    touchStartY_ = truncatedY(touch.location.y);
    // The finger takes the list over from a snap still running.
    stopActionByTag(kSnapTag);
    return true;
}

void VerticalScrollLayer::onTouchMoved(const platform::Touch& touch) {
    setPosition(0, stopOf(currentPage_) + (reachedY(touch.location.y) - touchStartY_));
}

void VerticalScrollLayer::onTouchEnded(const platform::Touch& touch) {
    const int d = truncatedY(touch.location.y) - touchStartY_;
    lastDragDistance_ = std::abs(d);
    if (d < -kPageDrag && currentPage_ + 1 <= totalPages_) {
        moveToPage(currentPage_ - d / kPageDrag);
    } else if (d < kPageDrag + 1 || currentPage_ - 1 < 1) {
        moveToPage(currentPage_);
    } else {
        moveToPage(currentPage_ - d / kPageDrag);
    }
}

void VerticalScrollLayer::visit(platform::Renderer& renderer, const platform::AffineTransform& parentToWorld) {
    renderer.pushClip(clipBand());
    platform::Layer::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace lantag
