#pragma once
// The autoplay bot: plays the game as a person would, through the menus, every match and the
// results, until the tournament is over. It has only what a person has: the screen (the
// running scene's nodes, read by AutoplayScreen) and the inputs (taps, the back key, answers
// to message boxes), one input or one idle frame at a time. Its own choices come from a
// generator seeded from the run's seed, so the same seed plays the same game.
//
// A seat is where the bot sits: the headless runner (`RunnerSeat`) or a window.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/autoplay/AutoplayScreen.h"
#include "hosts/gamerunner/GameRunner.h"
#include "hosts/gamerunner/Json.h"
#include "platform/core/Geometry.h"
#include "platform/random/Random.h"

namespace platform {
class Scene;
}

namespace lantag::headless {

/// What a player can see and do. Each input is followed by one frame.
class AutoplaySeat {
public:
    virtual ~AutoplaySeat() = default;
    /// The screen: the running scene (during a transition, the incoming one), or null.
    virtual platform::Scene* screen() = 0;
    /// The class name of the running scene's layer ("MainMenu", "RunnerScene", ...).
    virtual std::string screenName() = 0;
    /// One frame passes with no input.
    virtual void idle() = 0;
    virtual void tap(platform::Vec2 p) = 0;
    virtual void back() = 0;
    /// The message box the player sees, if one is open.
    virtual std::optional<MessageBox> openBox() = 0;
    /// Answers the open box (then one frame passes).
    virtual void answer(bool confirm) = 0;
    /// The game ended itself or the seat stops here (a time limit).
    virtual bool isOver() = 0;
    /// Keeps a picture of the screen under `name` (a seat that keeps none ignores it).
    virtual void picture(const std::string& /*name*/) {}
};

/// The bot on the headless runner; pictures go to `shotsDir` as NAME.png when it is not empty.
class RunnerSeat : public AutoplaySeat {
public:
    RunnerSeat(GameRunner& runner, std::string shotsDir = "") : runner_(runner), shotsDir_(std::move(shotsDir)) {}
    platform::Scene* screen() override;
    std::string screenName() override;
    void idle() override;
    void tap(platform::Vec2 p) override;
    void back() override;
    std::optional<MessageBox> openBox() override;
    void answer(bool confirm) override;
    bool isOver() override;
    void picture(const std::string& name) override;
    /// Pictures that could not be saved, with why.
    const std::vector<std::string>& pictureFailures() const { return pictureFailures_; }

private:
    GameRunner& runner_;
    std::string shotsDir_;
    std::vector<std::string> pictureFailures_;
};

/// How one run of a match ended, as the end-of-run panel showed it.
enum class RunEnding { HomeRun, Tagged, TimeUp };

/// How runs ended: [0] the player's team running (runner halves), [1] the computer's; by
/// RunEnding.
struct RunEndings {
    int counts[2][3] = {{0, 0, 0}, {0, 0, 0}};
    void add(bool playerRuns, RunEnding ending) { counts[playerRuns ? 0 : 1][static_cast<int>(ending)] += 1; }
    json::Value toJson() const;
};

/// What the bot played.
struct AutoplayReport {
    struct Match {
        int number = 0;  // in the tournament, from 1
        int playerTeam = 0;
        int opponent = 0;
        int playerScore = 0;
        int computerScore = 0;
        std::string outcome;  // "won", "lost", "draw"
        int coins = 0;        // coins earned in the match
        RunEndings runs;      // of this match
    };
    std::vector<Match> matches;
    RunEndings runs;  // of all the matches
    bool champion = false;    // the trophy screen was reached
    int balance = -1;         // the coin balance last seen on the team selection, -1 unseen
    int coinsEarned = 0;      // the coins the result screens showed, in all
    int coinsSpent = 0;       // paid for continues and unlocks
    bool finished = false;    // the tournament was played to its end
    std::string error;        // why the bot gave up before the end, "" when it did not
    double seconds = 0;       // game time played

    int wins() const;
    json::Value toJson() const;
};

/// How quick and how sure the bot's hand is on the court. The defaults are the bot's own:
/// a tap lands in the frame it was chosen, where it was aimed.
struct AutoplayHand {
    /// A tap on the court lands this long (seconds of game time) after the bot chose it; the
    /// bot chooses nothing new until it has landed.
    double reaction = 0;
    /// A tap on the court lands up to this far (design units) from where it was aimed.
    double aimError = 0;
    /// How unevenly a tap on the court is timed: each lands at the reaction plus a part
    /// drawn evenly within plus or minus this (seconds), never before it was chosen.
    double timingSpread = 0;
    /// The slowest hand, the widest aim and the most uneven timing it can be given: slower
    /// than any person, wider than a court tile, more uneven than a swing of a guard.
    static constexpr double kMaxReaction = 5;
    static constexpr double kMaxAimError = 100;
    static constexpr double kMaxTimingSpread = 1;

    /// Whole frames of the reaction.
    int reactionFrames() const;
    /// Whole frames from the choice of a court tap to its landing, the spread drawn from
    /// `timing` (nothing is drawn without a spread).
    int tapFrames(platform::Random& timing) const;
    /// The earliest and latest whole frames `tapFrames` can give.
    int earliestTapFrames() const;
    int latestTapFrames() const;
    /// Its taps land late or unevenly: it plans as a person who knows that of their hand.
    bool isLate() const { return reaction > 0 || timingSpread > 0; }
};

class MatchPlayer;

class Autoplay {
public:
    Autoplay(AutoplaySeat& seat, uint64_t seed, const AutoplayHand& hand = {});
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// Plays from wherever the game is until the tournament is over (the main menu again
    /// after a match's results or the trophy) or the seat is over. `afterFrame` runs after
    /// every frame. True when the tournament was played to its end.
    bool play(const std::function<void()>& afterFrame = {});
    /// One input or one idle frame, chosen from the screen as it is now.
    void act();
    /// The tournament is over.
    bool isFinished() const { return report_.finished; }
    /// The bot gave up: a screen did not show what it must read (the report says why).
    bool hasGivenUp() const { return !report_.error.empty(); }
    const AutoplayReport& report() const { return report_; }

    /// The answer a person gives to a box with `title` and `text` (a seat whose boxes are
    /// answered at once asks here).
    bool answerFor(const std::string& title, const std::string& text);

private:
    void actOnMainMenu();
    void actOnSelection();
    void actOnMatch(bool playerRuns);
    void actOnResult();
    void actOnTrophy();
    /// Idles while the result on `screen` cannot be read yet; gives up after a while.
    void waitForTheResult(const char* screen);
    void noteScreen(const std::string& name);
    /// Waits until nothing on the screen has moved for a few frames (menus slide in).
    bool hasSettled();
    /// Every shown button has come in: it has its size and stands on the screen.
    bool allButtonsIn() const;
    /// A short pause of its own before the next input, as a person takes.
    bool hesitate();
    uint32_t draw(uint32_t n) { return n ? random_.next() % n : 0; }
    void tapButton(platform::Vec2 p);
    /// The run under way has ended: its ending counts for the match and the tournament.
    void finishRun();
    /// A match's result was seen.
    void noteMatch(AutoplayReport::Match m);
    /// A result screen showed `coins` earned in the match.
    void earned(int coins);
    /// Keeps one picture of each kind of screen, the first time it is seen.
    void pictureOnce(const std::string& name);

    AutoplaySeat& seat_;
    platform::Random random_;
    AutoplayHand hand_;
    platform::Random aim_;     // where the hand's taps stray, apart from the bot's choices
    platform::Random timing_;  // how late each tap on the court lands within the spread
    screen::Snapshot screen_;  // this frame's screen
    AutoplayReport report_;
    std::unique_ptr<MatchPlayer> match_;
    std::string lastScreen_;
    int framesOnScreen_ = 0;
    int settledFrames_ = 0;
    std::vector<double> lastLayout_;
    std::vector<double> layout_;  // this frame's, kept for its room
    int hesitation_ = -1;
    bool playedAMatch_ = false;
    bool inputSent_ = false;     // an input this screen is waiting to take effect
    int framesSinceInput_ = 0;
    std::vector<std::string> pictured_;
    std::optional<int> balance_;  // the coins it believes it has (seen on the selection, then counted)
    int lastPlayerScore_ = 0;    // the clock panel's two scores, last seen
    int lastComputerScore_ = 0;
    int matchCoins_ = 0;
    int playerTeam_ = 0;
    int opponent_ = 0;
    int matchNumber_ = 1;
    RunEndings matchRuns_;  // of the match under way
    bool resultNoted_ = false;
    bool quitting_ = false;
    bool nextMatch_ = false;  // the result screen was left for the next opponent
    bool relaxedSeen_ = false;  // a start panel said the relaxed setting is on (it stays so)
};

/// The trace's end reason and exit for --autoplay: plays a tournament on `runner` and fills
/// `report`. `shotsDir` as for RunnerSeat.
bool autoplayTournament(GameRunner& runner, uint64_t seed, const std::string& shotsDir, AutoplayReport& report,
                        const AutoplayHand& hand = {});

}  // namespace lantag::headless
