#pragma once
// How many frames of 1/60 s one draw of the host's render thread steps. The host draws when
// the display wants a picture (at its vsync), at whatever rate that is; the game's clock
// follows real time: each draw steps as many whole frames as the time since the last draw
// holds, the rest is kept for the next draw.
//
// When draws begin is not exact: a draw may start a millisecond or two late or early, and
// counting frames from such times would step 0 and then 2 frames where the display showed one
// picture each 1/60 s. So the pacer finds the display's cadence from the recent intervals
// (the median: one frame a draw at 60 Hz, two at 30, two every three draws at 90, one every
// other draw at 120) and counts an interval within a quarter draw of a whole number of draws
// as exactly that; other intervals (a stall, a display of another rate) are counted as they
// are. A 59.97 Hz display is taken as 60 Hz: the game runs 0.05 % slow rather than step two
// frames every half minute. After a stall at most a quarter second is made up, so the game
// never takes one huge step.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/director/Director.h"

namespace lantag::android {

class FramePacer {
public:
    /// The most time one draw makes up.
    static constexpr double kMaxCatchUpSeconds = 0.25;
    /// Frames a draw at the display rates the pacer knows: 30, 60, 90, 120 Hz.
    static constexpr std::array<double, 4> kCadences = {2.0, 1.0, 2.0 / 3.0, 0.5};
    /// How far the median interval may be from a cadence (a share of it) and still be it.
    static constexpr double kCadenceTolerance = 0.08;
    /// How far from a whole number of draws an interval may be and still count as it.
    static constexpr double kSnapDraws = 0.25;
    /// The intervals the cadence is found from (about a quarter second at 60 Hz).
    static constexpr int kHistory = 15;

    /// The frames due at `now` (seconds of a monotonic clock). The first draw, and the first
    /// after `restart`, steps one frame.
    int framesDue(double now) {
        constexpr double kFrame = platform::Director::kFrameInterval;
        if (!started_) {
            started_ = true;
            last_ = now;
            owed_ = 0;
            return 1;
        }
        const double elapsed = std::min(std::max(0.0, now - last_), kMaxCatchUpSeconds);
        last_ = now;
        const double frames = elapsed / kFrame;
        remember(frames);
        owed_ = std::min(owed_ + snapped(frames) * kFrame, kMaxCatchUpSeconds);
        // A frame counts as due within a microsecond, as the director counts its time.
        const int due = static_cast<int>((owed_ + 1e-6) / kFrame);
        owed_ = std::max(0.0, owed_ - due * kFrame);
        return due;
    }
    /// The time since the last draw is not the game's (the application was in the background).
    void restart() { started_ = false; }

    /// The display's cadence in frames a draw, or 0 when the recent draws follow none.
    double cadence() const {
        if (count_ == 0) return 0;
        std::array<double, kHistory> recent = intervals_;
        auto middle = recent.begin() + count_ / 2;
        std::nth_element(recent.begin(), middle, recent.begin() + count_);
        for (double c : kCadences) {
            if (std::abs(*middle - c) <= kCadenceTolerance * c) return c;
        }
        return 0;
    }

private:
    void remember(double frames) {
        intervals_[next_] = frames;
        next_ = (next_ + 1) % kHistory;
        count_ = std::min(count_ + 1, kHistory);
    }
    /// `frames` as a whole number of draws at the display's cadence, when it is near one.
    double snapped(double frames) const {
        const double c = cadence();
        if (c == 0) return frames;
        const double draws = std::round(frames / c);
        return draws >= 1 && std::abs(frames / c - draws) <= kSnapDraws ? draws * c : frames;
    }

    bool started_ = false;
    double last_ = 0;
    double owed_ = 0;
    std::array<double, kHistory> intervals_{};
    int next_ = 0;
    int count_ = 0;
};

}  // namespace lantag::android
