/*
 * Builds small trees under the fixture's running scene and checks how nodes are added, sorted,
 * drawn, entered, left and transformed, and what becomes of their timers and actions. Probes
 * append to a shared log, which is compared with the expected order of calls. step() advances the
 * fixture's engine, and its end-of-frame drain destroys removed nodes that nothing holds, so
 * checks through raw pointers come before it. Two tests bring in another engine to show that a
 * node stays bound to its own.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/actions/Action.h"

// Drawing in these tests only records the order; the real renderer lives elsewhere.
namespace platform {
class Renderer {};
}  // namespace platform

namespace platform::testing {
namespace {

using Log = std::vector<std::string>;

/// A node that writes its life and its drawing into a log.
class Probe : public Node {
public:
    // The log must be set before the probe enters a running tree or is drawn, since the overrides
    // use the pointer unchecked, and it must outlive the probe.
    static Probe* create(std::string name, Log* log) {
        Probe* p = make<Probe>();
        p->name_ = std::move(name);
        p->log_ = log;
        return p;
    }
    // Logs before calling the base, which passes entry on to the children, so a parent's line
    // comes ahead of its descendants'.
    void onEnter() override {
        log_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Node::onExit();
    }
    void draw(Renderer&, const AffineTransform& world) override {
        log_->push_back(name_);
        lastWorld = world;
    }
    AffineTransform lastWorld;

private:
    std::string name_;
    Log* log_ = nullptr;
};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

class NodeTree : public EngineTest {
protected:
    Log log;  // outlives the director, whose end still reaches the probes
};

TEST_F(NodeTree, AddingToASecondParentOrIntoItselfIsAnError) {
    Node* a = addNode();
    Node* b = addNode();
    Node* child = Node::create();
    a->addChild(child);
    EXPECT_THROW(b->addChild(child), std::logic_error);
    EXPECT_EQ(child->parent(), a);
    EXPECT_THROW(child->addChild(a), std::logic_error);       // an ancestor
    EXPECT_THROW(child->addChild(child), std::logic_error);   // itself
    EXPECT_THROW(a->addChild(nullptr), std::invalid_argument);
}

TEST_F(NodeTree, RemovingTwiceOrANonChildIsSilent) {
    Node* a = addNode();
    Node* child = Node::create();
    a->addChild(child, 0, 7);
    EXPECT_EQ(a->childByTag(7), child);
    // Removal ends a's hold on the child, but the node lives until the drain in step(), so the raw
    // pointer serves for the checks in between.
    a->removeChild(child);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_NO_THROW(a->removeChild(child));
    EXPECT_NO_THROW(child->removeFromParent());
    EXPECT_NO_THROW(a->removeChildByTag(7));
    EXPECT_NO_THROW(scene->removeChild(child));
    EXPECT_EQ(a->childByTag(7), nullptr);
    EXPECT_TRUE(a->children().empty());
    step();  // the removed node goes with the frame's drain, under the sanitizers' eye
}

TEST_F(NodeTree, ChildrenSortByZOrderAndKeepInsertionOrderOnTies) {
    Node* parent = addNode();
    std::vector<Node*> made;
    for (int z : {1, -1, 0, 1, -1, 0}) {
        Node* n = Node::create();
        parent->addChild(n, z);
        made.push_back(n);
    }
    EXPECT_EQ(parent->children(),
              (std::vector<Node*>{made[1], made[4], made[2], made[5], made[0], made[3]}));
    // Changing a z-order re-sorts; the node keeps its place among equals by when it was added.
    made[3]->setZOrder(-1);
    made[0]->setZOrder(0);
    // The z-orders are now 0, -1, 0, -1, -1, 0. made[3] lands between made[1] and made[4], and
    // made[0] leads the zeros although it was changed last.
    EXPECT_EQ(parent->children(),
              (std::vector<Node*>{made[1], made[3], made[4], made[0], made[2], made[5]}));
}

TEST_F(NodeTree, DrawingOrderPutsNegativeZBeforeTheParentAndHidingHidesTheSubtree) {
    Probe* parent = Probe::create("parent", &log);
    scene->addChild(parent);
    parent->addChild(Probe::create("front", &log), 2);
    parent->addChild(Probe::create("back", &log), -1);
    parent->addChild(Probe::create("middle", &log), 0);
    Probe* hidden = Probe::create("hidden", &log);
    // This child is visible itself; it is missing from the expected log only because its parent is
    // hidden.
    hidden->addChild(Probe::create("under-hidden", &log));
    hidden->setVisible(false);
    parent->addChild(hidden, 1);
    // Joining the running scene has logged an enter line for each probe, which would otherwise
    // precede the drawing order.
    log.clear();

    Renderer renderer;
    scene->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(log, (Log{"back", "parent", "middle", "front"}));
}

TEST_F(NodeTree, VisitPassesEachNodeItsWorldTransform) {
    Probe* parent = Probe::create("parent", &log);
    parent->setPosition(100, 50);
    parent->setScale(2);
    Probe* child = Probe::create("child", &log);
    child->setPosition(10, 0);
    parent->addChild(child);
    scene->addChild(parent);
    Renderer renderer;
    scene->visit(renderer, AffineTransform::identity());
    // The parent's scale applies to the child's offset and to points inside it: 100 + 2 * 10 =
    // 120, and for (1,1) 100 + 2 * 11 = 122.
    expectNear(child->lastWorld.apply({0, 0}), {120, 50});
    expectNear(child->lastWorld.apply({1, 1}), {122, 52});
}

TEST_F(NodeTree, EntryAndExitReachTheWholeSubtreeOnlyInARunningTree) {
    Probe* top = Probe::create("top", &log);
    Probe* inner = Probe::create("inner", &log);
    top->addChild(inner);
    inner->addChild(Probe::create("leaf", &log));
    EXPECT_TRUE(log.empty());  // nothing runs outside a running tree
    scene->addChild(top);
    EXPECT_EQ(log, (Log{"enter top", "enter inner", "enter leaf"}));
    EXPECT_TRUE(inner->isRunning());

    log.clear();
    top->removeChild(inner);
    EXPECT_EQ(log, (Log{"exit inner", "exit leaf"}));
    EXPECT_FALSE(inner->isRunning());
    step();
}

TEST_F(NodeTree, RemovalWithCleanupStopsActionsAndTimersOfTheSubtree) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    int ticks = 0;
    child->schedule("tick", [&](double) { ++ticks; });
    child->runAction(MoveBy::create(1, {10, 0}));
    parent->runAction(MoveBy::create(1, {10, 0}));
    step(2);
    EXPECT_EQ(ticks, 2);

    scene->removeChild(parent);  // with cleanup
    // Only the parent was removed, yet the child's action and timer must be gone as well.
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_EQ(parent->numberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    step(3);
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTree, RemovalWithoutCleanupKeepsActionsWaitingUntilTheNodeIsBack) {
    Node* node = addNode();
    // Without this extra reference the removed node would be destroyed in the drain of the next
    // step and could not be added back.
    RefPtr<Node> keep(node);
    node->runAction(MoveBy::create(1, {60, 0}));
    step(11);  // first step starts, then ten frames
    EXPECT_NEAR(node->position().x, 10, 1e-9);

    scene->removeChild(node, false);
    step(5);
    EXPECT_NEAR(node->position().x, 10, 1e-9);  // waits outside the tree
    scene->addChild(node);
    step(5);
    // 60 points in one second is one a frame: 10 before the removal plus 5 now. Had the action
    // begun anew, a frame would have been lost to starting it.
    EXPECT_NEAR(node->position().x, 15, 1e-9);
}

TEST_F(NodeTree, ADestroyedNodeLeavesNoTimerOrPauseBehind) {
    Node* node = addNode();
    int ticks = 0;
    node->schedule("tick", [&](double) { ++ticks; });
    node->pause();
    node->removeFromParent(false);  // timers stay; the node goes at the drain
    step(3);                         // must not call into the destroyed node
    EXPECT_EQ(ticks, 0);
    // The new node may get the address of the destroyed one, so a pause or timer left under that
    // address would show here as missing or extra ticks.
    Node* fresh = addNode();
    fresh->schedule("tick", [&](double) { ++ticks; });
    step(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTree, ANodeKeepsToTheEngineItWasMadeUnderWhileAnotherIsCurrent) {
    Node* node = addNode();
    int ticks = 0;
    {
        Director second;  // current from here, as a test's or a re-made host's engine is
        second.runWithScene(Scene::create());
        // Made while the second engine is current, both calls must still go to the engine the node
        // was created under.
        node->runAction(MoveBy::create(1, {60, 0}));
        node->schedule("tick", [&](double) { ++ticks; });
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
        EXPECT_TRUE(node->isScheduled("tick"));
        second.stepFrame();  // the second engine has nothing of the node's
        EXPECT_EQ(node->position().x, 0);
        EXPECT_EQ(ticks, 0);
    }
    step(61);  // the action's first frame only starts it
    EXPECT_NEAR(node->position().x, 60, 1e-9);
    EXPECT_EQ(ticks, 61);
}

TEST_F(NodeTree, ANodeThatOutlivesItsEngineReachesNoOtherOne) {
    Node* survivor = Node::create();
    survivor->retain();
    // Reset first: assigning the new engine directly would build it while the old one still lives,
    // and the two could never share an address.
    director.reset();
    director = std::make_unique<Director>();  // a new engine, perhaps where the old one was
    scene = Scene::create();
    director->runWithScene(scene);
    EXPECT_THROW(survivor->schedule("tick", [](double) {}), std::logic_error);
    EXPECT_THROW(survivor->runAction(MoveBy::create(1, {10, 0})), std::logic_error);
    EXPECT_FALSE(survivor->isScheduled("tick"));
    survivor->stopAllActions();  // quietly nothing
    survivor->release();
    step(2);
}

TEST_F(NodeTree, TransformsCombinePositionAnchorScaleAndClockwiseRotation) {
    Node* body = addNode({100, 200});
    body->setContentSize({20, 10});
    body->setAnchorPoint({0.5, 0.5});
    expectNear(body->convertToWorldSpace({10, 5}), {100, 200});  // the centre sits on the position
    // The anchor is half of 20 x 10, that is (10,5), so the origin lies at 100 - 10 and 200 - 5.
    expectNear(body->convertToWorldSpace({0, 0}), {90, 195});

    body->setScale(2, 3);
    expectNear(body->convertToWorldSpace({0, 0}), {80, 185});
    body->setScale(1);
    body->setRotation(90);  // clockwise: +x points down the screen
    expectNear(body->convertToWorldSpace({20, 5}), {100, 190});
    expectNear(body->convertToNodeSpace({100, 190}), {20, 5});

    // The quarter turn swaps the sides, giving 10 x 20 around (100,200): from 95 and 190.
    const Rect box = body->boundingBox();
    EXPECT_NEAR(box.x, 95, 1e-9);
    EXPECT_NEAR(box.y, 190, 1e-9);
    EXPECT_NEAR(box.width, 10, 1e-9);
    EXPECT_NEAR(box.height, 20, 1e-9);
}

TEST_F(NodeTree, CachedWorldTransformsFollowAParentThatMoved) {
    Node* outer = addNode({10, 10});
    Node* middle = Node::create();
    middle->setPosition(5, 0);
    outer->addChild(middle);
    Node* inner = Node::create();
    inner->setPosition(1, 1);
    middle->addChild(inner);
    expectNear(inner->convertToWorldSpace({}), {16, 11});  // caches the chain
    outer->setPosition(100, 0);
    expectNear(inner->convertToWorldSpace({}), {106, 1});
    middle->setScale(2);
    // The scale doubles inner's own offset but not middle's: 100 + 5 + 2 * 1 = 107 and 0 + 0 + 2 *
    // 1 = 2.
    expectNear(inner->convertToWorldSpace({}), {107, 2});

    // Moved to another parent, the node maps through its new one.
    middle->removeChild(inner, false);
    // With no parent, its world position is just its own. No step() may come before the next add,
    // or the drain would destroy it.
    expectNear(inner->convertToWorldSpace({}), {1, 1});
    outer->addChild(inner);
    expectNear(inner->convertToWorldSpace({}), {101, 1});
    step();
}

TEST_F(NodeTree, OpacityIsPerNodeAndScenesAndLayersFillTheDesignScreen) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(0);
    EXPECT_EQ(child->opacity(), 255);
    EXPECT_EQ(scene->contentSize(), Director::kDesignSize);
    EXPECT_EQ(Layer::create()->contentSize(), Director::kDesignSize);
}

}  // namespace
}  // namespace platform::testing
