// Power-ups as rules: how near a member's strip must come to collect one.

#include <gtest/gtest.h>

#include "match/PowerUpRules.h"
#include "runner/RunnerRules.h"
#include "tagger/TaggerRules.h"

namespace lantag {
namespace {

using platform::Rect;
using platform::Vec2;

// The 30 x 30 square around a power-up is collected when it just touches a strip on any side
// or corner, and not half a unit further out.
TEST(PowerUpReach, TheSquareCountsWhenItJustTouchesAStrip) {
    // An outbound runner at (100, 200): its strip spans x 82..118, y 200..205.
    const Rect runnerStrip = runner::runnerStrip({100, 200}, true);
    // A line tagger on line 2 at (116, 153), the runner coming home: x 96..136, y 153..158.
    const Rect taggerStrip = taggerRules::lineTaggerStrip({116, 153}, false);
    struct Case {
        const char* what;
        Rect strip;
        Vec2 powerUp;
        bool reached;
    };
    const Case cases[] = {
        {"right of the runner", runnerStrip, {133, 202}, true},
        {"right of the runner, half a unit on", runnerStrip, {133.5, 202}, false},
        {"left of the runner", runnerStrip, {67, 202}, true},
        {"left of the runner, half a unit on", runnerStrip, {66.5, 202}, false},
        {"above the runner", runnerStrip, {100, 220}, true},
        {"above the runner, half a unit on", runnerStrip, {100, 220.5}, false},
        {"below the runner", runnerStrip, {100, 185}, true},
        {"below the runner, half a unit on", runnerStrip, {100, 184.5}, false},
        {"corner to corner", runnerStrip, {133, 220}, true},
        {"corner, half a unit up", runnerStrip, {133, 220.5}, false},
        {"right under the runner", runnerStrip, {100, 215}, true},
        {"right of the tagger", taggerStrip, {151, 155}, true},
        {"right of the tagger, half a unit on", taggerStrip, {151.5, 155}, false},
        {"above the tagger", taggerStrip, {116, 173}, true},
        {"above the tagger, half a unit on", taggerStrip, {116, 173.5}, false},
    };
    for (const Case& c : cases) {
        // The strip in the member's own slot, the others empty as at the start of a run.
        for (int member = 1; member <= 5; ++member) {
            PerMember<Rect> strips{};
            strips[member] = c.strip;
            EXPECT_EQ(powerups::reachedBy(c.powerUp, strips), c.reached) << c.what << ", member " << member;
        }
    }
}

// A power-up's five seconds on the court, frame by frame at 1/60 s: its first frame only
// starts its time, and it goes in the frame that completes the five seconds.
TEST(PowerUpRules, APowerUpLiesFiveSecondsOnTheCourtThenGoes) {
    powerups::CourtPowerUps court;
    const int first = court.appear(3, 7, {120, 94});
    const int second = court.appear(5, 9, {200, 94});
    EXPECT_NE(first, second);
    for (int frame = 1; frame <= 1 + 299; ++frame) ASSERT_FALSE(court.age(first, 1.0 / 60)) << "frame " << frame;
    ASSERT_NE(court.find(first), nullptr);
    EXPECT_TRUE(court.age(first, 1.0 / 60));
    EXPECT_EQ(court.find(first), nullptr);
    EXPECT_FALSE(court.age(first, 1.0 / 60));  // gone: nothing more happens to it
    ASSERT_EQ(court.lying.size(), 1u);
    EXPECT_EQ(court.lying[0].kind, 5);  // the other one lies on
    EXPECT_EQ(court.lying[0].tile, 9);
}

// A pick-up takes exactly the power-ups that a strip reaches, in the order they appeared,
// and leaves the others lying where they are.
TEST(PowerUpRules, APickUpTakesWhatTheStripsReachAndLeavesTheRest) {
    powerups::CourtPowerUps court;
    court.appear(4, -1, {100, 215});  // right under the runner's strip
    court.appear(6, -1, {100, 300});  // far above it
    court.appear(2, -1, {133, 202});  // touching its right end
    PerMember<Rect> strips{};
    strips[2] = Rect{82, 200, 36, 5};
    const std::vector<powerups::OnCourt> picked = court.pickUp(strips);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].kind, 4);
    EXPECT_EQ(picked[1].kind, 2);
    EXPECT_TRUE(picked[0].picked && picked[1].picked);
    ASSERT_EQ(court.lying.size(), 1u);
    EXPECT_EQ(court.lying[0].place, (Vec2{100, 300}));
    EXPECT_FALSE(court.lying[0].picked);
    EXPECT_TRUE(court.pickUp(strips).empty());  // each is taken once
}

}  // namespace
}  // namespace lantag
