#pragma once
// A vertical list of page layers shown through a fixed band of the screen. The player drags
// the stack up and down; when the finger lifts it snaps to a page stop. Page n stands at the
// top of the band when the layer's y is (1 - n) x pageHeight - topInset; the lowest stop is
// page 3, so three full pages are always in the band.
//
// The layer sees every touch before the menus (priority -129) without swallowing it, so the
// cards' menus still get their taps.

#include <vector>

#include "platform/core/Layer.h"

namespace lantag {

class VerticalScrollLayer : public platform::Layer {
public:
    /// A list of `pages` (bottom first) with page height 480 - gap (gap 0 means 80), handed
    /// to the release pool; null when initialisation failed.
    static VerticalScrollLayer* layerWithLayers(const std::vector<platform::Layer*>& pages, int gap);
    bool initWithLayers(const std::vector<platform::Layer*>& pages, int gap);
    std::string kindName() const override { return "VerticalScrollLayer"; }

    /// The page at the top of the band (1-based); starts at the last page.
    int getCurrentPage() const { return currentPage_; }
    int getTotalPage() const { return totalPages_; }
    int pageHeight() const { return pageHeight_; }
    /// The layer's y at which page n stands at the top of the band.
    double stopOf(int page) const;
    /// Snaps to page n (at least 3, at most the last) in 0.2 s; the current page changes at once.
    void moveToPage(int page);

    /// How far (in points, either way) the finger went from where it began, in the touch that
    /// ended last; 0 before any. A menu inside the list tells a tap from the end of a drag
    /// by it: a drag of one page height ends with the list at another page's stop.
    int lastDragDistance() const { return lastDragDistance_; }

    /// Where pages can be seen, in design points: (0, 41, 320, 290) with the usual inset.
    platform::Rect clipBand() const;

    // Dragging.
    bool onTouchBegan(const platform::Touch& touch) override;
    void onTouchMoved(const platform::Touch& touch) override;
    void onTouchEnded(const platform::Touch& touch) override;

    void visit(platform::Renderer& renderer, const platform::AffineTransform& parentToWorld) override;

    /// Drags shorter than this (in points) snap back to the page they started from.
    static constexpr int kPageDrag = 60;
    static constexpr int kLowestStop = 3;
    static constexpr int kTouchPriority = -129;
    static constexpr double kSnapSeconds = 0.2;

private:
    static constexpr int kSnapTag = 0x5c011;
    int pageHeight_ = 0;
    int currentPage_ = 0;
    int totalPages_ = 0;
    int topInset_ = 0;
    int touchStartY_ = 0;
    int lastDragDistance_ = 0;
};

}  // namespace lantag
