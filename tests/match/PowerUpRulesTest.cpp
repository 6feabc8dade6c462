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

}  // namespace
}  // namespace lantag
