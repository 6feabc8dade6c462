#pragma once
// How many frames of 1/60 s one draw of the host's render thread steps. The host draws when
// the display wants a picture, at whatever rate that is; the game's clock follows real time:
// each draw steps as many whole frames as the time since the last draw holds, the rest is
// kept for the next draw. After a stall (the host busy, a slow first frame) at most a
// quarter second is made up, so the game never takes one huge step.

#include <algorithm>

#include "platform/director/Director.h"

namespace lantag::android {

class FramePacer {
public:
    /// The most time one draw makes up.
    static constexpr double kMaxCatchUpSeconds = 0.25;

    /// The frames due at `now` (seconds of a monotonic clock). The first draw, and the first
    /// after `restart`, steps one frame.
    int framesDue(double now) {
        if (!started_) {
            started_ = true;
            last_ = now;
            owed_ = 0;
            return 1;
        }
        owed_ = std::min(owed_ + std::max(0.0, now - last_), kMaxCatchUpSeconds);
        last_ = now;
        // A frame counts as due within a microsecond, as the director counts its time.
        const int due = static_cast<int>((owed_ + 1e-6) / platform::Director::kFrameInterval);
        owed_ = std::max(0.0, owed_ - due * platform::Director::kFrameInterval);
        return due;
    }
    /// The time since the last draw is not the game's (the application was in the background).
    void restart() { started_ = false; }

private:
    bool started_ = false;
    double last_ = 0;
    double owed_ = 0;
};

}  // namespace lantag::android
