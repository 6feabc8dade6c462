#pragma once
// The pop-up of the match scenes, shared by the pause and the end of a run: where it waits,
// where it shows, and its texts.

#include "platform/core/Geometry.h"
#include "shell/Assets.h"

namespace lantag::popup {

using platform::Color3B;
using platform::Size;
using platform::Vec2;

/// Off screen to the left, where it waits and slides in from.
inline constexpr Vec2 kWaiting{-320, 240};
/// On screen.
inline constexpr Vec2 kShown{165, 240};
/// Off screen to the right, where the resumed pause sends it.
inline constexpr Vec2 kGone{485, 240};
inline constexpr double kSlideSeconds = 0.5;

inline constexpr const char* kFont = assets::kTextFont;
/// The title line: the pause's, or how the run ended (the run's `score.message`).
inline constexpr const char* kPauseTitle = "Pause!";
inline constexpr const char* kHomeRunTitle = "Home Run!";
inline constexpr const char* kTaggedTitle = "Tagged!";
inline constexpr const char* kTimeUpTitle = "Time is Up!";
inline constexpr double kTitleSize = 31;
inline constexpr Size kTitleBox{300, 40};
inline constexpr Vec2 kTitleAt{130, 240};
inline constexpr Color3B kTitleColor{61, 1, 238};
/// The end-of-run lines: the run's points and the runners' total. They are the runners'
/// side's, named and coloured as the clock bar names its two scores: the player's in the
/// cyan of "YOU", the computer's as "CPU" in its red.
inline constexpr double kScoreSize = 25;
inline constexpr Size kScoreBox{300, 40};
inline constexpr Vec2 kHalfScoreAt{130, 170};
inline constexpr Vec2 kTotalScoreAt{130, 130};
struct ScoreLines {
    const char* half;
    const char* total;
    Color3B color;
};
inline constexpr ScoreLines kPlayerScoreLines{"Score: %d", "Total: %d", {0, 254, 254}};
inline constexpr ScoreLines kComputerScoreLines{"CPU Score: %d", "CPU Total: %d", {255, 135, 135}};
/// "Tap to Continue..." once the count is over.
inline constexpr double kContinueSize = 20;
inline constexpr Size kContinueBox{300, 40};
inline constexpr Vec2 kContinueAt{133, 60};

}  // namespace lantag::popup
