// Work done ahead on the preloader's workers: held back while a host makes its first frame,
// run by whoever takes it when no worker has, dropped unrun when nobody takes it, and done at
// idle priority except while the game waits for it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sched.h>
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
