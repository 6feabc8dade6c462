// Work done ahead on the preloader's workers: held back while a host makes its first frame,
// run by whoever takes it when no worker has, dropped unrun when nobody takes it, and
// undisturbed by the worker stepping aside for the game's thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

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

TEST(PreloaderTest, LongJobsThatStepAsideStillReadWaitAndSleepWhole) {
    // A job of a few hundred milliseconds is interrupted thousands of times to step aside;
    // none of its reads, waits or sleeps may come back short or failed.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lantag-preloader-" + std::to_string(getpid()) + ".bin");
    std::string written(4 << 20, '\0');
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<char>(i * 131 % 251);
    std::ofstream(file, std::ios::binary) << written;

    int wholeReads = 0, wakes = 0;
    long long sleptMicros = 0;
    std::mutex mutex;
    std::condition_variable signal;
    bool poked = false;
    Preloader preloader;
    Preloader::JobPtr job = preloader.submit([&] {
        for (int i = 0; i < 12; ++i) {
            std::FILE* in = std::fopen(file.c_str(), "rb");
            ASSERT_TRUE(in);
            std::string read(written.size(), '\0');
            const std::size_t got = std::fread(read.data(), 1, read.size(), in);
            const bool failed = std::ferror(in) != 0;
            std::fclose(in);
            wholeReads += got == written.size() && !failed && read == written;
            std::unique_lock<std::mutex> lock(mutex);
            signal.wait(lock, [&] { return poked; });
            poked = false;
            ++wakes;
            lock.unlock();
            const auto before = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            sleptMicros += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before).count();
        }
    });
    // Pokes until the job has woken 12 times (a poke may come before it waits).
    for (int i = 0; i < 5000; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (wakes >= 12) break;
            poked = true;
        }
        signal.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    preloader.finish(job);
    std::filesystem::remove(file);
    EXPECT_EQ(wholeReads, 12);
    EXPECT_EQ(wakes, 12);
    EXPECT_GE(sleptMicros, 12 * 3000);  // no sleep cut short
}

}  // namespace
}  // namespace platform::testing
