// The bot's forecast of the computer's taggers against the places the game then shows them
// at: a guard swinging to and fro across its turns, and one still walking to its spot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hosts/autoplay/AutoplayMatch.h"
#include "hosts/autoplay/AutoplayScreen.h"
#include "hosts/autoplay/TaggerForecast.h"
#include "hosts/gamerunner/GameRunner.h"
#include "match/Court.h"
#include "match/Scoreboard.h"
#include "platform/core/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "shell/StoredState.h"

namespace lantag::headless {
namespace {

using platform::Vec2;

// Line tagger 1 guards the runner standing on the left of the home row from its spot at
// x = 65, swinging 45 to each side at 90 units a second (0.5 s a leg).
constexpr Swing kLineOneLeftGuard{65, 45, 90};

/// A run of the runner half with nobody moving the runner: line tagger 1 walks to its spot
/// and swings there. `x()` is where the screen shows it.
class GuardWatch {
public:
    GuardWatch() {
        runner_.launchScene("RunnerScene", [&] {
            runner_.store().setInt(keys::kMin.name, scoreboard::kHalfStartMinutes);
            runner_.store().setInt(keys::kSec.name, scoreboard::kHalfStartSeconds);
            runner_.store().flush();
        });
        runner_.step(30);
        runner_.tap({160, 470});  // the start prompt, on no tile
    }
    void step() { runner_.step(1); }
    double x() {
        snapshot_.read(runner_.scene());
        readCourt(snapshot_, view_);
        return view_.theirs[1].at.x;
    }
    /// Steps, feeding the forecast, until it takes the guard's movement for `mode`.
    bool stepUntil(SwingForecast& forecast, SwingForecast::Mode mode, int most = 300) {
        for (int i = 0; i < most; ++i) {
            step();
            forecast.see(x(), kLineOneLeftGuard, court::kWalkUnitsPerSecond);
            if (forecast.mode() == mode) return true;
        }
        return false;
    }

private:
    GameRunner runner_;
    screen::Snapshot snapshot_;
    CourtView view_;
};

TEST(TaggerForecast, FollowsASwingingGuardAcrossItsTurns) {
    GuardWatch watch;
    SwingForecast forecast;
    ASSERT_TRUE(watch.stepUntil(forecast, SwingForecast::Mode::Swinging));
    for (int i = 0; i < 7; ++i) {  // some way into the swing, not at its first frame
        watch.step();
        forecast.see(watch.x(), kLineOneLeftGuard, court::kWalkUnitsPerSecond);
    }
    // When it next reaches an end of its swing, in frames from now.
    const double now = watch.x();
    double places[2];
    ASSERT_EQ(forecast.placesAfter(1.0 / 60, places), 1);
    const bool goingRight = places[0] > now;
    const int turn = static_cast<int>(std::round((goingRight ? 110 - now : now - 20) / 1.5));
    // Moments before, at and after the turn, the next turn, and a whole cycle (2 s) on.
    const std::vector<int> moments = {1, 5, turn - 1, turn, turn + 1, turn + 2, turn + 15, turn + 30,
                                      turn + 31, turn + 60, 120, 121, 150};
    std::vector<double> forecastAt;
    for (const int frames : moments) {
        ASSERT_EQ(forecast.placesAfter(frames / 60.0, places), 1);
        forecastAt.push_back(places[0]);
    }
    int frame = 0;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        while (frame < moments[i]) {
            watch.step();
            ++frame;
        }
        SCOPED_TRACE(testing::Message() << moments[i] << " frames on (the turn at " << turn << ")");
        EXPECT_NEAR(watch.x(), forecastAt[i], 0.5);
        EXPECT_GE(watch.x(), 20 - 1e-9);
        EXPECT_LE(watch.x(), 110 + 1e-9);
    }
}

TEST(TaggerForecast, AGuardStillWalkingToItsSpotSwingsToOneOfTheTwoSidesForecast) {
    GuardWatch watch;
    SwingForecast forecast;
    ASSERT_TRUE(watch.stepUntil(forecast, SwingForecast::Mode::Walking));
    const double now = watch.x();
    const double arrival = std::fabs(65 - now) / court::kWalkUnitsPerSecond;
    // On its way, then 0.2 s and 0.4 s into the swing.
    struct Moment {
        int frames;
        int places;
    };
    const Moment moments[] = {{1, 1}, {static_cast<int>(arrival * 60) - 2, 1},
                              {static_cast<int>((arrival + 0.2) * 60), 2},
                              {static_cast<int>((arrival + 0.4) * 60), 2}};
    std::vector<std::vector<double>> forecastAt;
    for (const Moment& m : moments) {
        double places[2];
        const int n = forecast.placesAfter(m.frames / 60.0, places);
        EXPECT_EQ(n, m.places) << m.frames;
        forecastAt.emplace_back(places, places + n);
    }
    int frame = 0;
    for (std::size_t i = 0; i < std::size(moments); ++i) {
        while (frame < moments[i].frames) {
            watch.step();
            ++frame;
        }
        SCOPED_TRACE(testing::Message() << moments[i].frames << " frames on (arrives after " << arrival * 60 << ")");
        double nearest = 1e9;
        for (const double place : forecastAt[i]) nearest = std::min(nearest, std::fabs(place - watch.x()));
        EXPECT_LT(nearest, 2.0);
    }
}

}  // namespace
}  // namespace lantag::headless
