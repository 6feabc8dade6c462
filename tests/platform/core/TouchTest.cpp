/*
 * Feeds touches and back-key presses to the director and checks which layers hear them and in what
 * order. A test adds layers to the running scene, queues input on the director and calls step() to
 * have it delivered. All layers of a test write into one shared log, so comparing it with the
 * expected lines checks the order between layers as well as the events themselves. The coordinate
 * test at the end stands apart: it calls a static conversion and needs no engine.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace platform::testing {
namespace {

using Log = std::vector<std::string>;

/// A layer that writes the touches it sees into a log and claims them when told to.
class TouchLayer : public Layer {
public:
    // The log is borrowed and must outlive the layer. The handlers use it without a null check, so
    // a layer has to be made here, not with make alone.
    static TouchLayer* create(std::string name, Log* log, bool claims = true) {
        TouchLayer* l = make<TouchLayer>();
        l->name_ = std::move(name);
        l->log_ = log;
        l->claims_ = claims;
        return l;
    }
    // The line is logged before onBegan runs, so an entry exists even if the hook removes this
    // layer. claims_ is read after the hook, which needs the layer to be alive still.
    bool onTouchBegan(const Touch& t) override {
        log_->push_back(name_ + " began");
        last = t;
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(const Touch& t) override {
        log_->push_back(name_ + " moved");
        last = t;
    }
    void onTouchEnded(const Touch& t) override {
        log_->push_back(name_ + " ended");
        last = t;
    }
    void onTouchCancelled(const Touch& t) override {
        log_->push_back(name_ + " cancelled");
        last = t;
    }
    void onBackKey() override { log_->push_back(name_ + " back"); }

    std::function<void()> onBegan;
    // Set by a declined touch too, because onTouchBegan stores it before answering.
    Touch last;

private:
    std::string name_;
    Log* log_ = nullptr;
    bool claims_ = true;
};

class Touches : public EngineTest {
protected:
    // Priority and swallowing are set before the layer joins the scene, since joining is what
    // registers it. The order of calls to layer() is therefore the registration order.
    TouchLayer* layer(const std::string& name, int priority, bool swallows, bool claims = true) {
        TouchLayer* l = TouchLayer::create(name, &log, claims);
        l->setTouchPriority(priority);
        l->setSwallowsTouches(swallows);
        l->setTouchEnabled(true);
        scene->addChild(l);
        return l;
    }
    // Both events are queued before the one step, so the end is already waiting while the began
    // handlers run.
    void tap(Vec2 at = {10, 10}) {
        director->queueTouchBegan(1, at);
        director->queueTouchEnded(1, at);
        step();
    }
    Log log;
};

// Lower numbers come first: -5, then the two at 0 in the order they were added, then 10. No layer
// swallows, so claiming does not stop the touch on its way down.
TEST_F(Touches, HandlersAreOfferedTouchesByPriorityThenRegistration) {
    layer("zero one", 0, false);
    layer("low", -5, false);
    layer("zero two", 0, false);
    layer("high", 10, false, false);
    director->queueTouchBegan(1, {1, 1});
    step();
    EXPECT_EQ(log, (Log{"low began", "zero one began", "zero two began", "high began"}));
}

// Swallowing counts only together with a claim. The menu swallows but declines, so the board at 0
// is still offered the touch; the board claims it, and the hud at 1 hears neither the began nor
// the end.
TEST_F(Touches, ASwallowingClaimKeepsTheTouchFromLaterHandlers) {
    layer("menu", -128, true, false);  // declines: the touch goes on
    layer("board", 0, true);
    layer("hud", 1, false);
    tap();
    EXPECT_EQ(log, (Log{"menu began", "board began", "board ended"}));
}

TEST_F(Touches, EveryClaimerGetsTheMovesAndTheEndAndNobodyElse) {
    layer("a", 0, false);
    layer("declines", 1, false, false);
    TouchLayer* b = layer("b", 2, false);
    director->queueTouchBegan(1, {10, 10});
    director->queueTouchMoved(1, {20, 15});
    director->queueTouchMoved(1, {30, 25});
    director->queueTouchEnded(1, {35, 30});
    step();
    // Delivery goes event by event and, within an event, by priority. The two moves stay separate
    // though they arrive in one step.
    EXPECT_EQ(log, (Log{"a began", "declines began", "b began", "a moved", "b moved", "a moved", "b moved",
                        "a ended", "b ended"}));
    EXPECT_EQ(b->last.location, Vec2(35, 30));
    // The previous location is that of the second move, not the start, while startLocation keeps
    // (10, 10) through the whole touch.
    EXPECT_EQ(b->last.previousLocation, Vec2(30, 25));
    EXPECT_EQ(b->last.startLocation, Vec2(10, 10));
}

TEST_F(Touches, AHandlerRemovedDuringATouchGetsNothingMore) {
    TouchLayer* a = layer("a", 0, false);
    layer("b", 1, false);
    director->queueTouchBegan(1, {1, 1});
    step();
    // The layer has already claimed the touch, so this shows that disabling it also ends its part
    // in a touch under way, without a cancel. The other claimer is unaffected.
    a->setTouchEnabled(false);
    director->queueTouchMoved(1, {2, 2});
    director->queueTouchEnded(1, {2, 2});
    step();
    EXPECT_EQ(log, (Log{"a began", "b began", "b moved", "b ended"}));
}

TEST_F(Touches, AHandlerCanRemoveAnotherOrItsOwnLayerWhileTheTouchIsOffered) {
    TouchLayer* a = layer("a", 0, false);
    TouchLayer* b = layer("b", 1, false);
    // The hook runs inside the layer's own onTouchBegan, so the second removal drops a layer whose
    // handler is still on the stack. With both gone, the end of the tap has no claimer left.
    a->onBegan = [&] {
        b->removeFromParent();  // not offered any more
        a->removeFromParent();  // still valid until the handler returns
    };
    tap();
    EXPECT_EQ(log, (Log{"a began"}));
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(Touches, TheTouchSwitchFollowsTheLayersPlaceInARunningTree) {
    TouchLayer* l = TouchLayer::create("l", &log);
    l->setTouchEnabled(true);
    TouchDispatcher& touches = director->touches();
    EXPECT_FALSE(touches.isRegistered(l));  // not yet in a running tree
    scene->addChild(l);
    EXPECT_TRUE(touches.isRegistered(l));
    // Registering the same owner again changes nothing.
    touches.add(l, -1000, true, TouchHandler{});
    tap();
    // A single began and a single ended show that the second add neither doubled the entry nor put
    // its empty handlers in place of the layer's.
    EXPECT_EQ(log, (Log{"l began", "l ended"}));

    // Holds the layer while it has no parent, so that it can be added to the scene again below.
    RefPtr<Layer> keep(l);
    l->removeFromParent();
    EXPECT_FALSE(touches.isRegistered(l));
    scene->addChild(l);
    EXPECT_TRUE(touches.isRegistered(l));
    l->setTouchEnabled(false);
    EXPECT_FALSE(touches.isRegistered(l));
}

TEST_F(Touches, TheBackKeyReachesTheRunningScenesLayersThatEnabledItInTreeOrder) {
    TouchLayer* top = TouchLayer::create("top", &log);
    TouchLayer* nested = TouchLayer::create("nested", &log);
    TouchLayer* deaf = TouchLayer::create("deaf", &log);
    TouchLayer* behind = TouchLayer::create("behind", &log);
    top->setBackKeyEnabled(true);
    nested->setBackKeyEnabled(true);
    behind->setBackKeyEnabled(true);
    top->addChild(nested);
    scene->addChild(top, 1);
    scene->addChild(deaf);
    scene->addChild(behind, -1);
    director->queueBackKey();
    step();
    // Siblings go by ascending z-order, -1 before 1, and a parent comes before its child. The
    // layer at 0 never enabled the key and is passed over.
    EXPECT_EQ(log, (Log{"behind back", "top back", "nested back"}));
}

TEST_F(Touches, ATransitionCancelsTheTouchesInProgressForTheirClaimers) {
    layer("menu", 0, true);
    director->queueTouchBegan(1, {10, 10});
    // The claim has to be made before the scene is replaced, or there would be no touch in
    // progress to cancel.
    step();
    director->replaceScene(Scene::create(), Transition::crossFade(0.5));
    step();  // the transition starts: touches are off from here on
    director->queueTouchMoved(1, {20, 20});
    director->queueTouchEnded(1, {20, 20});
    step(40);
    EXPECT_EQ(log, (Log{"menu began", "menu cancelled"}));
}

// The design area is 320 x 480 points with y pointing up, while window pixels count down from the
// top. Each axis scales by itself: 640 pixels across give 320 points, and pixel row 1136 gives 480
// - 480 = 0.
TEST(Coordinates, WindowPixelsMapToDesignPointsWithExactFit) {
    const Size window{640, 1136};
    EXPECT_EQ(Director::windowToDesign({0, 0}, window), Vec2(0, 480));
    EXPECT_EQ(Director::windowToDesign({640, 1136}, window), Vec2(320, 0));
    EXPECT_EQ(Director::windowToDesign({320, 568}, window), Vec2(160, 240));
    EXPECT_EQ(Director::windowToDesign({5, 5}, {0, 0}), Vec2(0, 0));  // no window yet
}

}  // namespace
}  // namespace platform::testing
