// The window's loop on SDL's hidden video driver with a clock of the test's own: a picture is
// drawn only when a game frame that changes it was stepped, or the window asks for one; a
// paused game draws nothing, and a minimised window neither steps nor draws. Pictures are
// counted by the renderer. The screen is a still one of the test's own with a square gliding
// across it, which makes every frame differ until the test stops it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "hosts/desktop/DesktopGame.h"
#include "tests/hosts/desktop/HiddenDesktopConfig.h"
#include "hosts/desktop/WindowLoop.h"
#include "platform/actions/Action.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/nodes/LayerColor.h"
#include "platform/render/Renderer.h"

namespace lantag::desktop {
namespace {

// A frame's time and a hair more, so that sums of them do not fall short of whole frames.
constexpr double kFrame = platform::Director::kFrameInterval * 1.001;

class WindowLoopTest : public ::testing::Test {
protected:
    WindowLoopTest()
        : game_(hiddenDesktopConfig(), DesktopGame::Content::Game),
          window_(SDL_CreateWindow("loop", 0, 0, 320, 480, SDL_WINDOW_HIDDEN)),
          clock_(0, [this] { return now_; }),
          loop_(window_, game_, clock_, [this] { game_.step(); }) {
        game_.start();
        // A still screen of the test's own, with the glider on it.
        platform::Scene* still = platform::Scene::create();
        glider_ = platform::LayerColor::create({255, 255, 255, 255}, 10, 10);
        still->addChild(glider_);
        game_.engine().director().replaceScene(still);
        glider_->runAction(platform::RepeatForever::create(platform::MoveBy::create(1, {60, 0})));
        game_.step();  // the scene comes in
        game_.step();  // an action's first frame only starts it
        firstFrames_ = game_.engine().director().frameCount();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own creation
    }
    ~WindowLoopTest() override { SDL_DestroyWindow(window_); }

    /// One turn of the loop after `seconds` of the clock.
    void turnAfter(double seconds) {
        now_ += seconds;
        ASSERT_TRUE(loop_.turn());
    }
    void windowEvent(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window_);
        event.window.event = static_cast<uint8_t>(what);
        SDL_PushEvent(&event);
    }
    uint64_t shown() { return game_.engine().renderer()->framesShown(); }
    /// Frames the loop stepped.
    uint64_t stepped() { return game_.engine().director().frameCount() - firstFrames_; }

    double now_ = 100;
    DesktopGame game_;
    SDL_Window* window_;
    FrameClock clock_;
    WindowLoop loop_;
    platform::LayerColor* glider_ = nullptr;
    uint64_t firstFrames_ = 0;
};

TEST_F(WindowLoopTest, APictureIsDrawnOnlyWhenAFrameWasStepped) {
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    turnAfter(0);
    EXPECT_EQ(shown(), 1u);  // the first frame
    EXPECT_EQ(stepped(), 0u);
    for (int i = 0; i < 20; ++i) turnAfter(kFrame / 40);  // turns with no frame due yet
    EXPECT_EQ(stepped(), 0u);
    EXPECT_EQ(shown(), 1u);
    EXPECT_GT(clock_.secondsUntilDue(), 0);
    EXPECT_LE(clock_.secondsUntilDue(), kFrame / 2);

    turnAfter(kFrame / 2);  // the first frame falls due
    EXPECT_EQ(stepped(), 1u);
    EXPECT_EQ(shown(), 2u);
    turnAfter(3 * kFrame);  // late: three frames, one picture
    EXPECT_EQ(stepped(), 4u);
    EXPECT_EQ(shown(), 3u);

    // Frames that draw what the last one drew are not drawn again; uncovering the window is.
    glider_->stopAllActions();
    turnAfter(kFrame);  // the glider's last move
    const uint64_t still = shown();
    for (int i = 0; i < 10; ++i) turnAfter(kFrame);
    EXPECT_EQ(stepped(), 15u);
    EXPECT_EQ(shown(), still);
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    turnAfter(0);
    EXPECT_EQ(shown(), still + 1);
}

TEST_F(WindowLoopTest, APausedGameDrawsNothingAndAMinimisedWindowStepsNothing) {
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    turnAfter(0);
    turnAfter(kFrame);
    ASSERT_EQ(shown(), 2u);

    // Focus lost: the game pauses; its frames still step, and none needs a picture.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    for (int i = 0; i < 30; ++i) turnAfter(kFrame);
    EXPECT_TRUE(game_.engine().director().isPaused());
    EXPECT_EQ(shown(), 2u);
    const uint64_t pausedSteps = stepped();
    EXPECT_GE(pausedSteps, 30u);
    // Uncovered, the window is drawn again once.
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    turnAfter(0);
    EXPECT_EQ(shown(), 3u);
    turnAfter(kFrame / 4);
    EXPECT_EQ(shown(), 3u);

    // Minimised: a phone's game in the background steps nothing and draws nothing.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    for (int i = 0; i < 30; ++i) turnAfter(kFrame);
    EXPECT_TRUE(loop_.isHidden());
    EXPECT_EQ(stepped(), pausedSteps);
    EXPECT_EQ(shown(), 3u);
    // Back: drawn at once, the time away not made up, and the game runs on.
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    turnAfter(0);
    EXPECT_FALSE(game_.engine().director().isPaused());
    EXPECT_EQ(stepped(), pausedSteps);
    EXPECT_EQ(shown(), 4u);
    turnAfter(kFrame);
    EXPECT_EQ(stepped(), pausedSteps + 1);
    EXPECT_EQ(shown(), 5u);
}

}  // namespace
}  // namespace lantag::desktop
