// A member's movement on plain data, frame by frame at 1/60 s: when a walk starts and ends,
// how a sequence hands on what is left of a frame, the cues, and the endless swings.

#include <gtest/gtest.h>

#include <vector>

#include "match/Motion.h"

namespace lantag {
namespace {

using motion::Leg;
using motion::Member;
using motion::Motion;
using platform::Vec2;

constexpr double kFrame = 1.0 / 60;

/// Steps `m` `frames` times, noting the cues it hears.
std::vector<int> stepFrames(Member& m, int frames) {
    std::vector<int> cues;
    for (int i = 0; i < frames; ++i) m.step(kFrame, [&](int cue) { cues.push_back(cue); });
    return cues;
}

TEST(Motion, AWalksFirstFrameOnlyStartsItThenItCoversItsWayAndEndsOnTheSpot) {
    Member m;
    m.placeAt({0, 0});
    m.start(Motion::walk({60, 0}, 1));
    EXPECT_EQ(m.motion.target(m.place), (Vec2{60, 0}));
    stepFrames(m, 1);
    EXPECT_EQ(m.place, (Vec2{0, 0}));
    stepFrames(m, 30);
    EXPECT_NEAR(m.place.x, 30, 1e-9);
    EXPECT_FALSE(m.motion.done());
    stepFrames(m, 30);
    EXPECT_EQ(m.place, (Vec2{60, 0}));  // exactly there, not within a rounding
    EXPECT_TRUE(m.motion.done());
    stepFrames(m, 5);
    EXPECT_EQ(m.place, (Vec2{60, 0}));
}

TEST(Motion, ASequenceHandsTheRestOfAFrameToItsNextLegAndHearsItsCuesOnceInOrder) {
    Member m;
    m.placeAt({0, 0});
    // 0.25 s is 15 frames: the second leg begins within the frame in which the first ends.
    m.start(Motion::sequence({Leg::to(0.25, {0, 30}), Leg::call(7), Leg::by(0.5, {60, 0}), Leg::call(8), Leg::call(9)}));
    EXPECT_EQ(stepFrames(m, 16), (std::vector<int>{7}));
    EXPECT_EQ(m.place, (Vec2{0, 30}));
    const std::vector<int> later = stepFrames(m, 15);
    EXPECT_NEAR(m.place.x, 30, 1e-9);
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(stepFrames(m, 15), (std::vector<int>{8, 9}));
    EXPECT_EQ(m.place, (Vec2{60, 30}));
    EXPECT_TRUE(m.motion.done());
    EXPECT_TRUE(stepFrames(m, 30).empty());  // heard once
}

TEST(Motion, ACueThatGivesTheMemberAnotherMovementEndsTheOldOneThere) {
    Member m;
    m.placeAt({0, 0});
    m.start(Motion::sequence({Leg::to(0.1, {10, 0}), Leg::call(1), Leg::to(0.1, {20, 0}), Leg::call(2)}));
    std::vector<int> heard;
    for (int i = 0; i < 30; ++i)
        m.step(kFrame, [&](int cue) {
            heard.push_back(cue);
            if (cue == 1) m.start(Motion::walk({10, 50}, 0.5));  // turn up the court instead
        });
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(m.place.x, 10);
    EXPECT_GT(m.place.y, 0);
}

TEST(Motion, AnEndlessSwingComesBackToItsSpotEveryRoundWithoutDrifting) {
    Member m;
    m.placeAt({160, 35});
    m.start(Motion::swingBothWays(Leg::by(0.5, {45, 0})));
    stepFrames(m, 1 + 30);
    EXPECT_NEAR(m.place.x, 205, 1e-9);
    stepFrames(m, 60);
    EXPECT_NEAR(m.place.x, 115, 1e-9);
    stepFrames(m, 30 + 120 * 50);  // fifty more rounds of 2 s
    EXPECT_NEAR(m.place.x, 160, 1e-6);
    EXPECT_EQ(m.place.y, 35);
    EXPECT_FALSE(m.motion.done());
    m.stop();
    stepFrames(m, 10);
    EXPECT_NEAR(m.place.x, 160, 1e-6);
}

}  // namespace
}  // namespace lantag
