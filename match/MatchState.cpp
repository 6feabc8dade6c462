/*
 * Holds the rules and numbers of a run, without drawing or sound: the clock, the points for
 * height, the centre tagger's reach and the power-ups. A run begins with resetRun, and tickClock
 * records the ending when time runs out. After the run, scoreRun turns the ending and the runners'
 * heights into score.half, startCount adds the power-up points, and countOnePoint moves the sum
 * into the running side's total; they must be called in that order. The ending travels as title
 * text in score.message, which runEndOf turns back into a value.
 */
#include "match/MatchState.h"

#include <algorithm>

#include "match/PopupLook.h"
#include "match/Scoreboard.h"
#include "shell/StoredState.h"

namespace lantag {

namespace {

/// Points of a runner by how high it got (bands of its body's y, whole units).
struct Band {
    int fromY, toY, points;
};
// Both ends belong to a band, and a height outside the bands is worth 0: outbound, 173 gives 2,
// 174 gives 4 and 416 nothing. On the way back the points rise as y falls.
constexpr Band kOutboundBands[] = {{56, 173, 2}, {174, 295, 4}, {296, 415, 6}};
constexpr Band kReturningBands[] = {{376, 415, 8}, {256, 375, 10}, {134, 255, 12}, {16, 133, 14}};

template <std::size_t N>
int pointsIn(const Band (&bands)[N], int y) {
    for (const Band& band : bands)
        if (y >= band.fromY && y <= band.toY) return band.points;
    return 0;
}

// The centre tagger's reach: it widens by 8 on steps 13 to 15 of every twenty.
constexpr int kReachCycle = 20;
constexpr int kReachFirst = 13, kReachLast = 15;
constexpr int kReachStep = 8;

}  // namespace

// --- The clock ------------------------------------------------------------------------------

MatchClock MatchClock::fromStored(int minutes, int seconds) {
    // Seconds are at least 1 because tick subtracts before it tests for 0; a stored 0 would go to
    // -1 and miss the test.
    return {std::clamp(minutes, 0, scoreboard::kHalfStartMinutes), std::clamp(seconds, 1, scoreboard::kHalfStartSeconds)};
}

bool MatchClock::tick() {
    // A count of 0 seconds is replaced at once: 1:01 becomes 0:59, and 0:01 becomes minute -1 with
    // 59 s, so the texts ask runOut before they show the numbers.
    --seconds;
    if (seconds == 0) {
        seconds = 59;
        --minutes;
    }
    return runOut();
}

std::string MatchClock::minutesText() const { return runOut() ? "00:" : scoreboard::minutesText(minutes); }

std::string MatchClock::secondsText() const { return runOut() ? "00" : scoreboard::secondsText(seconds); }

// --- Scores ---------------------------------------------------------------------------------

RunEnd runEndOf(const std::string& message) {
    for (RunEnd end : {RunEnd::HomeRun, RunEnd::Tagged, RunEnd::TimeUp})
        if (message == messageOf(end)) return end;
    return RunEnd::None;
}

const char* messageOf(RunEnd end) {
    switch (end) {
    case RunEnd::HomeRun: return popup::kHomeRunTitle;
    case RunEnd::Tagged: return popup::kTaggedTitle;
    case RunEnd::TimeUp: return popup::kTimeUpTitle;
    case RunEnd::None: break;
    }
    return "";
}

int outboundPoints(int y) { return pointsIn(kOutboundBands, y); }

int returningPoints(int y) { return pointsIn(kReturningBands, y); }

// --- The centre tagger's reach --------------------------------------------------------------

void ReachCycle::step() {
    if (tick == kReachCycle) {
        reach = 0;
        tick = 1;
        return;
    }
    // The reach adds up over the three steps to 8, 16 and 24, and step 16 drops it back to 0.
    if (tick >= kReachFirst && tick <= kReachLast)
        reach += kReachStep;
    else
        reach = 0;
    ++tick;
}

// --- The run --------------------------------------------------------------------------------

void MatchState::resetRun() {
    halfOver = false;
    started = false;
    powerUps.active = false;
    powerUps.speedDivisor = court::kNormalSpeedDivisor;
    progress.fill(stage::kOutbound);
    courtPowerUps.clear();
    for (int k = 1; k <= court::kMembers; ++k) {
        runners[k].placeAt(court::kRunnerStart[k]);
        taggers[k].placeAt(court::kTaggerStart[k]);
    }
}

void MatchState::stopMembers() {
    for (auto* side : {&runners, &taggers})
        for (motion::Member& member : *side) member.stop();
}

PerMember<int> MatchState::runnersHeight() const {
    PerMember<int> y{};
    // Cutting to whole units matters because the bands have gaps between whole numbers: 173.6
    // would fall between 173 and 174 and score nothing.
    for (int k = 1; k <= court::kMembers; ++k) y[k] = static_cast<int>(runners[k].place.y);
    return y;
}

bool MatchState::tickClock() {
    if (!clock.tick()) return false;
    halfOver = true;
    score.message = messageOf(RunEnd::TimeUp);
    return true;
}

void MatchState::scoreRun(RunEnd end, const PerMember<int>& runnerY) {
    if (end == RunEnd::HomeRun) {
        score.half = kHomeRunPoints;
        return;
    }
    if (end == RunEnd::None) return;
    // The best runner counts, not the sum: one outbound at 180 gets 4 and one coming back at 300
    // gets 10, so the half is 10.
    score.half = 0;
    for (int k = 1; k <= court::kMembers; ++k) {
        const int y = runnerY[k];
        score.runnerPoints[k] = progress[k] == stage::kOutbound ? outboundPoints(y) : returningPoints(y);
        score.half = std::max(score.half, score.runnerPoints[k]);
    }
}

void MatchState::startCount() {
    score.half += powerUps.points;
    powerUps.points = 0;
}

bool MatchState::countOnePoint() {
    if (score.half <= 0) return false;
    --score.half;
    int& total = runnersScore();
    total = stored::plus(total, 1);
    return true;
}

bool MatchState::addBonusPoint() {
    // A bonus point is paid out of the same store that startCount empties, so it is not counted
    // again after the run.
    if (powerUps.points < 1) return false;
    --powerUps.points;
    score.player = stored::plus(score.player, 1);
    return true;
}

const powerups::Kind& MatchState::collectPowerUp(int number) {
    // Kinds are numbered from 1; an unknown number such as 0 falls back to the last kind.
    const bool known = number >= 1 && number <= powerups::kKinds.count;
    const powerups::Kind& kind = powerups::kKinds[known ? number : powerups::kKinds.count];
    switch (kind.effect) {
    case powerups::Effect::Speed:
        powerUps.active = true;
        powerUps.speedDivisor = court::kFastSpeedDivisor;
        break;
    case powerups::Effect::Clock:
        powerUps.active = true;
        break;
    case powerups::Effect::Points:
        // This replaces the points held instead of adding to them: 3 held and 5 picked up leave 5.
        powerUps.points = kind.amount;
        break;
    case powerups::Effect::Coins:
        score.matchCoins = stored::plus(score.matchCoins, kind.amount);
        break;
    }
    return kind;
}

}  // namespace lantag
