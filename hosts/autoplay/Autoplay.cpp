/*
 * Plays the game the way a person would, from the main menu through team selection and the match
 * halves to the result or trophy screen and back to the menu, collecting a report on the way. Each
 * pass of the loop takes one step: an open message box is answered first, otherwise the current
 * screen's name picks the handler that acts on it. Handlers read buttons, texts and pictures from
 * the scene tree, and reach the game only through the seat. Waiting, retry and result flags belong
 * to one screen visit, so noting the screen must come before acting on it.
 */
#include "hosts/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/MainMenu.h"
#include "frontend/SelectionScene.h"
#include "hosts/autoplay/AutoplayMatch.h"
#include "hosts/autoplay/AutoplayScreen.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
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

// A screen has settled when its buttons and texts have not moved for this many frames.
constexpr int kSettledFrames = 8;
// A person's pause before pressing something: between these many frames.
constexpr int kMinHesitation = 6;
// Added to the minimum, this gives waits of 6 to 35 frames.
constexpr int kHesitationSpread = 30;
// An input that changed nothing is tried again after this many frames.
constexpr int kRetryFrames = 90;
// The first run of each half is pictured this long after it began (play is under way).
constexpr int kMatchPictureFrames = 180;
// The trophy is looked at for a while before the tap that leaves it.
constexpr int kTrophyFrames = 240;
// The team selection's window onto its cards (design y, with a margin).
constexpr double kCardWindowBottom = 60;
constexpr double kCardWindowTop = 312;

using hostbridge::kContinuePlayTitle;
using hostbridge::kUnlockTeamTitle;

/// The first number in `text`, if any.
std::optional<int> firstNumber(const std::string& text) {
    // Reading starts at the first digit and stops at the first character that is not one: "Pay 500
    // coins" gives 500. A sign before the digits is ignored.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') return std::atoi(text.c_str() + i);
    }
    return std::nullopt;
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

// The frame limit counts as an end too, so a bot stuck on a screen cannot keep the loop running
// for ever.
bool RunnerSeat::isOver() { return runner_.hasEnded() || runner_.reachedFrameLimit(); }

// An empty folder turns pictures off. A failed save is only recorded with its reason, and the play
// goes on.
void RunnerSeat::picture(const std::string& name) {
    if (shotsDir_.empty()) return;
    std::string why;
    if (!runner_.saveScreenshot(shotsDir_ + "/" + name + ".png", why)) pictureFailures_.push_back(name + ": " + why);
}

// --- The report ----------------------------------------------------------------------------

int AutoplayReport::wins() const {
    // Relies on the exact word "won", which both the result screen's and the trophy's records
    // write into `outcome`.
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
        list.push(std::move(match));
    }
    out.set("matches", std::move(list));
    out.set("won", wins());
    const char* sides[] = {"player_runs", "computer_runs"};
    json::Value runs = json::Value::object();
    // The first index of `endings` is the side that ran, the player before the computer; the
    // second is how the run ended, in the order home, tagged, time up. Whoever fills the table
    // must keep to both orders.
    for (int side = 0; side < 2; ++side) {
        json::Value e = json::Value::object();
        e.set("home_run", endings[side][0]);
        e.set("tagged", endings[side][1]);
        e.set("time_up", endings[side][2]);
        runs.set(sides[side], std::move(e));
    }
    out.set("runs", std::move(runs));
    out.set("champion", champion);
    out.set("coins_earned", coinsEarned);
    out.set("coins_spent", coinsSpent);
    out.set("balance_seen", balance);
    out.set("finished", finished);
    out.set("seconds", seconds);
    return out;
}

// --- The bot -------------------------------------------------------------------------------

Autoplay::Autoplay(AutoplaySeat& seat, uint64_t seed) : seat_(seat), random_(seed * 2654435761u + 12345u) {}

// Defined here, where MatchPlayer is a complete type, as the unique_ptr holding it needs for
// deletion.
Autoplay::~Autoplay() = default;

// Returns true only when the bot came back to the menu after a match; false means the seat ended
// first. The pass that discovers the finish sends nothing to the seat, yet `afterFrame` still runs
// for it.
bool Autoplay::play(const std::function<void()>& afterFrame) {
    while (!report_.finished && !seat_.isOver()) {
        act();
        if (afterFrame) afterFrame();
    }
    return report_.finished;
}

// Must be called once per frame, since each call compares the layout with that of the call before.
// A screen with buttons is settled at the ninth call at the earliest: the first stores the layout,
// and eight equal ones follow. Any shown button or text that moves, appears or vanishes sets the
// count back to zero.
bool Autoplay::hasSettled() {
    platform::Scene* scene = seat_.screen();
    std::vector<double> layout;
    for (Node* n : screen::findAll(scene, [](const Node& n) {
             return (dynamic_cast<const platform::MenuItemSprite*>(&n) || screen::textOf(n)) && screen::isShown(n);
         })) {
        const platform::Rect r = screen::worldRect(*n);
        layout.insert(layout.end(), {r.x, r.y, r.width, r.height});
    }
    settledFrames_ = layout == lastLayout_ ? settledFrames_ + 1 : 0;
    lastLayout_ = std::move(layout);
    return settledFrames_ >= kSettledFrames;
}

// True while the bot should still wait. A negative `hesitation_` means no pause is under way and
// draws a new one; a draw of 6 gives six calls answering true, then one answering false that also
// resets it. Callers test it last in their conditions, so the countdown only runs once everything
// else is ready.
bool Autoplay::hesitate() {
    if (hesitation_ < 0) hesitation_ = kMinHesitation + static_cast<int>(draw(kHesitationSpread));
    if (hesitation_ > 0) {
        --hesitation_;
        return true;
    }
    hesitation_ = -1;
    return false;
}

// For taps expected to change the screen: `inputSent_` holds back further ones until the screen
// changes or the retry time is over. Match play taps the seat directly, as it may need to tap on
// successive frames.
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
    // Has to be tested before `lastScreen_` and `nextMatch_` are overwritten below. Only leaving a
    // won result counts up; a rematch or a continue keeps the match number.
    if (lastScreen_ == kResult && nextMatch_) ++matchNumber_;
    nextMatch_ = false;
    lastScreen_ = name;
    framesOnScreen_ = 0;
    settledFrames_ = 0;
    lastLayout_.clear();
    hesitation_ = -1;
    inputSent_ = false;
    framesSinceInput_ = 0;
    resultNoted_ = false;
    quitting_ = false;
    // The menu seen at the start does not end the run, because no match half has been entered yet.
    if (name == kMainMenu && playedAMatch_) report_.finished = true;
    if (name == kRunnerHalf || name == kTaggerHalf) playedAMatch_ = true;
}

void Autoplay::act() {
    // A box goes before everything else, and the screen's counters stand still while it is open,
    // so the retry time does not run out behind it.
    if (std::optional<MessageBox> box = seat_.openBox()) {
        if (hesitate()) {
            seat_.idle();
            return;
        }
        seat_.answer(answerFor(box->title, box->text));
        return;
    }
    noteScreen(seat_.screenName());
    if (report_.finished) return;
    // The 91st frame after a tap that left the screen unchanged allows the next one.
    if (inputSent_ && ++framesSinceInput_ > kRetryFrames) inputSent_ = false;
    const std::string& name = lastScreen_;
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

// With a balance of 300, a price of 500 is declined, while 200 is accepted, leaving 100 and adding
// 200 to the coins spent. A text without a number counts as price 0.
bool Autoplay::answerFor(const std::string& title, const std::string& text) {
    const int price = firstNumber(text).value_or(0);
    // A price it knows it cannot pay is declined; one it cannot tell is tried (the game
    // refuses what the balance does not cover).
    if (title == kUnlockTeamTitle || title == kContinuePlayTitle) {
        if (balance_ && price > *balance_) return false;
        if (balance_) *balance_ -= price;
        report_.coinsSpent += price;
        return true;
    }
    // "Exit" and anything else: the bot is not leaving the game.
    return false;
}

void Autoplay::pictureOnce(const std::string& name) {
    // The name is recorded before the picture is taken, so a picture that fails is not tried
    // again.
    if (std::find(pictured_.begin(), pictured_.end(), name) != pictured_.end()) return;
    pictured_.push_back(name);
    seat_.picture(name);
}

// An unknown balance stays unknown: adding to it would make up a total the bot never read.
void Autoplay::earned(int coins) {
    report_.coinsEarned += coins;
    if (balance_) *balance_ += coins;
}

void Autoplay::actOnMainMenu() {
    // Asked on its own line so that the settling count advances on every frame, whatever the other
    // conditions say.
    const bool settled = hasSettled();
    const std::optional<Vec2> play = screen::buttonCentre(seat_.screen(), MainMenu::kPlayButton);
    if (!settled || !play || inputSent_ || hesitate()) {
        seat_.idle();
        return;
    }
    pictureOnce("menu");
    matchNumber_ = 1;
    tapButton(*play);
}

void Autoplay::actOnSelection() {
    platform::Scene* scene = seat_.screen();
    if (!hasSettled() || inputSent_) {
        seat_.idle();
        return;
    }
    // The balance stands on the panel.
    if (Node* panel = screen::findPicture(scene, SelectionScene::kPanelPicture)) {
        // If several texts on the panel hold a number, the last one is taken as the balance.
        for (const std::string& text : screen::texts(panel)) {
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
    for (Node* n : screen::findAll(scene, [](const Node& n) { return dynamic_cast<const platform::MenuItemSprite*>(&n); })) {
        const auto* item = static_cast<const platform::MenuItemSprite*>(n);
        const std::string picture = item->normalImage() ? screen::pictureOf(*item->normalImage()) : "";
        int team = 0;
        // The team number comes from the card's picture name, "team3_bg.png" giving 3; menu items
        // with other pictures are not cards.
        if (std::sscanf(picture.c_str(), "team%d_bg.png", &team) != 1) continue;
        const platform::Rect r = screen::worldRect(*item);
        const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // Cards are judged by their centre, so one that is partly cut off still counts while its
        // centre lies within the window.
        if (centre.y < kCardWindowBottom || centre.y > kCardWindowTop) continue;
        // The card's text is its team's name, or its price while it is locked.
        int price = 0;
        // The card's texts are not under the button itself but are children of the node two levels
        // above it.
        Node* page = item->parent() ? item->parent()->parent() : nullptr;
        for (Node* child : page ? page->children() : std::vector<Node*>{}) {
            if (const auto text = screen::textOf(*child)) {
                // A name such as "Team 4" also holds a number, so texts with "Team" in them are
                // not taken for prices.
                if (const auto n = firstNumber(*text); n && text->find("Team") == std::string::npos) price = *n;
            }
        }
        cards.push_back({team, centre, price});
    }
    if (cards.empty() || hesitate()) {
        seat_.idle();
        return;
    }
    pictureOnce("selection");
    std::vector<Card> open, affordable;
    for (const Card& c : cards) {
        if (c.price == 0) open.push_back(c);
        // While the balance is unknown no locked card is affordable, so the bot then picks only
        // among the open ones.
        if (c.price > 0 && balance_ && c.price <= *balance_) affordable.push_back(c);
    }
    // With both kinds on view, buying is chosen about half the time; with no open card, it is the
    // only choice. `playerTeam_` is left alone here and set only when an open card is tapped.
    if (!affordable.empty() && (open.empty() || draw(2) == 0)) {
        tapButton(affordable[draw(static_cast<uint32_t>(affordable.size()))].at);
        return;
    }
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
    // The two halves are separate scenes, so a changed scene pointer closes the old half into the
    // report and starts a new player for this one.
    if (!match_ || match_->scene() != scene) {
        if (match_) match_->finish(report_);
        match_ = std::make_unique<MatchPlayer>(scene, playerRuns, random_);
    }
    if (match_->framesSeen() == kMatchPictureFrames) pictureOnce(playerRuns ? "runner-half" : "tagger-half");
    const MatchPlayer::Move move = match_->decide(scene);
    if (move.tap) {
        seat_.tap(*move.tap);
    } else {
        seat_.idle();
    }
    // Copied every frame because `match_` is gone by the time the result or trophy record is
    // written.
    lastPlayerScore_ = match_->playerScore();
    lastComputerScore_ = match_->computerScore();
    opponent_ = match_->opponent();
}

void Autoplay::actOnResult() {
    platform::Scene* scene = seat_.screen();
    // Closes the last half before waiting for the screen to settle, so its ending reaches the
    // report even if the run stops here.
    if (match_) {
        match_->finish(report_);
        match_.reset();
    }
    if (!hasSettled()) {
        seat_.idle();
        return;
    }
    const auto score = screen::numberAfter(scene, "score: ");
    const auto coins = screen::numberAfter(scene, "tovikcoins: ");
    const bool won = screen::findPicture(scene, ResultScene::kWonBanner);
    const bool lost = screen::findPicture(scene, ResultScene::kLostBanner);
    // Written once per visit, and only when both numbers can be read; until then later frames try
    // again. `noteScreen` clears the flag for the next result.
    if (!resultNoted_ && score && coins) {
        resultNoted_ = true;
        AutoplayReport::Match m;
        m.number = matchNumber_;
        m.playerTeam = playerTeam_;
        m.opponent = opponent_;
        m.playerScore = *score;
        m.computerScore = lastComputerScore_;
        m.outcome = won ? "won" : lost ? "lost" : "draw";
        m.coins = *coins;
        report_.matches.push_back(m);
        earned(*coins);
    }
    if (inputSent_ || hesitate()) {
        seat_.idle();
        return;
    }
    const char* action = won ? ResultScene::kNextTeamButton : lost ? ResultScene::kContinueButton : ResultScene::kRematchButton;
    const std::optional<Vec2> next = screen::buttonCentre(scene, action);
    const std::optional<Vec2> quit = screen::buttonCentre(scene, ResultScene::kQuitButton);
    if (quit) pictureOnce("result");
    // `quitting_` is still set only if the continue tapped earlier did not leave this screen; once
    // the retry time has passed, the quit button is tapped instead.
    if (quitting_ || !next) {
        if (quit) tapButton(*quit); else seat_.idle();
        return;
    }
    nextMatch_ = won;
    // A continue that is declined, or that the game refuses, ends in quitting.
    if (lost) quitting_ = true;
    tapButton(*next);
}

void Autoplay::actOnTrophy() {
    if (match_) {
        match_->finish(report_);
        match_.reset();
    }
    // Recorded on the first frame, without waiting for the screen to settle, so the title counts
    // even if the run is cut short. A score not yet readable falls back to the last one seen in
    // the match.
    if (!resultNoted_) {
        resultNoted_ = true;
        report_.champion = true;
        AutoplayReport::Match m;
        m.number = matchNumber_;
        m.playerTeam = playerTeam_;
        m.opponent = opponent_;
        m.playerScore = screen::numberAfter(seat_.screen(), "score: ").value_or(lastPlayerScore_);
        m.computerScore = lastComputerScore_;
        m.outcome = "won";
        m.coins = screen::numberAfter(seat_.screen(), "tovikcoins: ").value_or(0);
        report_.matches.push_back(m);
    }
    // The picture is taken at count 240 and the tap is possible from 241, so the picture always
    // comes first.
    if (framesOnScreen_ == kTrophyFrames) pictureOnce("trophy");
    if (framesOnScreen_ <= kTrophyFrames || inputSent_) {
        seat_.idle();
        return;
    }
    if (const auto coins = screen::numberAfter(seat_.screen(), "tovikcoins: ")) {
        report_.matches.back().coins = *coins;
        earned(*coins);
    }
    tapButton({160, 240});
}

bool autoplayTournament(GameRunner& runner, uint64_t seed, const std::string& shotsDir, AutoplayReport& report) {
    RunnerSeat seat(runner, shotsDir);
    Autoplay bot(seat, seed);
    const bool finished = bot.play();
    // The report is copied before the time is set, since the copy would overwrite it.
    report = bot.report();
    report.seconds = runner.time();
    return finished;
}

}  // namespace lantag::headless
