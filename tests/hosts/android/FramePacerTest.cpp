// The Android library's frame pacing: the game's clock follows the real time between the
// host's draws, a stall is not made up beyond a quarter second, time in the background is
// not the game's.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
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

/// Draws begin at a display's vsync, each a little late or early (uniform within `jitterMs`),
/// from a start phase of the display's own; what the pacer steps, draw by draw.
struct Display {
    double hertz;
    double jitterMs;
};

std::vector<int> stepsOn(const Display& display, double phase, std::mt19937& random, int draws) {
    FramePacer pacer;
    std::vector<int> steps;
    const double period = 1.0 / display.hertz;
    for (int i = 0; i < draws; ++i) {
        const double unit = static_cast<double>(random()) / 4294967296.0;  // [0, 1)
        const double jitter = (2 * unit - 1) * display.jitterMs / 1000.0;
        steps.push_back(pacer.framesDue(100 + phase + i * period + jitter));
    }
    return steps;
}

/// The share of draws that end an uneven cycle: at `framesPerDraw` frames a draw, each run of
/// `cycle` draws (1 at 60 Hz, 2 at 120, 3 at 90) steps exactly cycle * framesPerDraw frames.
double irregular(const std::vector<int>& steps, double framesPerDraw, int cycle) {
    const int frames = static_cast<int>(std::lround(cycle * framesPerDraw));
    int off = 0, windows = 0;
    for (size_t end = cycle; end < steps.size(); ++end, ++windows) {
        int sum = 0;
        for (int k = 0; k < cycle; ++k) sum += steps[end - k];
        off += sum != frames ? 1 : 0;
    }
    return static_cast<double>(off) / windows;
}

// The worst start phase of 50, each for 20 s of draws, on displays whose draws begin up to 1 or 2 ms
// off their vsync: at 60 Hz every draw steps one frame, at 120 Hz every other draw, at 90 Hz two
// of every three (fewer than 1 % of draws off that), and the game keeps the display's time.
TEST(FramePacerTest, JitteredVsyncStepsEvenly) {
    struct Case {
        Display display;
        double framesPerDraw;  // the even cadence
        int cycle;             // the draws it takes to step a whole number of frames
    };
    const Case cases[] = {
        {{60, 1}, 1, 1},        {{60, 2}, 1, 1},   {{59.97, 1}, 1, 1}, {{59.97, 2}, 1, 1},
        {{30, 2}, 2, 1},        {{90, 1}, 2.0 / 3.0, 3}, {{120, 1}, 0.5, 2},
    };
    std::mt19937 random(20270104);
    for (const Case& c : cases) {
        const int draws = static_cast<int>(20 * c.display.hertz);
        double worst = 0;
        for (int p = 0; p < 50; ++p) {
            const double phase = (static_cast<double>(random()) / 4294967296.0) / c.display.hertz;
            const std::vector<int> steps = stepsOn(c.display, phase, random, draws);
            worst = std::max(worst, irregular(steps, c.framesPerDraw, c.cycle));
            long total = 0;
            for (int s : steps) total += s;
            const double expected = 1 + (draws - 1) * c.framesPerDraw;
            EXPECT_NEAR(static_cast<double>(total), expected, std::max(3.0, 0.005 * expected))
                << c.display.hertz << " Hz: the game keeps the display's time";
        }
        std::printf("%.2f Hz, jitter %.0f ms: %.2f %% of draws ending an uneven cycle at the worst phase\n",
                    c.display.hertz, c.display.jitterMs, 100 * worst);
        EXPECT_LT(worst, 0.01) << c.display.hertz << " Hz, jitter " << c.display.jitterMs << " ms";
    }
}

}  // namespace
}  // namespace lantag::android
