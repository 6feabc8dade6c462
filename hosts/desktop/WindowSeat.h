#pragma once
// The autoplay bot at the window (`lantag --autoplay`): it sees the window's game and gives
// its inputs the way the mouse does (through the session's recording, when there is one).
// Message boxes are answered by the bot as the window shows them, so it never taps while
// one is waiting to be shown.

#include <functional>
#include <string>

#include "hosts/autoplay/Autoplay.h"

namespace lantag::desktop {

class DesktopGame;
class InputRecorder;

class WindowSeat : public headless::AutoplaySeat {
public:
    /// `stepFrame` steps one frame the way the window's loop does; pictures go to
    /// `picturesDir` (none when it is empty).
    WindowSeat(DesktopGame& game, InputRecorder* recorder, std::function<void()> stepFrame, std::string picturesDir)
        : game_(game), recorder_(recorder), stepFrame_(std::move(stepFrame)), picturesDir_(std::move(picturesDir)) {}

    platform::Scene* screen() override;
    std::string screenName() override;
    void idle() override { stepFrame_(); }
    void tap(platform::Vec2 p) override;
    void back() override;
    std::optional<headless::MessageBox> openBox() override { return std::nullopt; }
    void answer(bool) override { stepFrame_(); }
    bool isOver() override;
    void picture(const std::string& name) override;
    /// The frame limit of a timed run was reached.
    void setTimeUp() { timeUp_ = true; }

private:
    bool boxWaiting();

    DesktopGame& game_;
    InputRecorder* recorder_;
    std::function<void()> stepFrame_;
    std::string picturesDir_;
    bool timeUp_ = false;
};

}  // namespace lantag::desktop
