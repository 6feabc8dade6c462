#pragma once
// The state of one run of a match as plain data, and the rules that change it: the members'
// places and movements, the clock, the scores and the count of a run's points, the power-up
// in effect and its bonus, the centre tagger's reach cycle, the runners' stages and the hit
// strips. Nothing here knows a sprite,
// a node or the director: the match scenes hold a `MatchState`, draw it and route input to it,
// and the tests play the rules on it directly.

#include <string>

#include "match/Court.h"
#include "match/Motion.h"
#include "match/Numbered.h"
#include "match/PowerUpRules.h"

namespace lantag {

// --- The clock ------------------------------------------------------------------------------

/// The half's clock, counting down once a second.
struct MatchClock {
    int minutes = 0;
    int seconds = 0;

    /// A clock read back from the store: outside a half's range it would never reach the end,
    /// or would count past the ends of an int, so it is kept within 0:01 .. 1:60.
    static MatchClock fromStored(int minutes, int seconds);
    /// One second passes. The seconds wrap from 0 to 59, so a minute's last second shows as the
    /// next minute's 59: after 01:01 comes 00:59, and a half that starts at 1:60 runs out on
    /// its 119th tick. True once the clock has run out.
    bool tick();
    bool runOut() const { return minutes < 0; }
    /// What the clock panel shows: "01:" and "59", or "00:" and "00" once the clock has run out.
    std::string minutesText() const;
    std::string secondsText() const;
};

// --- Scores ---------------------------------------------------------------------------------

/// How a run ended, by the message it shows.
enum class RunEnd { None, HomeRun, Tagged, TimeUp };
RunEnd runEndOf(const std::string& message);
/// The message of each ending: "Home Run!", "Tagged!", "Time is Up!" ("" for none).
const char* messageOf(RunEnd end);
/// A home run or a tag leads to the next run of the same half; the time-up ends the half.
constexpr bool continuesHalf(RunEnd end) { return end == RunEnd::HomeRun || end == RunEnd::Tagged; }

/// A home run is worth this, wherever the runners stand.
inline constexpr int kHomeRunPoints = 20;
/// A runner's points from how far it got (its body's y in whole units): on the way out, and
/// on the way back.
int outboundPoints(int y);
int returningPoints(int y);

/// The match's scores, this run's points and the coins of the match.
struct MatchScore {
    int player = 0;
    int computer = 0;
    int half = 0;                    // the runners' points in this run, counted down into their score
    int matchCoins = 0;              // coins earned in this match
    PerMember<int> runnerPoints{};   // points each runner had reached when the run ended
    std::string message;             // "Home Run!", "Tagged!" or "Time is Up!"
};

// --- Power-ups ------------------------------------------------------------------------------

/// The power-up in effect and the bonus still to count.
struct PowerUpState {
    bool active = false;                              // a timed power-up is in effect
    float speedDivisor = court::kNormalSpeedDivisor;  // the player's members walk 480 / this
    int points = 0;                                   // bonus points still to be added
};

// --- The centre tagger's reach --------------------------------------------------------------

/// The centre tagger's extra reach: it widens by 8 on three steps of every twenty (one step
/// every 0.09 s), then snaps back.
struct ReachCycle {
    int reach = 0;  // added to the centre tagger's strip
    int tick = 0;   // steps into the cycle
    void restart() { reach = tick = 0; }
    void step();
};

// --- The run --------------------------------------------------------------------------------

/// A runner's stages on its trip: out, back from the far side, back past line 1.
namespace stage {
inline constexpr int kOutbound = 1;
inline constexpr int kReturning = 2;
inline constexpr int kBackPastLine1 = 3;
}  // namespace stage

/// The two sides on the court.
enum class Side { Runners, Taggers };

/// Everything the rules of a run read and write.
struct MatchState {
    bool playerRuns = true;  // the player's team runs (the runner half) or tags
    int playerTeam = 0;
    int computerTeam = 0;

    PerMember<motion::Member> runners{};  // where each runner stands and what moves it
    PerMember<motion::Member> taggers{};  // 1..4 the line taggers, 5 the centre tagger
    MatchClock clock;
    MatchScore score;
    PowerUpState powerUps;
    powerups::CourtPowerUps courtPowerUps;  // the power-ups lying on the court
    ReachCycle centerReach;
    PerMember<int> progress{};  // each runner's stage
    court::HitRects hitRects;   // the strips under the members' feet, the tiles' tap rectangles
    bool started = false;       // the run has been started
    bool halfOver = false;      // the run has ended

    /// A run's state at the scene's entry: everyone in their starting places, nobody has
    /// moved, nothing lies on the court or is in effect.
    void resetRun();
    PerMember<motion::Member>& members(Side side) { return side == Side::Runners ? runners : taggers; }
    const PerMember<motion::Member>& members(Side side) const { return side == Side::Runners ? runners : taggers; }
    /// The run has ended: everyone stands where they are.
    void stopMembers();
    /// Where each runner stands, in whole units of height (what its points are read from).
    PerMember<int> runnersHeight() const;
    int runnersTeam() const { return playerRuns ? playerTeam : computerTeam; }
    int taggersTeam() const { return playerRuns ? computerTeam : playerTeam; }
    /// The runners' match score.
    int& runnersScore() { return playerRuns ? score.player : score.computer; }

    /// The clock's tick; once it runs out the run ends with "Time is Up!". True then.
    bool tickClock();
    /// The run has ended with `end`: its points are set from where the runners stand
    /// (`runnersHeight`) and how far each had got. A run without an ending scores nothing new.
    void scoreRun(RunEnd end, const PerMember<int>& runnerY);
    /// The count starts: bonus points still being counted join the run's points.
    void startCount();
    /// One point of the count moves from the run into the runners' score; false when none was
    /// left to move.
    bool countOnePoint();
    bool countDone() const { return score.half <= 0; }
    /// One bonus point into the player's score; false when none is left to add.
    bool addBonusPoint();
    /// A power-up of kind `number` (1..7; anything else counts as kind 7) is collected: its
    /// effect on the state. The kind is returned for what the scene shows.
    const powerups::Kind& collectPowerUp(int number);
    /// The speed power-up's banner has gone.
    void endSpeed() { powerUps.speedDivisor = court::kNormalSpeedDivisor; }
};

}  // namespace lantag
