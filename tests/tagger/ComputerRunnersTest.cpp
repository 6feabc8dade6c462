// The computer runners' rule: lanes, guarded lanes and one step of a runner.

#include <gtest/gtest.h>

#include <string>

#include "match/Court.h"
#include "tagger/ComputerRunners.h"
#include "tagger/TaggerRules.h"

namespace lantag {
namespace {

using platform::Vec2;
using runnerRules::StepForm;

// Checks the lane geometry and step planning that steer the computer's runners, calling
// runnerRules directly with no scene behind it. The first tests fix which lanes a line tagger at a
// given x guards and where each runner's two lanes lie. The step table brings both together in
// planStep, which takes a place, a stage of the trip, a lane and the four taggers' x and answers
// with a target, a turn back if guarded, and the next lane and stage. The last test turns a random
// draw into a runner.
constexpr double kLanesOnCourt[] = {50, 110, 210, 270};

// The guarded span is open on the left and closed on the right: a tagger blocks a lane while lane
// - 45 < taggerX <= lane + 45. For lane 110 that is above 65 and up to 155.
TEST(ComputerRunners, ATaggerGuardsALaneUpToItsFarEdgeOnly) {
    struct Case {
        double taggerX, lane;
        bool blocks;
    };
    const Case cases[] = {
        {155, 110, true}, {155.01, 110, false}, {65, 110, false}, {65.01, 110, true},
        {5, 50, false},   {95, 50, true},       {165, 210, false}, {255, 210, true},
        {225, 270, false}, {315, 270, true},    {160, 110, false}, {160, 210, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tagger at " + std::to_string(c.taggerX) + ", lane " + std::to_string(c.lane));
        EXPECT_EQ(runnerRules::blocksLane(c.taggerX, c.lane), c.blocks);
    }
}

// Whichever tile a line tagger stands on, and wherever its sway takes it, it guards exactly
// one lane; on the centre line it guards none.
TEST(ComputerRunners, EveryLineTileGuardsOneLaneThroughoutTheSway) {
    for (std::size_t tile = 0; tile < court::kTaggerTiles.size(); ++tile) {
        const int owner = court::kTaggerTileGuard[tile];
        if (owner == court::kCenterTagger) continue;
        const double x = court::kTaggerTiles[tile].position.x;
        const double sway = taggerRules::kSway[owner].amplitude;
        // The spans of lanes 50 and 110 overlap between 65 and 95, so a tile there, or a sway
        // reaching into it, would guard two lanes at once. The middle and both turning points are
        // sampled.
        for (double at : {x - sway, x, x + sway}) {
            int guarded = 0;
            for (double lane : kLanesOnCourt) guarded += runnerRules::blocksLane(at, lane);
            EXPECT_EQ(guarded, 1) << "tile " << tile << " at x " << at;
        }
    }
    // The centre line x = 160 falls in the gap between lane 110's span, which ends at 155, and
    // lane 210's, which begins above 165.
    for (double lane : kLanesOnCourt) EXPECT_FALSE(runnerRules::blocksLane(court::kCenterX, lane));
}

// Lane numbers are relative to the runner: x = 50 is lane 1 for runner 1 but lane 2 for runner 2.
TEST(ComputerRunners, LanesPerRunner) {
    EXPECT_EQ(runnerRules::laneX(1, 1), 50);
    EXPECT_EQ(runnerRules::laneX(1, 2), 110);
    EXPECT_EQ(runnerRules::laneX(2, 1), 110);
    EXPECT_EQ(runnerRules::laneX(2, 2), 50);
    EXPECT_EQ(runnerRules::laneX(3, 1), 110);
    EXPECT_EQ(runnerRules::laneX(3, 2), 210);
    EXPECT_EQ(runnerRules::laneX(4, 2), 270);
    EXPECT_EQ(runnerRules::laneX(5, 1), 270);
    EXPECT_EQ(runnerRules::laneX(5, 2), 210);
}

/// Line taggers 1 to 4 at these x; 160 guards nothing.
PerLine<double> taggersAt(double t1 = 160, double t2 = 160, double t3 = 160, double t4 = 160) {
    return PerLine<double>{{t1, t2, t3, t4}};
}

struct StepCase {
    const char* what;
    int runner;
    Vec2 at;
    int progress, lane;
    StepForm form;
    PerLine<double> taggers;
    // Expected:
    bool blocked;
    Vec2 target;
    double targetSeconds;
    // Compared only in blocked cases; the clear ones leave it and its time empty.
    Vec2 turnBack;
    double turnBackSeconds;
    int newLane, newProgress;
    bool restartsAnimation;
};

TEST(ComputerRunners, OneStepByZoneDirectionAndGuard) {
    const double t = 1.0 / court::kWalkUnitsPerSecond;  // seconds per unit
    const StepCase cases[] = {
        {"runner 1 leaves home clear of tagger 1 at 116, diagonally into its lane", 1, {32, 8}, 1, 1,
         StepForm::Drawn, taggersAt(116), false, {50, 94}, 0.595, {}, 0, 1, 1, true},
        {"runner 1 guarded by tagger 2 at 46 approaches line 2 and turns back into lane 110", 1, {50, 94}, 1, 1,
         StepForm::Continued, taggersAt(160, 46), true, {50, 138}, 44 * t, {110, 94}, Vec2{50, 138}.distanceTo({110, 94}) * t,
         2, 1, false},
        {"runner 3 keeps its lane: two equal legs", 3, {110, 94}, 1, 1, StepForm::Drawn, taggersAt(160, 116), true,
         {110, 138}, 0.298, {110, 94}, 0.298, 1, 1, true},
        {"runner 2 in lane 2 guarded at home turns back into lane 1", 2, {50, 8}, 1, 2, StepForm::Drawn,
         taggersAt(40), true, {50, 20}, 12 * t, {110, 8}, Vec2{50, 20}.distanceTo({110, 8}) * t, 1, 1, true},
        {"just past line 4 the runner turns for home and looks at tagger 4 from above", 1, {50, 408}, 1, 1,
         StepForm::Continued, taggersAt(), false, {50, 335}, 73 * t, {}, 0, 1, 2, true},
        {"a drawn runner standing beyond line 4 turns for home too", 4, {210, 408}, 1, 1, StepForm::Drawn,
         taggersAt(), false, {210, 335}, 73 * t, {}, 0, 1, 2, true},
        {"guarded beyond line 4 it stops 10 above the line and steps back", 5, {270, 408}, 2, 1, StepForm::Drawn,
         taggersAt(160, 160, 160, 264), true, {270, 405}, 3 * t, {210, 408}, Vec2{270, 405}.distanceTo({210, 408}) * t,
         2, 2, true},
        {"returning in zone 1 it watches tagger 1 and runs home", 1, {50, 94}, 2, 1, StepForm::Continued,
         taggersAt(160, 46), false, {50, 8}, 86 * t, {}, 0, 1, 2, false},
        {"returning in zone 2 guarded by tagger 2", 4, {210, 214}, 2, 1, StepForm::Continued,
         taggersAt(160, 204), true, {210, 168}, 46 * t, {270, 214}, Vec2{210, 168}.distanceTo({270, 214}) * t, 2, 2,
         false},
        {"returning in zone 3 guarded by tagger 3", 3, {210, 335}, 3, 2, StepForm::Continued,
         taggersAt(160, 160, 204), true, {210, 290}, 45 * t, {210, 335}, 45 * t, 2, 3, false},
        {"outbound in zone 2 clear runs to zone 3", 5, {270, 214}, 1, 1, StepForm::Continued, taggersAt(),
         false, {270, 335}, 121 * t, {}, 0, 1, 1, false},
        {"outbound in zone 3 guarded by tagger 4", 2, {110, 335}, 1, 1, StepForm::Drawn, taggersAt(160, 160, 160, 116),
         true, {110, 380}, 45 * t, {50, 335}, Vec2{110, 380}.distanceTo({50, 335}) * t, 2, 1, true},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const runnerRules::StepPlan plan = runnerRules::planStep(c.runner, c.at, c.progress, c.lane, c.form, c.taggers);
        EXPECT_EQ(plan.blocked, c.blocked);
        EXPECT_EQ(plan.target, c.target);
        // The tolerance covers expected times written to three decimals, such as 0.595 s for the
        // 87.9 units from (32, 8) to (50, 94).
        EXPECT_NEAR(plan.targetSeconds, c.targetSeconds, 0.002);
        EXPECT_EQ(plan.lane, c.newLane);
        EXPECT_EQ(plan.progress, c.newProgress);
        EXPECT_EQ(plan.restartAnimation, c.restartsAnimation);
        if (c.blocked) {
            EXPECT_EQ(plan.turnBack, c.turnBack);
            EXPECT_NEAR(plan.turnBackSeconds, c.turnBackSeconds, 0.002);
        }
    }
}

// The draw counts modulo 5: 7 leaves 2, and 10 leaves 0, which stands for runner 5.
TEST(ComputerRunners, TheDrawNamesRunnersOneToFourAndZeroForFive) {
    EXPECT_EQ(runnerRules::activeRunnerOfDraw(7), 2);
    EXPECT_EQ(runnerRules::activeRunnerOfDraw(10), 0);
    for (int active = 1; active <= 4; ++active) EXPECT_EQ(runnerRules::runnerOfActive(active), active);
    EXPECT_EQ(runnerRules::runnerOfActive(0), 5);  // also before the first draw
}

}  // namespace
}  // namespace lantag
