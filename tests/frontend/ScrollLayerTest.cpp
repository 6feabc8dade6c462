// The vertical page list: its stops, the snapping thresholds, the floor of three pages, and
// the band outside which nothing of it is drawn.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "frontend/VerticalScrollLayer.h"
#include "platform/core/Scene.h"
#include "platform/nodes/LayerColor.h"
#include "platform/render/Renderer.h"
#include "shell/StoredState.h"
#include "tests/support/GameFixture.h"

namespace lantag {
namespace {

class ScrollLayerTest : public test::GameFixture {
protected:
    /// Six pages of 100 points, as team selection has them, standing at page `start`.
    VerticalScrollLayer* openList(int start, int inset = 30) {
        setStored(keys::kYAxis, inset);
        std::vector<platform::Layer*> pages;
        for (int i = 0; i < 6; ++i) pages.push_back(platform::LayerColor::create({40, 200, 90, 255}, 320, 100));
        list_ = VerticalScrollLayer::layerWithLayers(pages, 380);
        platform::Scene* scene = platform::Scene::create();
        scene->addChild(list_);
        runScene(scene);
        list_->moveToPage(start);
        wait(0.3);
        return list_;
    }
    /// A vertical drag of `d` points (positive up), released where it ends.
    void dragBy(int d) {
        drag({160, 200}, {160, 200.0 + d}, 0.3);
        wait(0.3);
    }
    VerticalScrollLayer* list_ = nullptr;
};

TEST_F(ScrollLayerTest, StartsAtTheLastPageWithItsStop) {
    setStored(keys::kYAxis, 30);
    std::vector<platform::Layer*> pages;
    for (int i = 0; i < 6; ++i) pages.push_back(platform::Layer::create());
    VerticalScrollLayer* list = VerticalScrollLayer::layerWithLayers(pages, 380);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTotalPage(), 6);
    EXPECT_EQ(list->getCurrentPage(), 6);
    EXPECT_EQ(list->pageHeight(), 100);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pages[i]->position(), platform::Vec2(0, 100.0 * i));
        EXPECT_EQ(pages[i]->anchorPoint(), platform::Vec2(0, 0));
    }
    EXPECT_EQ(list->stopOf(6), -530);
    EXPECT_EQ(list->stopOf(3), -230);
    // A gap of 0 means 80.
    std::vector<platform::Layer*> one{platform::Layer::create()};
    EXPECT_EQ(VerticalScrollLayer::layerWithLayers(one, 0)->pageHeight(), 400);
}

TEST_F(ScrollLayerTest, DragsSnapToPagesByTheirThresholds) {
    const struct {
        int start;
        int drag;  // points, positive up
        int page;
    } cases[] = {
        {4, -60, 4},   // exactly 60 down snaps back
        {4, -61, 5},   // 61 down moves one page
        {4, -130, 6},  // two full 60s
        {3, -200, 6},  // clamped at the last page
        {6, -150, 6},  // down from the top snaps back
        {6, 60, 6},    // exactly 60 up snaps back
        {6, 61, 5},
        {6, 150, 4},   // 150 / 60 = 2 pages
        {3, 100, 3},   // up from page 3 stays at the floor of three
        {4, 300, 3},
        {5, 0, 5},     // a tap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " by " << c.drag);
        relaunch();
        VerticalScrollLayer* list = openList(c.start);
        ASSERT_EQ(list->getCurrentPage(), c.start);
        dragBy(c.drag);
        EXPECT_EQ(list->getCurrentPage(), c.page);
        EXPECT_NEAR(list->position().y, list->stopOf(c.page), 1e-6);
    }
}

TEST_F(ScrollLayerTest, TheListFollowsTheFingerFromItsStop) {
    VerticalScrollLayer* list = openList(5);
    press(160, 200);
    move(160, 240);
    EXPECT_NEAR(list->position().y, list->stopOf(5) + 40, 1e-6);
    move(160, 150);
    EXPECT_NEAR(list->position().y, list->stopOf(5) - 50, 1e-6);
    release(160, 150);
    EXPECT_EQ(list->getCurrentPage(), 5);  // 50 down: back to the stop
}

TEST_F(ScrollLayerTest, TheCurrentPageChangesAtOnceAndTheListWithinTheSnap) {
    VerticalScrollLayer* list = openList(6);
    drag({160, 200}, {160, 330}, 0.2);  // 130 up: two pages
    EXPECT_EQ(list->getCurrentPage(), 4);
    EXPECT_GT(std::abs(list->position().y - list->stopOf(4)), 5);
    wait(VerticalScrollLayer::kSnapSeconds + 2.0 / 60);
    EXPECT_NEAR(list->position().y, list->stopOf(4), 1e-6);
}

// Touches far off the screen and stored insets of any size: the list still ends at a stop.
TEST_F(ScrollLayerTest, AnyTouchHeightAndAnyStoredInsetEndAtAStop) {
    const struct {
        int inset;
        double from, to;  // touch heights
        int page;
    } cases[] = {
        {30, -3e9, 100, 3},             // far below, then back on the screen: a long drag up
        {30, 3e9, -3e9, 6},
        {30, 1e308, -1e308, 6},
        {30, 200, std::nan(""), 6},     // NaN counts as far down
        {INT_MAX, 200, 300, 4},
        {INT_MIN, 200, 100, 6},
        {INT_MIN, -2e9, 2e9, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "inset " << c.inset << " from " << c.from << " to " << c.to);
        relaunch();
        VerticalScrollLayer* list = openList(5, c.inset);
        press(160, c.from);
        move(160, c.to);
        EXPECT_TRUE(std::isfinite(list->position().y));
        release(160, c.to);
        wait(0.3);
        EXPECT_EQ(list->getCurrentPage(), c.page);
        EXPECT_NEAR(list->position().y, list->stopOf(c.page), 1e-6);
        EXPECT_EQ(list->stopOf(c.page), (1.0 - c.page) * 100 - c.inset);
    }
}

TEST_F(ScrollLayerTest, NothingOfThePagesIsDrawnOutsideTheBand) {
    VerticalScrollLayer* list = openList(6);
    EXPECT_EQ(list->clipBand(), (platform::Rect{0, 41, 320, 290}));
    // Pages 1 to 6 cover y from -530 to 70 and beyond when dragged; put them across the whole
    // screen and look at the rows just inside and outside the band.
    list->stopAllActions();
    list->setPosition(0, -120);
    std::unique_ptr<platform::Renderer> renderer = platform::createOffscreenRenderer(false);
    ASSERT_NE(renderer, nullptr);
    renderer->beginFrame();
    renderer->drawNode(*scene());
    renderer->endFrame();
    std::vector<platform::Color4B> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(renderer->readPixels(pixels, width, height));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 480);
    auto green = [&](int designY) {
        const platform::Color4B c = pixels[static_cast<std::size_t>((479 - designY) * width + 160)];
        return c.g > 150 && c.r < 100;
    };
    for (int y : {0, 20, 39, 333, 360, 420, 479}) EXPECT_FALSE(green(y)) << "y " << y;
    for (int y : {43, 100, 200, 300, 329}) EXPECT_TRUE(green(y)) << "y " << y;
}

}  // namespace
}  // namespace lantag
