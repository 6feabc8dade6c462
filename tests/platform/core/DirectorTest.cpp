/*
 * Drives a real `Director` one frame at a time and compares what happened, and in what order, with
 * an expected list. The scenes and layers append to one log owned by the fixture, so entries,
 * exits, destructions, input and callbacks from different objects fall into a single sequence.
 * Scene requests and posted callbacks take effect while `stepFrame` runs, and released objects go
 * in the drain that follows. A frame is 1/60 s, so each duration below is turned into a number of
 * steps. The last test uses no fixture because it has to start with no director at all.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/actions/Action.h"

namespace platform::testing {
namespace {

using Log = std::vector<std::string>;

/// A scene that writes its entry, exit and end into a log.
class LogScene : public Scene {
public:
    // The new scene belongs to the release pool until something holds it. Pass it to the director
    // before another frame drains the pool, or the returned pointer dangles.
    static LogScene* create(std::string name, Log* log) {
        LogScene* s = make<LogScene>();
        s->name_ = std::move(name);
        s->log_ = log;
        return s;
    }
    // The body runs before the members are destroyed, so `name_` is still readable. The log must
    // outlive the scene, including one that dies together with the director.
    ~LogScene() override { log_->push_back("gone " + name_); }
    void onEnter() override {
        log_->push_back("enter " + name_);
        Scene::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Scene::onExit();
    }

private:
    std::string name_;
    Log* log_ = nullptr;
};

/// A layer that notes touches and the back key.
class InputLayer : public Layer {
public:
    static InputLayer* create(Log* log) {
        InputLayer* l = make<InputLayer>();
        l->log_ = log;
        l->setTouchEnabled(true);
        l->setBackKeyEnabled(true);
        return l;
    }
    bool onTouchBegan(const Touch&) override {
        log_->push_back("touch");
        return true;
    }
    void onBackKey() override { log_->push_back("back"); }

private:
    Log* log_ = nullptr;
};

// Member order matters here: `director` is declared after `log` and is therefore destroyed first,
// while scenes it still holds can write their last lines.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        first = LogScene::create("first", &log);
        director.runWithScene(first);
    }
    // Scenes that were created but never taken up, such as those in refused requests, are still in
    // the pool here and write "gone" while `log` exists.
    void TearDown() override { ReleasePool::instance().drain(); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) director.stepFrame();
    }
    Log log;
    Director director;
    // A plain pointer that holds no reference. Once a replacement has completed and the frame has
    // drained, it dangles, so later code asks `runningScene()` instead.
    LogScene* first = nullptr;
};

TEST_F(Scenes, APlainReplacementExitsTheOldSceneThenEntersTheNewAtTheFramesEnd) {
    LogScene* second = LogScene::create("second", &log);
    int oldTimerTicks = 0;
    first->schedule("t", [&](double) { ++oldTimerTicks; });
    // The request comes from inside the running scene's own action. Were the swap immediate, the
    // scene would exit while its action was still executing, and "exit first" would stand before
    // "asked".
    first->runAction(CallFunc::create([&] {
        director.replaceScene(second);
        log.push_back("asked");
        EXPECT_EQ(director.runningScene(), first);  // nothing changes before the frame's end
    }));
    step();
    // The old scene goes with the frame's drain, after the new one entered.
    EXPECT_EQ(log, (Log{"enter first", "asked", "exit first", "enter second", "gone first"}));
    EXPECT_EQ(director.runningScene(), second);
    // The timer ticked once, in the frame of the swap. Three more frames would bring it to 4 if it
    // had survived its scene.
    step(3);
    EXPECT_EQ(oldTimerTicks, 1);  // the old scene was cleaned up
}

struct TransitionCase {
    const char* name;
    Transition transition;
};

class Transitions : public Scenes, public ::testing::WithParamInterface<TransitionCase> {};

// Runs once for each kind of transition, both 0.5 s long, which is 30 frames. Frame 1 puts the new
// scene in, the next 15 bring progress to 15/30, another 14 leave it at 29/30 and still active,
// and one more ends it.
TEST_P(Transitions, TheNewSceneEntersAtOnceTheOldExitsWhenTheTransitionEndsAndInputWaits) {
    LogScene* second = LogScene::create("second", &log);
    second->addChild(InputLayer::create(&log));
    int answers = 0;
    director.replaceScene(second, GetParam().transition);  // between frames: takes effect in frame 1
    step();
    // Both scenes are entered at this point: "exit first" is missing because the outgoing scene
    // keeps running until the transition is over.
    EXPECT_EQ(log, (Log{"enter first", "enter second"}));
    ASSERT_NE(director.activeTransition(), nullptr);
    EXPECT_EQ(director.activeTransition()->outgoing, first);
    EXPECT_EQ(director.activeTransition()->incoming, second);
    EXPECT_EQ(director.runningScene(), second);

    // No input reaches either scene; a host's answer waits for the end.
    director.queueTouchBegan(1, {5, 5});
    director.queueTouchEnded(1, {5, 5});
    director.queueBackKey();
    director.post([&] { ++answers; });
    step(15);
    EXPECT_NEAR(director.activeTransition()->progress, 0.5, 1e-9);
    EXPECT_EQ(answers, 0);
    step(14);
    ASSERT_NE(director.activeTransition(), nullptr);
    step();  // 0.5 s after it began
    EXPECT_EQ(director.activeTransition(), nullptr);
    EXPECT_EQ(log, (Log{"enter first", "enter second", "exit first", "gone first"}));
    step();
    EXPECT_EQ(answers, 1);

    director.queueTouchBegan(2, {5, 5});
    director.queueBackKey();
    step();
    // A single "touch" and a single "back" prove that the input queued during the transition was
    // discarded, not delivered late.
    EXPECT_EQ(log, (Log{"enter first", "enter second", "exit first", "gone first", "touch", "back"}));
}

// The lambda makes the case name the suffix of the test's name, so names must be unique and
// contain no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, Transitions,
                         ::testing::Values(TransitionCase{"crossFade", Transition::crossFade(0.5)},
                                           TransitionCase{"fadeThrough",
                                                          Transition::fadeThrough(0.5, Color3B::white())}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both requests are made in one posted callback, so they meet in the same frame. The second
// replaces the first together with its transition: no cross-fade starts, and "unshown" is
// destroyed without ever writing an entry.
TEST_F(Scenes, ASecondRequestInOneFrameWinsAndTheUnshownSceneIsReleasedUnused) {
    director.post([&] {
        director.replaceScene(LogScene::create("unshown", &log), Transition::crossFade(1));
        director.replaceScene(LogScene::create("second", &log));
    });
    step();
    EXPECT_EQ(log, (Log{"enter first", "exit first", "enter second", "gone unshown", "gone first"}));
    EXPECT_EQ(director.activeTransition(), nullptr);
}

/// A node that counts the instances alive.
class Counted : public Node {
public:
    static Counted* create() { return make<Counted>(); }
    static int alive;
    Counted() { ++alive; }

protected:
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

// An action on a node outside a running tree never advances and so never finishes. If it held its
// node, the two would stay forever; the counter shows that the nodes are freed all the same.
TEST_F(Scenes, NothingIsKeptAliveByActionsThatCanNeverRun) {
    const int before = Counted::alive;
    // A scene displaced in the frame it was asked for, whose nodes ran actions as it was built.
    director.post([&] {
        Scene* unshown = Scene::create();
        Counted* body = Counted::create();
        unshown->addChild(body);
        body->runAction(MoveBy::create(1, {60, 0}));
        unshown->runAction(DelayTime::create(5));
        director.replaceScene(unshown);
        director.replaceScene(LogScene::create("second", &log));
    });
    step(2);
    EXPECT_EQ(Counted::alive, before) << "the unshown scene's nodes";

    // A node removed with clean-up that runs an action afterwards, and a removed subtree
    // whose child does.
    Scene* shown = director.runningScene();
    Counted* lone = Counted::create();
    Counted* parent = Counted::create();
    Counted* child = Counted::create();
    shown->addChild(lone);
    shown->addChild(parent);
    parent->addChild(child);
    // This drain gives up the pool's hold on the new nodes, which leaves the tree as their owner
    // before they are removed.
    step();
    lone->removeFromParent();
    // The removed node may still be used here because it lives until the next drain. `child` below
    // is in turn held by its removed parent.
    lone->runAction(MoveBy::create(1, {60, 0}));
    parent->removeFromParent();
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    step(2);
    EXPECT_EQ(Counted::alive, before) << "removed nodes";
}

TEST_F(Scenes, TheSceneListenerHearsEachEntryAndExitJustBeforeTheScene) {
    director.setSceneListener([&](Scene*, Director::ScenePhase phase) {
        log.push_back(phase == Director::ScenePhase::Enter ? "told enter" : "told exit");
    });
    director.replaceScene(LogScene::create("second", &log), Transition::crossFade(0.1));
    // One frame to bring the new scene in and six for the 0.1 s transition.
    step(7);
    // The listener is taken out before the director is torn down, so that the end of the running
    // scene is not reported to it.
    director.setSceneListener({});
    EXPECT_EQ(log, (Log{"enter first", "told enter", "enter second", "told exit", "exit first", "gone first"}));
}

TEST_F(Scenes, BadSceneRequestsAreErrors) {
    // `SetUp` has already started a scene, so a second start is an error of order, while the null
    // scene and the negative duration below are errors of argument.
    EXPECT_THROW(director.runWithScene(Scene::create()), std::logic_error);
    EXPECT_THROW(director.replaceScene(nullptr), std::invalid_argument);
    EXPECT_THROW(director.replaceScene(Scene::create(), Transition::crossFade(-1)), std::invalid_argument);
}

TEST_F(Scenes, PausingTheDirectorFreezesEverythingAndKeepsEachNodesOwnPause) {
    Node* moving = Node::create();
    Node* heldBack = Node::create();
    first->addChild(moving);
    first->addChild(heldBack);
    moving->runAction(MoveBy::create(1, {60, 0}));
    heldBack->runAction(MoveBy::create(1, {60, 0}));
    int ticks = 0;
    first->schedule("clock", [&](double) { ++ticks; });
    // The first frame starts the moves and ten more advance them by 60/60 = 1 each, giving 10. The
    // timer has no such starting frame and reaches 11.
    step(11);
    heldBack->pause();  // the match's own pause, under its pop-up
    director.pause();
    step(30);
    EXPECT_NEAR(moving->position().x, 10, 1e-9);
    EXPECT_EQ(ticks, 11);
    EXPECT_NEAR(director.time(), 11.0 / 60, 1e-12);
    director.resume();
    // Ten frames take `moving` from 10 to 20 and the ticks from 11 to 21. The 30 frames spent
    // paused add nothing to either, nor to the director's time.
    step(10);
    EXPECT_NEAR(moving->position().x, 20, 1e-9);
    EXPECT_NEAR(heldBack->position().x, 10, 1e-9);  // still paused
    EXPECT_EQ(ticks, 21);
}

TEST_F(Scenes, SixtyFramesMakeExactlyOneSecond) {
    step(60);
    // Compared exactly, not within a tolerance: a clock that kept adding a rounded 1/60 could miss
    // 1.0 by a few last bits.
    EXPECT_EQ(director.time(), 1.0);
    step(30);
    EXPECT_EQ(director.time(), 1.5);
    EXPECT_FALSE(director.hasEnded());
    director.end();
    EXPECT_TRUE(director.hasEnded());
}

// A callback posted by a running callback must not join the batch in progress, or one that keeps
// posting itself would never let the frame finish. "three" therefore runs in frame 2, after "two".
TEST_F(Scenes, InputArrivesInOrderAtTheNextFrameAndWhatItQueuesWaitsAFrame) {
    Log calls;
    director.post([&] {
        calls.push_back("one");
        director.post([&] { calls.push_back("three"); });
    });
    director.post([&] { calls.push_back("two"); });
    EXPECT_TRUE(calls.empty());
    step();
    EXPECT_EQ(calls, (Log{"one", "two"}));
    step();
    EXPECT_EQ(calls, (Log{"one", "two", "three"}));
}

TEST_F(Scenes, ObserversHearTheirNotificationUntilTheyOrTheirNodeGo) {
    int heard = 0, other = 0;
    Node* listener = Node::create();
    first->addChild(listener);
    director.addObserver("event_come_to_foreground", listener, [&] { ++heard; });
    // The observer key need not be a node: the fixture itself serves here. Such an observer has no
    // node whose end would remove it, hence the explicit `removeObserver` below.
    director.addObserver("something_else", this, [&] { ++other; });
    director.postNotification("event_come_to_foreground");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(other, 0);
    listener->removeFromParent();
    step();  // the node goes, and its observer with it
    director.postNotification("event_come_to_foreground");
    EXPECT_EQ(heard, 1);
    director.removeObserver(this);
    director.postNotification("something_else");
    EXPECT_EQ(other, 0);
}

// Directors nest like a stack: creating one makes it current, and destroying it brings back the
// one before. `current()` answers null when there is none, where `get()` throws. A service that
// was never installed throws on access, so `hasRenderer()` is the way to ask first.
TEST(DirectorServices, MissingServicesAndAMissingDirectorAreClearErrors) {
    EXPECT_EQ(Director::current(), nullptr);
    EXPECT_THROW(Director::get(), std::logic_error);
    {
        Director outer;
        EXPECT_EQ(&Director::get(), &outer);
        {
            Director inner;
            EXPECT_EQ(Director::current(), &inner);
        }
        EXPECT_EQ(Director::current(), &outer);
        EXPECT_THROW(outer.renderer(), std::logic_error);
        EXPECT_THROW(outer.audio(), std::logic_error);
        EXPECT_THROW(outer.store(), std::logic_error);
        EXPECT_THROW(outer.host(), std::logic_error);
        EXPECT_THROW(outer.frameCache(), std::logic_error);
        EXPECT_THROW(outer.textureCache(), std::logic_error);
        EXPECT_FALSE(outer.hasRenderer());
    }
    EXPECT_EQ(Director::current(), nullptr);
}

}  // namespace
}  // namespace platform::testing
