#pragma once
// The numbers of the clock panel: match scores as three digits, the clock as minutes and
// seconds, and the clock a half starts with.

#include <string>

namespace lantag::scoreboard {

/// A half starts at 1 minute 60 seconds: the first tick shows 01:59 and the 120th 00:00.
inline constexpr int kHalfStartMinutes = 1;
inline constexpr int kHalfStartSeconds = 60;

/// A match score as three digits: "00%d" up to 9 (negatives too), "0%d" from 10 to 99,
/// unpadded from 100.
std::string scoreText(int score);
/// The minutes of the clock: "0%d:".
std::string minutesText(int minutes);
/// The seconds of the clock: two digits, "0%d" up to 9.
std::string secondsText(int seconds);

}  // namespace lantag::scoreboard
