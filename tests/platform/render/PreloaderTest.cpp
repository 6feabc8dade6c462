// Work done ahead on the preloader's workers: held back while a host makes its first frame,
// run by whoever takes it when no worker has, dropped unrun when nobody takes it, done at
// idle priority except while the game waits for it, and lent the core between frames of a
// loop that never sleeps.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include "platform/resources/Preloader.h"

namespace platform::testing {
namespace {

TEST(PreloaderTest, HeldWorkersStartNothingAndTheTakerRunsItsOwnJob) {
    Preloader preloader;
    preloader.hold();
    std::atomic<int> ran{0};
    std::thread::id ranOn;
    Preloader::JobPtr mine = preloader.submit([&] {
        ranOn = std::this_thread::get_id();
        ++ran;
    });
    Preloader::JobPtr later = preloader.submit([&] { ++ran; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ran, 0);  // held: no worker took either
    preloader.finish(mine);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Once released, the workers take what waits.
    preloader.release();
    for (int i = 0; i < 200 && ran < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ran, 2);
    preloader.finish(later);
    EXPECT_EQ(ran, 2);
}

TEST(PreloaderTest, WorkNobodyTookGoesUnrunWithThePreloader) {
    std::atomic<int> ran{0};
    {
        Preloader preloader;
        preloader.hold();
        preloader.submit([&] { ++ran; });
        Preloader::JobPtr dropped = preloader.submit([&] { ++ran; });
        preloader.discard(dropped);
    }
    EXPECT_EQ(ran, 0);
}

#if defined(__linux__)
// The processor time the calling thread has had, in milliseconds.
double ownCpuMillis() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Keeps the processor busy until the calling thread has had `millis` more of it.
void spinFor(double millis) {
    const double until = ownCpuMillis() + millis;
    while (ownCpuMillis() < until) {
    }
}

// Holds the calling thread (and the threads it starts) to the core it runs on, for a scope.
class HeldToOneCore {
public:
    HeldToOneCore() {
        pthread_getaffinity_np(pthread_self(), sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        held_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
    ~HeldToOneCore() { pthread_setaffinity_np(pthread_self(), sizeof before_, &before_); }
    bool held() const { return held_; }

private:
    cpu_set_t before_{};
    bool held_ = false;
};

TEST(PreloaderTest, ALoopThatNeverSleepsOnOneCoreStillHasItsWorkDoneAheadOnTheWorker) {
    // Frames that keep the one core busy, as the headless driver's do: the idle worker beside
    // them has the core only when it is lent between frames, and that is enough for a picture
    // read ahead to be done there before the game asks for it.
    HeldToOneCore core;
    if (!core.held()) GTEST_SKIP() << "this system does not let a thread be held to one core";
    Preloader preloader;  // one worker, on the same core
    std::atomic<bool> done{false};
    std::atomic<double> workerCpu{0};
    std::thread::id ranOn;
    Preloader::JobPtr ahead = preloader.submit([&] {
        const double started = ownCpuMillis();
        while (ownCpuMillis() - started < 5) workerCpu = ownCpuMillis() - started;  // a picture's decoding
        ranOn = std::this_thread::get_id();
        done = true;
    });
    const auto wallStarted = std::chrono::steady_clock::now();
    const double ownStarted = ownCpuMillis();
    int lent = 0;
    for (int frame = 0; frame < 2000 && !done; ++frame) {
        spinFor(0.2);
        if (preloader.lendTime(std::chrono::microseconds(300))) ++lent;
    }
    const bool doneAhead = done;
    if (!doneAhead) {
        // Lent time the worker did not get went to other programs sharing this core.
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStarted).count();
        if (ownCpuMillis() - ownStarted + workerCpu < wall / 2) GTEST_SKIP() << "the core was busy with other programs";
    }
    preloader.finish(ahead);
    EXPECT_TRUE(doneAhead) << "lent the core " << lent << " times, the worker had " << workerCpu << " ms";
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_GT(lent, 0);
}

TEST(PreloaderTest, OnlyAWorkerThatHadNoTimeIsLentTheCore) {
    Preloader preloader;
    EXPECT_FALSE(preloader.lendTime(std::chrono::seconds(10)));  // nothing to do

    // A worker busy on a job and having had as much time as the caller since the last look
    // (it runs on another core, or the caller slept) is not waited for; were it waited for,
    // the job, which runs until told to stop, would hold the caller the whole ten seconds.
    std::atomic<bool> stop{false};
    std::atomic<double> workerCpu{0};
    Preloader::JobPtr busy = preloader.submit([&] {
        const double started = ownCpuMillis();
        while (!stop) workerCpu = ownCpuMillis() - started;
    });
    preloader.lendTime(std::chrono::seconds(10));  // the first look
    const double seen = workerCpu;
    spinFor(1);
    for (int i = 0; i < 10000 && workerCpu < seen + 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(workerCpu, seen + 3) << "the worker never ran";
    EXPECT_FALSE(preloader.lendTime(std::chrono::seconds(10)));
    stop = true;
    preloader.finish(busy);

    // Held workers are meant to wait: their queued work is not lent any time.
    preloader.hold();
    Preloader::JobPtr held = preloader.submit([] {});
    preloader.lendTime(std::chrono::seconds(10));
    spinFor(1);
    EXPECT_FALSE(preloader.lendTime(std::chrono::seconds(10)));
    preloader.finish(held);
}

TEST(PreloaderTest, WorkersRunIdleAndAreRaisedOnlyWhileTheGameWaitsForThem) {
    // A job under way sees its own thread's policy: idle while nobody waits for it, the
    // game's own while the game waits, and idle again for the next job.
    std::atomic<bool> started{false};
    std::atomic<int> before{-1}, during{-1}, next{-1};
    Preloader preloader;
    Preloader::JobPtr waited = preloader.submit([&] {
        before = sched_getscheduler(0);
        started = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sched_getscheduler(0) != SCHED_OTHER && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        during = sched_getscheduler(0);
    });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    preloader.finish(waited);
    EXPECT_EQ(before, SCHED_IDLE);
    if (during != SCHED_OTHER && geteuid() != 0) GTEST_SKIP() << "this system lets no program raise a thread";
    EXPECT_EQ(during, SCHED_OTHER);

    Preloader::JobPtr later = preloader.submit([&] { next = sched_getscheduler(0); });
    for (int i = 0; i < 2000 && next < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    preloader.finish(later);
    EXPECT_EQ(next, SCHED_IDLE);  // on whichever worker took it
}
#endif

}  // namespace
}  // namespace platform::testing
