#include "match/Scoreboard.h"

#include <cstdio>

namespace lantag::scoreboard {

namespace {
std::string formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
}  // namespace

std::string scoreText(int score) {
    if (score <= 9) return formatted("00%d", score);
    if (score <= 99) return formatted("0%d", score);
    return formatted("%d", score);
}

std::string minutesText(int minutes) { return formatted("0%d:", minutes); }

std::string secondsText(int seconds) { return formatted(seconds > 9 ? "%d" : "0%d", seconds); }

}  // namespace lantag::scoreboard
