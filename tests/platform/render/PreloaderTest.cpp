// Work done ahead on the preloader's workers: held back while a host makes its first frame,
// run by whoever takes it when no worker has, and dropped unrun when nobody takes it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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

}  // namespace
}  // namespace platform::testing
