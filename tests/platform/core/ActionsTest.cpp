/*
 * Steps a small scene frame by frame and checks where actions have brought their nodes, and in
 * which frame a callback ran. The `EngineTest` fixture supplies `scene`, `director`, `addNode` and
 * `step`, and one step stands for 1/60 s. An action's first step advances it by nothing, so after
 * n steps it has run for n - 1 intervals; that is why many tests step 31 times to reach half a
 * second. Posted input runs before the actions of the same frame, while actions started by another
 * action or by a timer wait for the next.
 */
#include <stdexcept>
#include <string>
#include <vector>
#include <utility>

#include "EngineFixture.h"
#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"

namespace platform::testing {
namespace {

constexpr double kEps = 1e-9;
using Actions = EngineTest;

TEST_F(Actions, FirstStepAdvancesByNothingAndTheDurationEndsExactly) {
    Node* node = addNode();
    node->runAction(MoveTo::create(1, {120, 60}));
    step();  // frame 1: the first step
    EXPECT_EQ(node->position(), Vec2(0, 0));
    step(30);
    EXPECT_NEAR(node->position().x, 60, kEps);
    step(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    step();  // sixty steps of 1/60 s after the first make exactly one second
    EXPECT_EQ(node->position(), Vec2(120, 60));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, AnActionRunDuringInputStepsThisFrameOneRunLaterStepsNextFrame) {
    Node* fromInput = addNode();
    Node* fromAction = addNode();
    Node* fromTimer = addNode();
    auto move = [] { return MoveBy::create(1, {60, 0}); };
    director->post([&] { fromInput->runAction(move()); });
    scene->runAction(CallFunc::create([&] { fromAction->runAction(move()); }));
    scene->schedule("once", [&](double) {
        fromTimer->runAction(move());
        // Ends the timer from inside its own callback, so the move is started just once.
        scene->unschedule("once");
    });
    step(3);
    // A speed of 60 a second is 1 a frame: three steps hold two intervals for the action started
    // by input, and one for the others.
    EXPECT_NEAR(fromInput->position().x, 2, kEps);   // first step in frame 1
    EXPECT_NEAR(fromAction->position().x, 1, kEps);  // first step in frame 2
    EXPECT_NEAR(fromTimer->position().x, 1, kEps);
}

TEST_F(Actions, ASequenceHandsTheTimeLeftOverToTheNextAction) {
    Node* node = addNode();
    int calledAtFrame = 0;
    // 0.025 s is one and a half frames, so the change from one move to the next falls inside a
    // step.
    node->runAction(Sequence::create({MoveBy::create(0.025, {25, 0}), MoveBy::create(1, {0, 60}),
                                      CallFunc::create([&] { calledAtFrame = int(director->frameCount()); })}));
    step(2);
    EXPECT_NEAR(node->position().x, 25.0 * (1.0 / 60) / 0.025, kEps);
    step();  // the first move ends 0.025 s in; the rest of this step goes to the second
    EXPECT_NEAR(node->position().x, 25, kEps);
    // Two intervals are 0.0333 s, of which the first move took 0.025; the remaining 0.0083 s at 60
    // a second give y = 0.5.
    EXPECT_NEAR(node->position().y, 60 * (2.0 / 60 - 0.025), kEps);
    step(100);
    EXPECT_EQ(node->position(), Vec2(25, 60));
    // 1.025 s after the first step (frame 1) is 61.5 frame intervals: reached in frame 63.
    EXPECT_EQ(calledAtFrame, 63);
}

TEST_F(Actions, ACallAfterADelayRunsInTheFrameTheDelayEnds) {
    Node* node = addNode();
    std::vector<int> frames;
    node->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] {
                                          frames.push_back(int(director->frameCount()));
                                      }),
                                      DelayTime::create(1.5), CallFunc::create([&] {
                                          frames.push_back(int(director->frameCount()));
                                      })}));
    step(200);
    // 0.5 s is 30 intervals after frame 1, hence 31; the second delay ends at 2 s in all, 120
    // intervals, hence 121.
    EXPECT_EQ(frames, (std::vector<int>{31, 121}));
}

TEST_F(Actions, SpawnRunsItsActionsTogetherAndLastsAsLongAsTheLongest) {
    Node* node = addNode();
    node->runAction(Spawn::create({MoveBy::create(0.5, {30, 0}), RotateBy::create(1, 90)}));
    step(31);
    EXPECT_EQ(node->position().x, 30);
    EXPECT_NEAR(node->rotation(), 45, kEps);
    step(30);
    EXPECT_NEAR(node->rotation(), 90, kEps);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, ReversesUndoTheirAction) {
    Node* node = addNode({5, 5});
    node->setRotation(10);
    auto* move = MoveBy::create(0.5, {30, -10});
    auto* turn = RotateBy::create(0.5, 45);
    // The second Spawn is built just to be reversed. `reverse` returns a more general type than
    // Sequence takes, hence the cast.
    node->runAction(Sequence::create({Spawn::create({move, turn}),
                                      static_cast<FiniteTimeAction*>(Spawn::create({move, turn})->reverse())}));
    step(31);
    EXPECT_NEAR(node->position().x, 35, kEps);
    EXPECT_NEAR(node->rotation(), 55, kEps);
    step(30);
    EXPECT_NEAR(node->position().x, 5, kEps);
    EXPECT_NEAR(node->position().y, 5, kEps);
    EXPECT_NEAR(node->rotation(), 10, kEps);

    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    // A MoveTo is given its end and not its start, so there is no opposite to build and it throws.
    EXPECT_THROW(MoveTo::create(1, {})->reverse(), std::logic_error);
    EXPECT_THROW(EaseBounceOut::create(MoveBy::create(1, {}))->reverse(), std::logic_error);
}

TEST_F(Actions, RepeatForeverDoesNotDriftOverManyCycles) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.25, {10, 0}), MoveBy::create(0.25, {-10, 0})})));
    std::vector<int> calls;
    scene->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1), CallFunc::create([&] { calls.push_back(int(director->frameCount())); })})));
    // Takes the first, empty step, so that each half cycle below is exactly 15 intervals.
    step(1);
    for (int cycle = 0; cycle < 200; ++cycle) {
        step(15);
        // Time lost or gained at each repeat would add up over 200 cycles of half a second. ASSERT
        // stops at the first cycle that is off.
        ASSERT_NEAR(node->position().x, 10, 1e-6) << "cycle " << cycle;
        step(15);
        ASSERT_NEAR(node->position().x, 0, 1e-6) << "cycle " << cycle;
    }
    // 1 + 200 * 30 = 6001 frames are 100 s, so the last call falls in the last frame: 61 + 60 * 99
    // = 6001.
    ASSERT_EQ(calls.size(), 100u);
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], 61 + 60 * int(i));
}

TEST_F(Actions, AOneShotCallRunsAfterTheHandlerThatAskedAndInNodeOrder) {
    std::vector<std::string> log;
    Node* first = addNode();
    Node* second = addNode();
    first->runAction(DelayTime::create(10));  // `first` has run an action before `second`
    // `second` asks first but is called second: the order follows the nodes, not the requests, and
    // neither call runs inside the handler.
    director->post([&] {
        second->runAction(CallFunc::create([&] { log.push_back("second"); }));
        first->runAction(CallFuncN::create([&](Node* n) { log.push_back(n == first ? "first" : "?"); }));
        log.push_back("handler done");
    });
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"handler done", "first", "second"}));
}

TEST_F(Actions, OfTwoMovesTheOneSteppedLaterWins) {
    Node* node = addNode();
    node->runAction(MoveTo::create(1, {100, 0}));
    node->runAction(MoveTo::create(1, {0, 100}));
    step(31);
    EXPECT_NEAR(node->position().x, 0, kEps);
    // Each move writes an absolute position, so the later one overwrites the (50, 0) of the
    // earlier with (0, 50).
    EXPECT_NEAR(node->position().y, 50, kEps);
}

TEST_F(Actions, ANodeRemovedByItsOwnActionStaysValidUntilTheCallReturns) {
    Node* node = addNode({7, 7});
    double seenAfterRemoval = 0;
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1), CallFuncN::create([&](Node* n) {
                                                                n->removeFromParent();  // stops this action too
                                                                // The node must still be readable here, although its
                                                                // parent has let go of it; what was seen is copied
                                                                // out because the pointer may not be valid after the
                                                                // call.
                                                                seenAfterRemoval = n->position().x;
                                                            }),
                                                            MoveBy::create(1, {50, 0})})));
    step(20);
    EXPECT_EQ(seenAfterRemoval, 7);
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(Actions, PausingOneNodeLeavesTheOthersRunning) {
    Node* paused = addNode();
    Node* other = addNode();
    paused->runAction(MoveBy::create(1, {60, 0}));
    other->runAction(MoveBy::create(1, {60, 0}));
    step(11);
    paused->pause();
    step(10);
    EXPECT_NEAR(paused->position().x, 10, kEps);
    EXPECT_NEAR(other->position().x, 20, kEps);
    paused->resume();
    step(10);
    // The resumed move goes on from 10 and does not catch up on the ten frames it missed.
    EXPECT_NEAR(paused->position().x, 20, kEps);
}

TEST_F(Actions, AnActionOnANodeOutsideTheRunningTreeWaits) {
    const RefPtr<Node> node(Node::create());  // kept, as a scene keeps its lists
    node->runAction(MoveBy::create(1, {60, 0}));
    // These ten frames do not count: neither the first step nor any time is used up outside the
    // tree.
    step(10);
    EXPECT_EQ(node->position().x, 0);
    scene->addChild(node.get());
    step(11);  // its first step comes once it is in the tree
    EXPECT_NEAR(node->position().x, 10, kEps);
}

TEST_F(Actions, AnActionRunDuringTheStepStartsNextFrameWhicheverNodeItRunsOn) {
    // The caller is stepped after one node and before another; a fourth has no action yet.
    Node* before = addNode();
    Node* caller = addNode();
    Node* after = addNode();
    Node* idle = addNode();
    before->runAction(DelayTime::create(10));
    caller->runAction(CallFunc::create([&] {
        // Covers four places in the step order: a node already passed, the one being stepped, one
        // still to come and one with no actions yet. All must start alike, or the result would
        // depend on the order.
        for (Node* n : {before, caller, after, idle}) n->runAction(MoveBy::create(1, {60, 0}));
    }));
    after->runAction(DelayTime::create(10));
    step(3);  // the call runs in frame 1; each move's first step is in frame 2
    const std::pair<const char*, Node*> nodes[] = {{"before", before}, {"caller", caller}, {"after", after}, {"idle", idle}};
    for (const auto& [name, node] : nodes) EXPECT_NEAR(node->position().x, 1, kEps) << name;
}

TEST_F(Actions, APauseOutsideTheRunningTreeHasNoLastingEffect) {
    struct Case {
        const char* name;
        bool pauseWhileRunning;  // paused in the tree, then taken out
        bool pauseWhileOut;
    };
    for (const Case& c : {Case{"paused while out", false, true}, Case{"paused, then taken out", true, false},
                          Case{"paused in and out", true, true}}) {
        const RefPtr<Node> node(addNode());
        int ticks = 0;
        node->schedule("tick", [&](double) { ++ticks; });
        step();
        if (c.pauseWhileRunning) node->pause();
        // With false the timer survives the removal, which the tick count below relies on.
        node->removeFromParent(false);
        if (c.pauseWhileOut) node->pause();
        step();
        scene->addChild(node.get());  // entering the tree resumes it
        node->runAction(MoveBy::create(1, {60, 0}));
        step(3);
        EXPECT_NEAR(node->position().x, 2, kEps) << c.name;
        // One tick before the removal, none while out, three after the return.
        EXPECT_EQ(ticks, 4) << c.name;
        // The timer refers to the local `ticks`, so the node leaves the scene before the round
        // ends.
        node->removeFromParent();
    }
}

TEST_F(Actions, BadInputIsAClearErrorAndRoutineStopsAreSilent) {
    EXPECT_THROW(MoveTo::create(-1, {}), std::invalid_argument);
    EXPECT_THROW(DelayTime::create(-0.5), std::invalid_argument);
    EXPECT_THROW(Animation::create({}, -0.1), std::invalid_argument);
    EXPECT_THROW(Sequence::create({MoveBy::create(1, {}), nullptr}), std::invalid_argument);

    Node* node = addNode();
    Action* move = node->runAction(MoveBy::create(1, {}));
    EXPECT_THROW(addNode()->runAction(move), std::invalid_argument);  // already running

    node->removeFromParent();
    // Stopping or pausing after the removal, with an unused tag or with null, does nothing and is
    // not an error.
    EXPECT_NO_THROW(node->stopAllActions());
    EXPECT_NO_THROW(node->stopAction(move));
    EXPECT_NO_THROW(node->stopActionByTag(3));
    EXPECT_NO_THROW(node->stopAction(nullptr));
    EXPECT_NO_THROW(node->pause());
    step();
}

TEST_F(Actions, StopByTagStopsOnlyThatAction) {
    Node* node = addNode();
    Action* tagged = MoveBy::create(1, {60, 0});
    tagged->setTag(4);
    node->runAction(tagged);
    node->runAction(RotateBy::create(1, 60));
    step(11);
    node->stopActionByTag(4);
    step(10);
    EXPECT_NEAR(node->position().x, 10, kEps);
    EXPECT_NEAR(node->rotation(), 20, kEps);
}

TEST_F(Actions, FadesRunFromTheirFixedEndsAndRotateToTakesTheShortWay) {
    Node* node = addNode();
    node->setOpacity(100);
    node->runAction(FadeIn::create(1));
    step();
    // The opacity of 100 set before is ignored: FadeIn starts from 0, and FadeOut below starts
    // from 255 whatever was set.
    EXPECT_EQ(node->opacity(), 0);
    step(15);
    EXPECT_EQ(node->opacity(), 64);  // 63.75
    step(45);
    EXPECT_EQ(node->opacity(), 255);

    node->setOpacity(10);
    node->runAction(FadeOut::create(0.5));
    step();
    EXPECT_EQ(node->opacity(), 255);
    step(30);
    EXPECT_EQ(node->opacity(), 0);

    node->setRotation(350);
    // From 350 to 10 the short way is +20, so half way is 360. The end is set to the 10 asked for,
    // not 370.
    node->runAction(RotateTo::create(1, 10));
    step(31);
    EXPECT_NEAR(node->rotation(), 360, kEps);  // through 0, not back through 180
    step(30);
    EXPECT_EQ(node->rotation(), 10);
}

TEST_F(Actions, InstantActionsFlipShowAndHide) {
    Node* node = addNode();
    node->runAction(Sequence::create({FlipX::create(true), Hide::create()}));
    step();
    EXPECT_TRUE(node->isFlipX());
    EXPECT_FALSE(node->isVisible());
    node->runAction(Sequence::create({static_cast<FiniteTimeAction*>(FlipX::create(true)->reverse()), Show::create()}));
    step();
    EXPECT_FALSE(node->isFlipX());
    EXPECT_TRUE(node->isVisible());
}

/// A frame handle as sprites will have.
struct Frame : Ref {
    bool init() { return true; }
};

/// A node that remembers which frame it shows.
class Shown : public Node {
public:
    static Shown* create() { return make<Shown>(); }
    void setDisplayFrame(Ref* frame) override { frame_ = frame; }
    Ref* displayFrame() const override { return frame_.get(); }

private:
    // Holds a reference, so the frame stays alive as long as it is shown.
    RefPtr<Ref> frame_;
};

TEST_F(Actions, AnimationShowsEachFrameForItsDelayLeavesTheLastAndReverses) {
    std::vector<Ref*> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(make<Frame>());
    Shown* node = Shown::create();
    scene->addChild(node);
    // Kept in a RefPtr because `reverse` is called on it after its run has ended.
    RefPtr<Animate> animate(Animate::create(Animation::create(frames, 0.1)));
    EXPECT_NEAR(animate->duration(), 0.4, kEps);
    node->runAction(animate.get());
    step();
    EXPECT_EQ(node->displayFrame(), frames[0]);
    step(5);
    EXPECT_EQ(node->displayFrame(), frames[0]);
    step();  // 0.1 s in: the second frame
    EXPECT_EQ(node->displayFrame(), frames[1]);
    step(30);
    EXPECT_EQ(node->displayFrame(), frames[3]);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    node->runAction(animate->reverse());
    step();
    EXPECT_EQ(node->displayFrame(), frames[3]);
    // Each frame takes 6 steps, so after 18 the reversed animation enters its fourth slot, which
    // is the first frame again.
    step(18);  // 0.3 s in
    EXPECT_EQ(node->displayFrame(), frames[0]);
}

}  // namespace
}  // namespace platform::testing
