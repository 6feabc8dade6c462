/*
 * Checks the easing curves first as plain functions of time and then as actions that bend a move.
 * A table pairs each curve with points on it, and one loop compares them all. The action tests
 * step a real director and show that the wrapped move follows the same curve, may pass its target
 * on the way and still lands on it exactly. Reversing is checked for both the curve and the move
 * inside it.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "EngineFixture.h"
#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"

namespace platform::testing {
namespace {

struct CurvePoint {
    const char* curve;
    std::function<double(double)> f;
    double t;
    double expected;
};

// The wrappers give every curve one type so that the table can hold them. They must stay above
// `kPoints`, which copies them: objects in one source file are initialised from top to bottom.
const std::function<double(double)> backIn = easing::backIn;
const std::function<double(double)> backOut = easing::backOut;
const std::function<double(double)> bounceOut = easing::bounceOut;
const std::function<double(double)> expIn = easing::exponentialIn;
const std::function<double(double)> expOut = easing::exponentialOut;
// The elastic curves take a period as well, so the lambda fixes it and leaves a function of time
// alone.
const std::function<double(double)> elasticIn03 = [](double t) { return easing::elasticIn(t, 0.3); };
const std::function<double(double)> elasticOut03 = [](double t) { return easing::elasticOut(t, 0.3); };
const std::function<double(double)> elasticIn045 = [](double t) { return easing::elasticIn(t, 0.45); };

// Values worked out by hand from the curves' definitions.
const CurvePoint kPoints[] = {
    {"backIn", backIn, 0, 0},
    {"backIn", backIn, 0.5, -0.0876975},  // 0.25 * (2.70158 * 0.5 - 1.70158)
    {"backIn", backIn, 0.2, 0.04 * (2.70158 * 0.2 - 1.70158)},
    {"backIn", backIn, 1, 1},
    {"backOut", backOut, 0, 0},
    {"backOut", backOut, 0.5, 1.0876975},
    {"backOut", backOut, 0.8, 1 - 0.04 * (2.70158 * 0.2 - 1.70158)},  // mirror of backIn(0.2)
    {"backOut", backOut, 1, 1},
    {"bounceOut", bounceOut, 0, 0},
    {"bounceOut", bounceOut, 0.25, 0.47265625},  // first arc: 7.5625 t^2
    {"bounceOut", bounceOut, 0.5, 0.765625},     // second arc
    {"bounceOut", bounceOut, 0.8, 0.94},         // third arc
    {"bounceOut", bounceOut, 0.95, 0.98453125},  // last arc
    {"bounceOut", bounceOut, 1, 1},
    {"exponentialIn", expIn, 0, 0},
    {"exponentialIn", expIn, 0.5, 0.03125},  // 2^-5
    {"exponentialIn", expIn, 0.9, 0.5},      // 2^-1
    {"exponentialIn", expIn, 1, 1},
    {"exponentialOut", expOut, 0, 0},
    {"exponentialOut", expOut, 0.1, 0.5},
    {"exponentialOut", expOut, 0.5, 0.96875},
    {"exponentialOut", expOut, 1, 1},
    {"elasticIn 0.3", elasticIn03, 0, 0},
    {"elasticIn 0.3", elasticIn03, 0.5, -0.015625},  // -2^-5 * sin(-0.575 * 2pi / 0.3)
    {"elasticIn 0.3", elasticIn03, 0.9, -0.5 * std::sin(-0.175 * 2 * std::numbers::pi / 0.3)},
    {"elasticIn 0.3", elasticIn03, 1, 1},
    {"elasticOut 0.3", elasticOut03, 0, 0},
    {"elasticOut 0.3", elasticOut03, 0.5, 1.015625},
    {"elasticOut 0.3", elasticOut03, 0.1, 1 + 0.5 * std::sin(0.025 * 2 * std::numbers::pi / 0.3)},
    {"elasticOut 0.3", elasticOut03, 1, 1},
    {"elasticIn 0.45", elasticIn045, 0.5, -0.03125 * std::sin(-0.6125 * 2 * std::numbers::pi / 0.45)},
};

TEST(Easing, CurvesMatchTheirFormulasAtSeveralPoints) {
    for (const CurvePoint& p : kPoints) {
        EXPECT_NEAR(p.f(p.t), p.expected, 1e-9) << p.curve << " at t = " << p.t;
    }
}

TEST(Easing, AnElasticPeriodMustBePositive) {
    // NaN is in the list because every ordering comparison with it is false: a check written as
    // `period <= 0` would let it pass.
    for (double period : {0.0, -0.3, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(easing::elasticIn(0.5, period), std::invalid_argument) << period;
        EXPECT_THROW(easing::elasticOut(0.5, period), std::invalid_argument) << period;
        EXPECT_THROW(EaseElasticIn::create(MoveBy::create(1, {}), period), std::invalid_argument);
        EXPECT_THROW(EaseElasticOut::create(MoveBy::create(1, {}), period), std::invalid_argument);
    }
    // This test has no fixture to empty the pool, so the moves created for the refused eases are
    // released here.
    ReleasePool::instance().drain();
}

using EasedActions = EngineTest;

TEST_F(EasedActions, AnEasedMoveFollowsItsCurveAndEndsExactlyOnTarget) {
    Node* node = addNode();
    node->runAction(EaseExponentialIn::create(MoveBy::create(1, {100, 0})));
    Node* bouncing = addNode();
    bouncing->runAction(EaseBackOut::create(MoveTo::create(1, {0, 100})));
    // The first frame starts the actions and thirty more reach t = 0.5. That gives 100 * 2^-5 =
    // 3.125 for one node and 100 * 1.0876975 = 108.76975 for the other.
    step(31);
    EXPECT_NEAR(node->position().x, 3.125, 1e-9);
    EXPECT_NEAR(bouncing->position().y, 108.76975, 1e-9);  // overshoots on the way
    step(30);
    // Exact equality is intended: at t = 1 no rounding from the curve may be left in the position.
    EXPECT_EQ(node->position(), Vec2(100, 0));
    EXPECT_EQ(bouncing->position(), Vec2(0, 100));
}

TEST_F(EasedActions, AReversedEaseMirrorsItsCurve) {
    Node* node = addNode({100, 0});
    auto* eased = EaseBackIn::create(MoveBy::create(1, {-100, 0}));
    // Two things turn round: `EaseBackIn` becomes `EaseBackOut`, and the move by -100 becomes one
    // by +100. Halfway the node is therefore at 100 + 108.76975; with the inner move unchanged it
    // would be left of its start.
    auto* back = dynamic_cast<EaseBackOut*>(eased->reverse());
    ASSERT_NE(back, nullptr);
    node->runAction(back);
    step(31);
    EXPECT_NEAR(node->position().x, 100 + 100 * 1.0876975, 1e-9);
    EXPECT_NE(dynamic_cast<EaseExponentialOut*>(EaseExponentialIn::create(MoveBy::create(1, {}))->reverse()),
              nullptr);
}

}  // namespace
}  // namespace platform::testing
