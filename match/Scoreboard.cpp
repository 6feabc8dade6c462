/*
 * Builds the clock panel's texts by putting literal zeros before plain integers; nothing is
 * stored.
 */
#include "match/Scoreboard.h"

#include "platform/core/Format.h"

namespace lantag::scoreboard {

std::string scoreText(int score) {
    // Negative scores take this branch too: -5 gives 00-5.
    if (score <= 9) return platform::format("00%d", score);
    if (score <= 99) return platform::format("0%d", score);
    return platform::format("%d", score);
}

std::string minutesText(int minutes) { return platform::format("0%d:", minutes); }

std::string secondsText(int seconds) { return platform::format(seconds > 9 ? "%d" : "0%d", seconds); }

}  // namespace lantag::scoreboard
