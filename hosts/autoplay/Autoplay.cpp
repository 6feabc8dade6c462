/*
 * Plays a tournament through the game's own screens, as a person would, and reports the matches,
 * run endings and coins. Each pass of the play loop answers an open message box first; otherwise
 * it notes the screen's name, reads its nodes and hands over to the code for that screen. Taps on
 * buttons wait until the layout has stood still, a random pause has passed and the previous input
 * has had time to work. The seat separates the bot from what runs the game. Match scores and run
 * endings are carried from the match screens to the result or trophy screen, where the match is
 * recorded.
 */
#include "hosts/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>

#include "frontend/MainMenu.h"
#include "frontend/SelectionScene.h"
#include "hosts/autoplay/AutoplayMatch.h"
#include "generated/Names.h"
#include "hosts/autoplay/AutoplayScreen.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "results/ResultScene.h"
#include "shell/HostBridge.h"
#include "shell/SceneRegistry.h"

namespace lantag::headless {

namespace {

using platform::Node;
using platform::Vec2;

// Screens, by the class names the game gives them.
constexpr const char* kMainMenu = scenes::kMainMenu;
constexpr const char* kSelection = scenes::kSelectionScene;
constexpr const char* kRunnerHalf = scenes::kRunnerScene;
constexpr const char* kTaggerHalf = scenes::kTaggerScene;
constexpr const char* kResult = scenes::kResultScene;
constexpr const char* kTrophy = scenes::kFinalResultScene;

// What a finger can reach.
constexpr platform::Rect kScreen{0, 0, 320, 480};
// A screen has settled when its buttons and texts have not moved for this many frames.
constexpr int kSettledFrames = 8;
// A person's pause before pressing something: between these many frames.
constexpr int kMinHesitation = 6;
constexpr int kHesitationSpread = 30;
// An input that changed nothing is tried again after this many frames.
constexpr int kRetryFrames = 90;
// The first run of each half is pictured this long after it began (play is under way).
constexpr int kMatchPictureFrames = 180;
// The trophy is looked at for a while before the tap that leaves it.
constexpr int kTrophyFrames = 240;
// A result or trophy screen whose score and coins cannot be read this long after it came up
// (ten seconds) ends the bot's play with an error: it never leaves a match unrecorded.
constexpr int kResultReadFrames = 600;
// The team selection's window onto its cards (design y, with a margin).
constexpr double kCardWindowBottom = 60;
constexpr double kCardWindowTop = 312;

using hostbridge::kContinuePlayTitle;
using hostbridge::kUnlockTeamTitle;

/// The whole number that starts at `text`, if one does.
std::optional<int> numberAt(std::string_view text) {
    int value = 0;
    // Reading stops at the first character that is not a digit, so "12 coins" gives 12. A number
    // too large for an int fails and gives nothing.
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failed != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

/// The first number in `text`, if any.
std::optional<int> firstNumber(std::string_view text) {
    const std::size_t digit = text.find_first_of("0123456789");
    return digit == std::string_view::npos ? std::nullopt : numberAt(text.substr(digit));
}

/// The team a team card's picture names (the number in assets::kTeamCard).
std::optional<int> teamOfCard(std::string_view picture) {
    // The part of the pattern before its '%' must match, and the number is read right after it.
    // With a pattern like "card%d.png", "card7.png" gives 7 and "card.png" gives nothing.
    const std::string_view pattern = assets::kTeamCard;
    const std::string_view kPrefix = pattern.substr(0, pattern.find('%'));
    if (picture.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    return numberAt(picture.substr(kPrefix.size()));
}

}  // namespace

// --- The headless seat ---------------------------------------------------------------------

platform::Scene* RunnerSeat::screen() { return runner_.scene(); }
std::string RunnerSeat::screenName() { return runner_.sceneName(); }
void RunnerSeat::idle() { runner_.step(1); }
void RunnerSeat::tap(Vec2 p) { runner_.tap(p); }
void RunnerSeat::back() { runner_.back(); }

std::optional<MessageBox> RunnerSeat::openBox() {
    if (!runner_.isMessageBoxOpen()) return std::nullopt;
    return runner_.openMessageBox();
}

void RunnerSeat::answer(bool confirm) {
    if (confirm) {
        runner_.confirm();
    } else {
        runner_.decline();
    }
}

// The frame limit counts as an end too, so a tournament cut short by it leaves the play loop with
// the report not finished.
bool RunnerSeat::isOver() { return runner_.hasEnded() || runner_.reachedFrameLimit(); }

void RunnerSeat::picture(const std::string& name) {
    if (shotsDir_.empty()) return;
    std::string why;
    // A picture that cannot be saved is remembered with its reason, and play goes on.
    if (!runner_.saveScreenshot(shotsDir_ + "/" + name + ".png", why)) pictureFailures_.push_back(name + ": " + why);
}

// --- The report ----------------------------------------------------------------------------

json::Value RunEndings::toJson() const {
    // The first index of counts is the side (0 the player's runs, 1 the computer's), the second
    // the ending in the order written below. Code that fills the counts must keep to both orders.
    const char* sides[] = {"player_runs", "computer_runs"};
    json::Value out = json::Value::object();
    for (int side = 0; side < 2; ++side) {
        json::Value e = json::Value::object();
        e.set("home_run", counts[side][0]);
        e.set("tagged", counts[side][1]);
        e.set("time_up", counts[side][2]);
        out.set(sides[side], std::move(e));
    }
    return out;
}

int AutoplayReport::wins() const {
    return static_cast<int>(std::count_if(matches.begin(), matches.end(), [](const Match& m) { return m.outcome == "won"; }));
}

json::Value AutoplayReport::toJson() const {
    json::Value out = json::Value::object();
    json::Value list = json::Value::array();
    for (const Match& m : matches) {
        json::Value match = json::Value::object();
        match.set("match", m.number);
        match.set("team", m.playerTeam);
        match.set("opponent", m.opponent);
        match.set("score", m.playerScore);
        match.set("opponent_score", m.computerScore);
        match.set("outcome", m.outcome);
        match.set("coins", m.coins);
        match.set("runs", m.runs.toJson());
        list.push(std::move(match));
    }
    out.set("matches", std::move(list));
    out.set("won", wins());
    out.set("runs", runs.toJson());
    out.set("champion", champion);
    out.set("coins_earned", coinsEarned);
    out.set("coins_spent", coinsSpent);
    out.set("balance_seen", balance);
    out.set("finished", finished);
    // The key is present only when play stopped with an error, so a reader can test for the key
    // itself.
    if (!error.empty()) out.set("error", error);
    out.set("seconds", seconds);
    return out;
}

// --- The bot -------------------------------------------------------------------------------

namespace {
int wholeFrames(double seconds) {
    // Rounds to the nearest frame and never goes below zero. At 60 frames a second 0.2 s becomes
    // 12 frames, and a negative time, from a spread wider than the reaction, becomes 0.
    return std::max(0, static_cast<int>(std::lround(seconds / platform::Director::kFrameInterval)));
}
}  // namespace

int AutoplayHand::reactionFrames() const { return wholeFrames(reaction); }

int AutoplayHand::tapFrames(platform::Random& timing) const {
    // Without a spread nothing is drawn, so the timing stream stays where it was.
    if (timingSpread <= 0) return reactionFrames();
    constexpr double kWhole = 4294967296.0;
    // Maps a 32-bit draw evenly onto the span from -timingSpread up to +timingSpread: a draw of 0
    // gives -timingSpread, and 2147483648, half of the whole, gives 0, the plain reaction time.
    const double part = (timing.next() / kWhole * 2 - 1) * timingSpread;
    return wholeFrames(reaction + part);
}

int AutoplayHand::earliestTapFrames() const { return wholeFrames(reaction - timingSpread); }
int AutoplayHand::latestTapFrames() const { return wholeFrames(reaction + timingSpread); }

// One seed feeds three separate streams for choices, aim and timing, so drawing more from one does
// not shift the others. Seed 1 starts the aim stream from 40503 + 977 = 41480.
Autoplay::Autoplay(AutoplaySeat& seat, uint64_t seed, const AutoplayHand& hand)
    : seat_(seat),
      random_(seed * 2654435761u + 12345u),
      hand_(hand),
      aim_(seed * 40503u + 977u),
      timing_(seed * 69069u + 1013904223u) {}

Autoplay::~Autoplay() = default;

bool Autoplay::play(const std::function<void()>& afterFrame) {
    while (!report_.finished && !hasGivenUp() && !seat_.isOver()) {
        act();
        if (afterFrame) afterFrame();
    }
    return report_.finished;
}

// Compares the world rectangles of the shown buttons and texts with those of the previous call.
// Each call counts as one frame, so it must be called once per frame at most. After a change of
// layout the count restarts at 0, and eight further equal calls are needed before it returns true.
bool Autoplay::hasSettled() {
    layout_.clear();
    for (const screen::Seen& n : screen_.nodes()) {
        if (!n.shown || (n.kind != screen::Kind::Button && !n.text)) continue;
        const platform::Rect r = screen::worldRect(*n.node);
        layout_.insert(layout_.end(), {r.x, r.y, r.width, r.height});
    }
    settledFrames_ = layout_ == lastLayout_ ? settledFrames_ + 1 : 0;
    // The swap keeps this frame's layout for the next comparison and lets the older vector's
    // memory be used again.
    std::swap(layout_, lastLayout_);
    return settledFrames_ >= kSettledFrames;
}

bool Autoplay::allButtonsIn() const {
    for (const screen::Seen& n : screen_.nodes()) {
        if (!n.shown || n.kind != screen::Kind::Button) continue;
        const platform::Rect r = screen::worldRect(*n.node);
        // The centre decides, so a button may stick out over the edge. An empty rectangle is one
        // still growing from nothing.
        if (r.width <= 0 || r.height <= 0 || !kScreen.containsPoint({r.x + r.width / 2, r.y + r.height / 2})) return false;
    }
    return true;
}

// Returns true while the bot should still wait. A negative hesitation_ means no pause is under
// way, so the first call draws one. If 10 is drawn, the pause is 16: sixteen calls return true,
// the seventeenth returns false and clears the pause for the next input.
bool Autoplay::hesitate() {
    if (hesitation_ < 0) hesitation_ = kMinHesitation + static_cast<int>(draw(kHesitationSpread));
    if (hesitation_ > 0) {
        --hesitation_;
        return true;
    }
    hesitation_ = -1;
    return false;
}

// Marks the input as sent, which holds back further button taps until the screen changes or the
// retry time has passed.
void Autoplay::tapButton(Vec2 p) {
    seat_.tap(p);
    inputSent_ = true;
    framesSinceInput_ = 0;
}

void Autoplay::noteScreen(const std::string& name) {
    if (name == lastScreen_) {
        ++framesOnScreen_;
        return;
    }
    // The number goes up on leaving a won result, not at the tap, so a tap that has to be repeated
    // does not count twice. A rematch or a continued match keeps its number.
    if (lastScreen_ == kResult && nextMatch_) ++matchNumber_;
    nextMatch_ = false;
    lastScreen_ = name;
    framesOnScreen_ = 0;
    // Everything below belongs to one visit to a screen. Left over, an old layout or a sent input
    // would make the bot act too early or not at all on the new screen.
    settledFrames_ = 0;
    lastLayout_.clear();
    hesitation_ = -1;
    inputSent_ = false;
    framesSinceInput_ = 0;
    resultNoted_ = false;
    quitting_ = false;
    // Back on the menu after at least one match half means the tournament is over. The first visit
    // to the menu comes before any half and so does not end it.
    if (name == kMainMenu && playedAMatch_) report_.finished = true;
    if (name == kRunnerHalf || name == kTaggerHalf) playedAMatch_ = true;
}

void Autoplay::act() {
    if (std::optional<MessageBox> box = seat_.openBox()) {
        // While a box is open the screen is not noted, so neither the frames on the screen nor the
        // retry time advance.
        if (hesitate()) {
            seat_.idle();
            return;
        }
        seat_.answer(answerFor(box->title, box->text));
        return;
    }
    noteScreen(seat_.screenName());
    if (report_.finished || hasGivenUp()) return;
    // Counted once per pass, so an input is released on the 91st pass after it, and the screen's
    // code may then tap again.
    if (inputSent_ && ++framesSinceInput_ > kRetryFrames) inputSent_ = false;
    const std::string& name = lastScreen_;
    const bool looked = name == kMainMenu || name == kSelection || name == kRunnerHalf || name == kTaggerHalf ||
                        name == kResult || name == kTrophy;
    // The nodes are read afresh on each pass, before any screen's code uses them, since the scene
    // may have changed in the last frame.
    if (looked) screen_.read(seat_.screen());
    if (name == kMainMenu) {
        actOnMainMenu();
    } else if (name == kSelection) {
        actOnSelection();
    } else if (name == kRunnerHalf || name == kTaggerHalf) {
        actOnMatch(name == kRunnerHalf);
    } else if (name == kResult) {
        actOnResult();
    } else if (name == kTrophy) {
        actOnTrophy();
    } else {
        // The splash, the loading screen and the versus intro play by themselves.
        seat_.idle();
    }
}

bool Autoplay::answerFor(const std::string& title, const std::string& text) {
    const int price = firstNumber(text).value_or(0);
    // A price it knows it cannot pay is declined; one it cannot tell is tried (the game
    // refuses what the balance does not cover).
    if (title == kUnlockTeamTitle || title == kContinuePlayTitle) {
        // With a balance of 500, a price of 1200 is declined, while a price of 300 is accepted and
        // leaves 200. A text without a number counts as price 0.
        if (balance_ && price > *balance_) return false;
        if (balance_) *balance_ -= price;
        report_.coinsSpent += price;
        return true;
    }
    // "Exit" and anything else: the bot is not leaving the game.
    return false;
}

void Autoplay::pictureOnce(const std::string& name) {
    if (std::find(pictured_.begin(), pictured_.end(), name) != pictured_.end()) return;
    pictured_.push_back(name);
    seat_.picture(name);
}

// Needs a match player. An ending is added both to the current match's tally and to the report's
// totals; when there is none to take, nothing is counted.
void Autoplay::finishRun() {
    if (const std::optional<RunEnding> ending = match_->takeEnding()) {
        matchRuns_.add(match_->playerRuns(), *ending);
        report_.runs.add(match_->playerRuns(), *ending);
    }
}

void Autoplay::noteMatch(AutoplayReport::Match m) {
    // The tally is moved into the match and emptied for the next one, so finishRun must have run
    // before this or the last run would land in the wrong match.
    m.runs = matchRuns_;
    matchRuns_ = {};
    report_.matches.push_back(std::move(m));
}

void Autoplay::earned(int coins) {
    report_.coinsEarned += coins;
    if (balance_) *balance_ += coins;
}

void Autoplay::actOnMainMenu() {
    const bool settled = hasSettled();
    // The menu's buttons come in one after another, the play button last, growing from
    // nothing: the picture waits for all of them.
    if (settled && allButtonsIn()) pictureOnce("menu");
    const std::optional<Vec2> play = screen_.buttonCentre(MainMenu::kPlayButton);
    // The pause is tested last, so it only runs down on frames where the button could really be
    // pressed.
    if (!settled || !play || inputSent_ || hesitate()) {
        seat_.idle();
        return;
    }
    matchNumber_ = 1;
    tapButton(*play);
}

void Autoplay::actOnSelection() {
    if (!hasSettled() || inputSent_) {
        seat_.idle();
        return;
    }
    // The balance stands on the panel.
    if (const screen::Seen* panel = screen_.findPicture(SelectionScene::kPanelPicture)) {
        for (const std::string_view text : screen_.texts(panel)) {
            // A later number replaces an earlier one, and without any number the balance known so
            // far stays.
            if (const auto n = firstNumber(text)) balance_ = *n;
        }
        if (balance_) report_.balance = *balance_;
    }
    struct Card {
        int team;
        Vec2 at;
        int price;  // 0 when unlocked
    };
    std::vector<Card> cards;
    for (const screen::Seen& item : screen_.nodes()) {
        const std::optional<int> team = teamOfCard(item.buttonPicture());
        if (!team) continue;
        const Vec2 centre = screen::worldCentre(*item.node);
        // The list scrolls, and a card whose centre is outside the window cannot be tapped.
        if (centre.y < kCardWindowBottom || centre.y > kCardWindowTop) continue;
        // The card's text is its team's name, or its price while it is locked.
        int price = 0;
        // The text is not below the button but below the button's grandparent, so the search goes
        // two levels up. Without a grandparent the price stays 0.
        const int page = item.parent >= 0 ? screen_[item.parent].parent : -1;
        for (int c = page >= 0 ? screen_.first(page) : 0; page >= 0 && c < screen_.after(page); c = screen_.next(c)) {
            if (const std::string* text = screen_[c].text) {
                // "Team 7" is a name and leaves the price at 0, while "500" sets it to 500.
                if (const auto n = firstNumber(*text); n && text->find("Team") == std::string::npos) price = *n;
            }
        }
        cards.push_back({*team, centre, price});
    }
    if (cards.empty() || hesitate()) {
        seat_.idle();
        return;
    }
    pictureOnce("selection");
    // With a balance of 300 and prices of 0, 250 and 400, the first card is open, the second
    // affordable and the third in neither list. While the balance is unknown no locked card counts
    // as affordable.
    std::vector<Card> open, affordable;
    for (const Card& c : cards) {
        if (c.price == 0) open.push_back(c);
        if (c.price > 0 && balance_ && c.price <= *balance_) affordable.push_back(c);
    }
    // Buys when nothing is open, and otherwise on one outcome of a draw of two. The player's team
    // is not set here, only when an open card is tapped.
    if (!affordable.empty() && (open.empty() || draw(2) == 0)) {
        tapButton(affordable[draw(static_cast<uint32_t>(affordable.size()))].at);
        return;
    }
    // Nothing is open and nothing can be paid for, so the bot goes back. This is not marked as a
    // sent input: if the screen stays, it goes back again after another pause.
    if (open.empty()) {
        seat_.back();
        return;
    }
    const Card& chosen = open[draw(static_cast<uint32_t>(open.size()))];
    playerTeam_ = chosen.team;
    tapButton(chosen.at);
}

void Autoplay::actOnMatch(bool playerRuns) {
    platform::Scene* scene = seat_.screen();
    // A different scene means another run, which needs its own player. The old player's ending
    // must be taken first, because replacing match_ destroys it.
    if (!match_ || match_->scene() != scene) {
        if (match_) finishRun();
        match_ = std::make_unique<MatchPlayer>(scene, playerRuns, random_, hand_, aim_, timing_, relaxedSeen_);
    }
    if (match_->framesSeen() == kMatchPictureFrames) pictureOnce(playerRuns ? "runner-half" : "tagger-half");
    const MatchPlayer::Move move = match_->decide(screen_);
    if (move.tap) {
        seat_.tap(*move.tap);
    } else {
        seat_.idle();
    }
    // Copied out every frame because match_ is gone by the time the result is recorded, and
    // relaxedSeen_ is passed on to the next run's player.
    lastPlayerScore_ = match_->playerScore();
    lastComputerScore_ = match_->computerScore();
    opponent_ = match_->opponent();
    relaxedSeen_ = match_->relaxedSeen();
}

void Autoplay::actOnResult() {
    // The last run has no following scene to close it, so its ending is collected here, before the
    // match is recorded.
    if (match_) {
        finishRun();
        match_.reset();
    }
    if (!hasSettled()) {
        seat_.idle();
        return;
    }
    const auto score = screen_.numberShownAs(AfterMatchLayer::kScoreFormat);
    const auto coins = screen_.numberShownAs(AfterMatchLayer::kCoinsFormat);
    const bool won = screen_.findPicture(ResultScene::kWonBanner);
    const bool lost = screen_.findPicture(ResultScene::kLostBanner);
    // Score and coins are only required until the match is recorded; after that the buttons can be
    // pressed without them.
    if (!resultNoted_ && !(score && coins)) {
        waitForTheResult(kResult);
        return;
    }
    if (!resultNoted_) {
        resultNoted_ = true;
        AutoplayReport::Match m;
        m.number = matchNumber_;
        m.playerTeam = playerTeam_;
        m.opponent = opponent_;
        m.playerScore = *score;
        m.computerScore = lastComputerScore_;
        // Neither banner on the screen means a draw.
        m.outcome = won ? "won" : lost ? "lost" : "draw";
        m.coins = *coins;
        noteMatch(m);
        earned(*coins);
    }
    if (inputSent_ || hesitate()) {
        seat_.idle();
        return;
    }
    const char* action = won ? ResultScene::kNextTeamButton : lost ? ResultScene::kContinueButton : ResultScene::kRematchButton;
    const std::optional<Vec2> next = screen_.buttonCentre(action);
    const std::optional<Vec2> quit = screen_.buttonCentre(ResultScene::kQuitButton);
    if (quit) pictureOnce("result");
    // After a lost match the first tap goes to the continue button and sets quitting_. If this
    // screen is still up when the retry time has passed, the continue did not happen and the quit
    // button is tapped instead.
    if (quitting_ || !next) {
        if (quit) tapButton(*quit); else seat_.idle();
        return;
    }
    nextMatch_ = won;
    // A continue that is declined, or that the game refuses, ends in quitting.
    if (lost) quitting_ = true;
    tapButton(*next);
}

void Autoplay::waitForTheResult(const char* screen) {
    // The frames count from the screen's first appearance, so the time spent settling is included.
    if (framesOnScreen_ < kResultReadFrames) {
        seat_.idle();
        return;
    }
    report_.error = std::string("the ") + screen + " shows no score and coins that can be read (\"" +
                    AfterMatchLayer::kScoreFormat + "\", \"" + AfterMatchLayer::kCoinsFormat + "\")";
}

void Autoplay::actOnTrophy() {
    if (match_) {
        finishRun();
        match_.reset();
    }
    // The trophy shows the last match's score and coins from its first frame; until the bot
    // has read both it waits.
    const auto score = screen_.numberShownAs(AfterMatchLayer::kScoreFormat);
    const auto coins = screen_.numberShownAs(AfterMatchLayer::kCoinsFormat);
    if (!score || !coins) {
        if (resultNoted_) seat_.idle(); else waitForTheResult(kTrophy);
        return;
    }
    if (!resultNoted_) {
        resultNoted_ = true;
        // The trophy screen stands for a won final match, so the outcome is fixed and no banner is
        // looked for.
        report_.champion = true;
        AutoplayReport::Match m;
        m.number = matchNumber_;
        m.playerTeam = playerTeam_;
        m.opponent = opponent_;
        m.playerScore = *score;
        m.computerScore = lastComputerScore_;
        m.outcome = "won";
        m.coins = *coins;
        noteMatch(m);
    }
    if (framesOnScreen_ == kTrophyFrames) pictureOnce("trophy");
    // Idles up to and including frame 240, where the picture is taken, so the tap comes on frame
    // 241 at the earliest.
    if (framesOnScreen_ <= kTrophyFrames || inputSent_) {
        seat_.idle();
        return;
    }
    // The last entry is this match, recorded above on this screen. Its coins are replaced by the
    // number shown now, in case it has changed since the first reading.
    report_.matches.back().coins = *coins;
    earned(*coins);
    tapButton({160, 240});
}

bool autoplayTournament(GameRunner& runner, uint64_t seed, const std::string& shotsDir, AutoplayReport& report,
                        const AutoplayHand& hand) {
    RunnerSeat seat(runner, shotsDir);
    Autoplay bot(seat, seed, hand);
    const bool finished = bot.play();
    // The report is handed over even when play stopped early, so the matches recorded until then
    // are kept.
    report = bot.report();
    report.seconds = runner.time();
    return finished;
}

}  // namespace lantag::headless
