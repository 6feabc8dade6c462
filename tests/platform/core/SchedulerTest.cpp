/*
 * Steps the engine a fixed number of frames and checks which frames timers and per-frame updates
 * run in. Callbacks write frame numbers, names or counts into places the test reads once the steps
 * are done. Expected values follow from frames of 1/60 s, so one second is 60 frames; a timer
 * without an interval runs every frame. Later tests change the schedule from inside running
 * callbacks, and remove the very node whose callback is running.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace platform::testing {
namespace {

using Timers = EngineTest;

/// The frames in which a callback ran.
struct FrameLog {
    std::vector<int> frames;
    void note(const Director& d) { frames.push_back(int(d.frameCount())); }
};

TEST_F(Timers, ATimerCountsFromTheFrameAfterItWasScheduledAndDoesNotDrift) {
    FrameLog early, late;
    Node* node = addNode();
    node->schedule("early", [&](double) { early.note(*director); }, 1.0);
    node->schedule("starter", [&](double) {
        if (director->frameCount() == 5) node->schedule("late", [&](double) { late.note(*director); }, 1.0);
    });
    step(6000);
    ASSERT_EQ(early.frames.size(), 100u);
    // Firings fall at 65, 125 and so on up to 65 + 60 * 98 = 5945; the next, at 6005, lies past
    // the last step.
    ASSERT_EQ(late.frames.size(), 99u);
    for (int i = 0; i < 99; ++i) {
        EXPECT_EQ(early.frames[i], 60 * (i + 1));
        EXPECT_EQ(late.frames[i], 65 + 60 * i);  // scheduled in frame 5: first in frame 65
    }
}

TEST_F(Timers, AShortTimerFiresAtMostOnceAFrameWithOneIntervalOfBacklog) {
    FrameLog fast, faster;
    Node* node = addNode();
    node->schedule("bonus", [&](double) { fast.note(*director); }, 0.02);
    node->schedule("tiny", [&](double) { faster.note(*director); }, 0.005);
    step(60);
    // 0.02 s: five frames out of six, so twenty firings take 0.4 s.
    ASSERT_GE(fast.frames.size(), 20u);
    EXPECT_EQ(fast.frames[19], 24);
    EXPECT_EQ(fast.frames.size(), 50u);
    // In frames, 0.02 s is 1.2. Frame 1 falls short; frame 2 fires and carries 0.8, then 0.6, 0.4,
    // 0.2 and 0 are carried through frame 6; so frame 7 falls short again and frame 8 fires.
    EXPECT_EQ(std::vector<int>(fast.frames.begin(), fast.frames.begin() + 6), (std::vector<int>{2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(faster.frames.size(), 60u);  // never more than once a frame
}

// What a timer is told has passed since it last fired: for one shorter than a frame, the frame
// and the one interval of backlog it keeps, never more.
TEST_F(Timers, ATimerIsToldTheFrameAndAtMostOneIntervalOfBacklog) {
    std::vector<double> told;
    Node* node = addNode();
    node->schedule("tiny", [&](double since) { told.push_back(since); }, 0.005);
    step(5);
    ASSERT_EQ(told.size(), 5u);  // once a frame
    EXPECT_NEAR(told[0], 1.0 / 60, 1e-9);
    // A firing uses up 0.005 of the elapsed time and may carry over no more than another 0.005, so
    // from the second frame on the callback is told 1/60 + 0.005.
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_NEAR(told[i], 1.0 / 60 + 0.005, 1e-9) << i;
}

/// A node whose per-frame update writes into a log.
class Updater : public Node {
public:
    static Updater* create(std::string name, std::vector<std::string>* log) {
        Updater* u = make<Updater>();
        u->name_ = std::move(name);
        u->log_ = log;
        return u;
    }
    void update(double) override { log_->push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(Timers, UpdatesRunBeforeTimersEachInTheOrderTheyWereScheduled) {
    std::vector<std::string> log;
    Updater* a = Updater::create("update a", &log);
    Updater* b = Updater::create("update b", &log);
    scene->addChild(a);
    scene->addChild(b);
    scene->schedule("timer 1", [&](double) { log.push_back("timer 1"); });
    // b goes first although a was added to the scene first, so the log can tell order of
    // scheduling from order in the tree.
    b->scheduleUpdate();
    a->scheduleUpdate();
    a->schedule("timer 2", [&](double) { log.push_back("timer 2"); });
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"update b", "update a", "timer 1", "timer 2"}));
}

TEST_F(Timers, AnUpdateScheduledDuringInputRunsThatFrameOneScheduledInAnUpdateTheNext) {
    std::vector<std::string> log;
    Updater* early = Updater::create("early", &log);
    Updater* late = Updater::create("late", &log);
    scene->addChild(early);
    scene->addChild(late);
    // The posted call runs before this frame's updates, so early updates at once. The starter is a
    // timer and timers run after the updates, so late has to wait for the second frame.
    director->post([&] { early->scheduleUpdate(); });
    early->schedule("starter", [&](double) {
        late->scheduleUpdate();
        early->unschedule("starter");
    });
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"early", "early", "late"}));
}

TEST_F(Timers, TimersAddedOrRemovedInsideATickAreSafe) {
    std::vector<std::string> log;
    Node* node = addNode();
    node->schedule("first", [&](double) {
        log.push_back("first");
        // The lambda goes on using its captures after this, so the scheduler has to keep the
        // function alive until the call returns.
        node->unschedule("first");  // itself, while running
        node->unschedule("third");  // one later in this frame's list
        node->schedule("added", [&](double) { log.push_back("added"); });
    });
    node->schedule("second", [&](double) { log.push_back("second"); });
    node->schedule("third", [&](double) { log.push_back("third"); });
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second", "added"}));
}

TEST_F(Timers, ACallbackCanRescheduleItselfWithANewInterval) {
    FrameLog fired;
    Node* node = addNode();
    std::function<void(double)> tick = [&](double) {
        fired.note(*director);
        // Unscheduling first makes the next line start a fresh timer, since scheduling a key still
        // in use only changes its interval.
        node->unschedule("tick");
        node->schedule("tick", tick, 1.0);
    };
    node->schedule("tick", tick, 0.5);
    step(200);
    // Half a second is frame 30, then one second each: 90 and 150. The next would be 210, past the
    // 200 steps.
    EXPECT_EQ(fired.frames, (std::vector<int>{30, 90, 150}));
}

TEST_F(Timers, SchedulingAKeyAgainOnlyChangesItsInterval) {
    int original = 0, replacement = 0;
    Node* node = addNode();
    node->schedule("key", [&](double) { ++original; }, 1.0);
    node->schedule("key", [&](double) { ++replacement; }, 0.5);
    step(60);
    // The first function stays but with the second interval: 60 frames at 0.5 s give two firings,
    // where 1.0 s would give one.
    EXPECT_EQ(original, 2);
    EXPECT_EQ(replacement, 0);
}

TEST_F(Timers, PausedOrDetachedNodesWaitAndOthersRunOn) {
    int pausedTicks = 0, otherTicks = 0, detachedTicks = 0;
    Node* paused = addNode();
    Node* other = addNode();
    RefPtr<Node> detached(Node::create());  // kept, as a scene keeps nodes it adds later
    paused->schedule("t", [&](double) { ++pausedTicks; }, 0.5);
    other->schedule("t", [&](double) { ++otherTicks; }, 0.5);
    detached->schedule("t", [&](double) { ++detachedTicks; });
    step(20);
    paused->pause();
    step(30);
    EXPECT_EQ(pausedTicks, 0);
    EXPECT_EQ(otherTicks, 1);
    EXPECT_EQ(detachedTicks, 0);
    paused->resume();
    step(10);  // it kept its twenty frames
    EXPECT_EQ(pausedTicks, 1);
    scene->addChild(detached.get());
    step();
    EXPECT_EQ(detachedTicks, 1);
}

TEST_F(Timers, UnschedulingWhatIsNotScheduledIsSilentAndBadIntervalsAreErrors) {
    Node* node = addNode();
    EXPECT_NO_THROW(node->unschedule("nothing"));
    EXPECT_NO_THROW(node->unscheduleUpdate());
    EXPECT_NO_THROW(node->unscheduleAllCallbacks());
    EXPECT_THROW(node->schedule("bad", [](double) {}, -1), std::invalid_argument);
    EXPECT_THROW(node->schedule("empty", {}, 1), std::invalid_argument);
    EXPECT_FALSE(node->isScheduled("bad"));
}

class Clock : public Node {
public:
    static Clock* create() { return make<Clock>(); }
    void tick(double) { ++ticks; }
    // Has the same signature as tick but is never scheduled, so a key made from the type alone
    // would mistake it for tick.
    void other(double) {}
    int ticks = 0;
};

TEST_F(Timers, MemberFunctionsAreTimersKeyedByTheMethod) {
    Clock* clock = Clock::create();
    scene->addChild(clock);
    clock->schedule(&Clock::tick, 1.0);
    EXPECT_TRUE(clock->isScheduled(&Clock::tick));
    EXPECT_FALSE(clock->isScheduled(&Clock::other));
    step(120);
    EXPECT_EQ(clock->ticks, 2);
    clock->unschedule(&Clock::tick);
    step(60);
    EXPECT_EQ(clock->ticks, 2);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

/// A node that takes itself off the court from inside its own update.
class Leaver : public Node {
public:
    static Leaver* create() { return make<Leaver>(); }
    void update(double) override {
        removeFromParent();   // stops its own timers too
        seenAfter = position().x;  // still valid until this returns
    }
    double seenAfter = -1;
};

TEST_F(Timers, ANodeRemovedInsideItsOwnCallbackStaysValidUntilItReturns) {
    Node* byTimer = addNode({3, 0});
    double seen = -1;
    int laterTicks = 0;
    byTimer->schedule("leave", [&](double) {
        byTimer->removeFromParent();
        seen = byTimer->position().x;
    });
    byTimer->schedule("later", [&](double) { ++laterTicks; });  // same frame, after the removal

    Leaver* byUpdate = Leaver::create();
    byUpdate->setPosition(4, 0);
    scene->addChild(byUpdate);
    byUpdate->scheduleUpdate();
    double leaverSaw = -1;
    // This timer would run right after the update in the same frame; it never does, because the
    // removal inside the update has taken it along.
    byUpdate->schedule("watch", [&](double) { leaverSaw = byUpdate->seenAfter; });

    // The first frame destroys both nodes in its drain, so the later two would call into freed
    // memory if an entry were left behind; afterwards only the locals and the scene are read.
    step(3);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(laterTicks, 0);
    EXPECT_EQ(leaverSaw, -1);  // its timers went with it
    EXPECT_TRUE(scene->children().empty());
}

}  // namespace
}  // namespace platform::testing
