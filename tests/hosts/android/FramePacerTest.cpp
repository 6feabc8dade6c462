// The Android library's frame pacing: the game's clock follows the real time between the
// host's draws, a stall is not made up beyond a quarter second, time in the background is
// not the game's.

#include <gtest/gtest.h>

#include <vector>

#include "hosts/android/FramePacer.h"

namespace lantag::android {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// The frames each draw steps when the host draws at these times.
std::vector<int> framesAt(const std::vector<double>& times) {
    FramePacer pacer;
    std::vector<int> frames;
    for (double t : times) frames.push_back(pacer.framesDue(t));
    return frames;
}

TEST(FramePacerTest, StepsTheFramesTheRealTimeHolds) {
    struct Case {
        const char* what;
        std::vector<double> times;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"60 draws a second: one frame each", {10, 10 + kFrame, 10 + 2 * kFrame, 10 + 3 * kFrame}, {1, 1, 1, 1}},
        {"30 draws a second: two frames each", {0, 2 * kFrame, 4 * kFrame}, {1, 2, 2}},
        {"120 draws a second: every other draw", {0, kFrame / 2, kFrame, 1.5 * kFrame, 2 * kFrame}, {1, 0, 1, 0, 1}},
        {"the remainder is kept", {0, 1.5 * kFrame, 3 * kFrame}, {1, 1, 2}},
        {"a stall of five seconds makes up a quarter second", {0, 5, 5 + kFrame}, {1, 15, 1}},
        {"a clock going back steps nothing", {1, 0.5, 0.5 + kFrame}, {1, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(framesAt(c.times), c.frames) << c.what;
}

TEST(FramePacerTest, TimeInTheBackgroundIsNotMadeUp) {
    FramePacer pacer;
    EXPECT_EQ(pacer.framesDue(0), 1);
    EXPECT_EQ(pacer.framesDue(kFrame), 1);
    pacer.restart();  // back from the background a minute later
    EXPECT_EQ(pacer.framesDue(60), 1);
    EXPECT_EQ(pacer.framesDue(60 + kFrame), 1);
}

}  // namespace
}  // namespace lantag::android
