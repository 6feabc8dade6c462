// The autoplay bot plays as a person would, through the screen and the inputs only; what
// must always hold is checked after every frame of whole tournaments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "generated/Names.h"
#include "hosts/autoplay/Autoplay.h"
#include "hosts/autoplay/AutoplayScreen.h"
#include "hosts/gamerunner/GameRunner.h"
#include "hosts/headless/Driver.h"
#include "match/Scoreboard.h"
#include "platform/core/Scene.h"
#include "platform/nodes/Label.h"
#include "results/AfterMatchLayer.h"
#include "platform/store/KeyValueStore.h"
#include "shell/StoredState.h"
#include "tests/hosts/autoplay/TournamentWatch.h"

namespace lantag::headless {
namespace {

using test::TournamentWatch;

// A tournament never takes longer than this in game time (the driver's own limit).
constexpr double kTournamentSeconds = 3600;
constexpr const char* kBalanceKey = "LantagTovikCoins";

struct Played {
    AutoplayReport report;
    std::vector<std::string> faults;
    std::vector<std::string> boxes;  // titles of the message boxes the game showed
    int balance = 0;
    bool team2Unlocked = false;
};

/// The bot plays from start-up on a fresh store (holding `balance` coins) until the
/// tournament is over, or until it first reaches `stopAt` when that is given.
Played play(uint64_t seed, int balance = 0, const std::string& stopAt = "", const AutoplayHand& hand = {}) {
    RunnerOptions options;
    options.seed = seed;
    GameRunner runner(options);
    runner.launch(nullptr, [&] {
        if (balance) {
            runner.store().setInt(kBalanceKey, balance);
            runner.store().flush();
        }
    });
    runner.setFrameLimit(static_cast<uint64_t>(GameRunner::framesFor(kTournamentSeconds)));
    TournamentWatch watch(runner);
    RunnerSeat seat(runner);
    Autoplay bot(seat, seed, hand);
    bool stopped = false;
    while (!bot.isFinished() && !seat.isOver() && !stopped) {
        bot.act();
        watch.afterFrame();
        stopped = !stopAt.empty() && runner.sceneName() == stopAt;
    }
    if (bot.isFinished()) watch.checkBackOnMainMenu();
    Played out;
    out.report = bot.report();
    out.faults = watch.faults();
    for (const Event& e : runner.log().named("message_box")) out.boxes.push_back(e.text("title"));
    out.balance = runner.store().getInt(kBalanceKey);
    out.team2Unlocked = runner.store().getBool("LantagTeam2Unlock");
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

struct Player {
    uint64_t seed;
    AutoplayHand hand;
};

void PrintTo(const Player& p, std::ostream* out) {
    *out << "seed " << p.seed << ", reaction " << p.hand.reaction << " s, aim error " << p.hand.aimError
         << ", timing spread " << p.hand.timingSpread << " s";
}

class WholeTournament : public ::testing::TestWithParam<Player> {};

TEST_P(WholeTournament, KeepsWhatMustHoldInEveryFrame) {
    const Played p = play(GetParam().seed, 0, "", GetParam().hand);
    EXPECT_TRUE(p.report.finished) << "stopped after " << p.report.matches.size() << " matches";
    EXPECT_TRUE(p.faults.empty()) << joined(p.faults);
    ASSERT_FALSE(p.report.matches.empty());
    // Matches follow the tournament: a win leads on to the next match, the trophy ends it.
    int expected = 1;
    for (const auto& m : p.report.matches) {
        EXPECT_EQ(m.number, expected);
        EXPECT_EQ(m.playerTeam, 1);
        if (m.outcome == "won") ++expected;
    }
    EXPECT_EQ(p.report.champion, p.report.wins() == 5);
    // Every match had runs of both sides, and its runs make up the tournament's.
    RunEndings all;
    for (const auto& m : p.report.matches) {
        for (int side = 0; side < 2; ++side) {
            int runs = 0;
            for (int e = 0; e < 3; ++e) {
                runs += m.runs.counts[side][e];
                all.counts[side][e] += m.runs.counts[side][e];
            }
            EXPECT_GT(runs, 0) << "match " << m.number << " side " << side;
        }
    }
    EXPECT_EQ(json::write(all.toJson()), json::write(p.report.runs.toJson()));
    EXPECT_EQ(p.balance, p.report.coinsEarned - p.report.coinsSpent);
}

// Each seed is a test of its own, so the tournaments are played side by side.
// The last two play with a person's slow and unsure hand, the last also unevenly timed, and
// plan as a person who knows that of their hand.
INSTANTIATE_TEST_SUITE_P(Seeds, WholeTournament,
                         ::testing::Values(Player{1, {}}, Player{2, {}}, Player{3, {}}, Player{4, {0.3, 8}},
                                           Player{5, {0.3, 4, 0.06}}),
                         [](const ::testing::TestParamInfo<Player>& info) {
                             const AutoplayHand& hand = info.param.hand;
                             const bool slow = hand.reaction > 0 || hand.aimError > 0;
                             return "seed" + std::to_string(info.param.seed) + (slow ? "_slow_unsure_hand" : "") +
                                    (hand.timingSpread > 0 ? "_uneven" : "");
                         });

TEST(Autoplay, BuysATeamOnlyWithCoinsThatCoverItsPrice) {
    // 5000 coins buy team 2: a bot that taps its card confirms the offer and pays.
    int bought = 0;
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played p = play(seed, 5000, scenes::kLoadingScene);
        EXPECT_TRUE(p.faults.empty()) << joined(p.faults);
        const bool offered = std::count(p.boxes.begin(), p.boxes.end(), "Unlock Team") > 0;
        EXPECT_EQ(p.team2Unlocked, offered);
        EXPECT_EQ(p.balance, offered ? 0 : 5000);
        bought += offered;
    }
    EXPECT_GT(bought, 0);
    // 4999 coins do not: the locked card is never tapped.
    const Played poor = play(1, 4999, scenes::kLoadingScene);
    EXPECT_TRUE(poor.boxes.empty());
    EXPECT_EQ(poor.balance, 4999);
    EXPECT_FALSE(poor.team2Unlocked);
}

/// The bot on an after-match screen (`scene`) of match 3, reached with the given scores,
/// balance, match coins and high score; it plays until it has left for the next screen.
struct AfterResult {
    std::vector<std::string> boxes;
    std::vector<std::string> faults;
    std::string next;  // the first screen after the result
    int balance = 0;
};

struct AfterMatch {
    int playerScore = 0, computerScore = 0, balance = 0;
    int matchCoins = 0;
    int highScore = 0;
};

AfterResult playAfterMatch(const std::string& scene, const AfterMatch& m) {
    GameRunner runner;
    TournamentWatch watch(runner);
    runner.launchScene(scene, [&] {
        platform::KeyValueStore& store = runner.store();
        store.setInt("LantagPlayerScore", m.playerScore);
        store.setInt("LantagComputerScore", m.computerScore);
        store.setInt("LantagGamePlayed", 3);
        store.setInt("LantagPlayerSelect", 1);
        store.setInt("LantagComputerSelect", 4);
        store.setInt(kBalanceKey, m.balance);
        store.setInt("LantagGameTovikcoins", m.matchCoins);
        store.setInt("LantagHighScore", m.highScore);
        store.flush();
    });
    RunnerSeat seat(runner);
    Autoplay bot(seat, 1);
    AfterResult out;
    for (int frame = 0; frame < GameRunner::framesFor(30) && out.next.empty(); ++frame) {
        bot.act();
        watch.afterFrame();
        const std::string name = runner.sceneName();
        if (name != scene) out.next = name;
    }
    for (const Event& e : runner.log().named("message_box")) out.boxes.push_back(e.text("title"));
    out.faults = watch.faults();
    out.balance = runner.store().getInt(kBalanceKey);
    return out;
}

AfterResult playResult(int playerScore, int computerScore, int balance) {
    return playAfterMatch(scenes::kResultScene, {playerScore, computerScore, balance});
}

TEST(Autoplay, TheMatchCoinsAreKeptTheFrameTheyAreCredited) {
    // With no new high score to record, nothing else on these screens flushes the credit
    // for seconds: the watch finds it left unflushed at once.
    for (const char* scene : {scenes::kResultScene, scenes::kFinalResultScene}) {
        SCOPED_TRACE(scene);
        const AfterResult r = playAfterMatch(scene, {30, 20, 100, 45, 1000});
        EXPECT_TRUE(r.faults.empty()) << joined(r.faults);
        EXPECT_EQ(r.balance, 145);
        EXPECT_FALSE(r.next.empty());
    }
}

TEST(Autoplay, GoesOnFromTheResultAsItCan) {
    const struct {
        const char* what;
        int playerScore, computerScore, balance;
        const char* next;
        int balanceAfter;
        bool offered;  // the game offers a continue only to a balance that covers it
    } cases[] = {
        {"a win goes on to the next team", 30, 20, 0, scenes::kLoadingScene, 0, false},
        {"a draw is played again", 20, 20, 0, scenes::kVersusScene, 0, false},
        {"a loss it can pay for is continued", 10, 20, 300, scenes::kVersusScene, 0, true},
        {"a loss it cannot pay for is quit", 10, 20, 299, scenes::kLoadingScene, 299, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AfterResult r = playResult(c.playerScore, c.computerScore, c.balance);
        EXPECT_TRUE(r.faults.empty()) << joined(r.faults);
        EXPECT_EQ(r.next, c.next);
        EXPECT_EQ(r.balance, c.balanceAfter);
        EXPECT_EQ(r.boxes, c.offered ? std::vector<std::string>{"Continue Play"} : std::vector<std::string>{});
    }
}

/// A seat on which the after-match screens' score cannot be read: every label in the score's
/// format is hidden before the bot looks.
class ScoreHiddenSeat : public RunnerSeat {
public:
    using RunnerSeat::RunnerSeat;
    platform::Scene* screen() override {
        platform::Scene* scene = RunnerSeat::screen();
        if (scene) hideScores(*scene);
        return scene;
    }

private:
    static void hideScores(platform::Node& node) {
        const std::string_view format = AfterMatchLayer::kScoreFormat;
        const std::string_view prefix = format.substr(0, format.find('%'));
        if (const auto* label = dynamic_cast<const platform::Label*>(&node);
            label && label->getString().compare(0, prefix.size(), prefix) == 0)
            node.setVisible(false);
        for (platform::Node* child : node.children()) hideScores(*child);
    }
};

TEST(Autoplay, GivesUpWithAnErrorWhenTheResultCannotBeReadInsteadOfTappingOn) {
    for (const char* scene : {scenes::kResultScene, scenes::kFinalResultScene}) {
        SCOPED_TRACE(scene);
        GameRunner runner;
        runner.launchScene(scene, [&] {
            runner.store().setInt("LantagPlayerScore", 30);
            runner.store().setInt("LantagComputerScore", 20);
            runner.store().setInt("LantagGamePlayed", 3);
            runner.store().flush();
        });
        runner.setFrameLimit(static_cast<uint64_t>(GameRunner::framesFor(120)));
        ScoreHiddenSeat seat(runner);
        Autoplay bot(seat, 1);
        EXPECT_FALSE(bot.play());
        ASSERT_TRUE(bot.hasGivenUp()) << "it waited until the frame limit";
        EXPECT_NE(bot.report().error.find(scene), std::string::npos) << bot.report().error;
        EXPECT_EQ(runner.sceneName(), scene) << "it tapped on past a result it had not read";
        EXPECT_TRUE(bot.report().matches.empty());
        EXPECT_LT(runner.frame(), static_cast<uint64_t>(GameRunner::framesFor(15))) << "it gives up after a while";
        EXPECT_NE(bot.report().toJson().find("error"), nullptr) << "the summary says why";
    }
}

/// What the screen showed when the bot kept a picture: its logo, its buttons.
struct PictureMoment {
    std::optional<double> logoY;
    struct Button {
        std::string picture;
        double scale;
        bool reachable;
    };
    std::vector<Button> buttons;
};

class PictureSeat : public RunnerSeat {
public:
    using RunnerSeat::RunnerSeat;
    void picture(const std::string& name) override {
        screen::Snapshot shown;
        shown.read(screen());
        PictureMoment& moment = moments[name];
        if (const screen::Seen* logo = shown.findPicture(assets::kGameLogo)) moment.logoY = screen::worldPosition(*logo->node).y;
        for (const screen::Seen& n : shown.nodes()) {
            if (n.kind != screen::Kind::Button || !n.shown) continue;
            const std::string picture(n.buttonPicture());
            moment.buttons.push_back({picture, n.node->scaleX(), shown.buttonCentre(picture).has_value()});
        }
    }
    std::map<std::string, PictureMoment> moments;
};

TEST(Autoplay, PicturesTheMenuOnceItHasCome) {
    // The first visit of a launch fades the background in first; later ones do not.
    for (const bool firstVisit : {true, false}) {
        SCOPED_TRACE(firstVisit ? "first visit" : "a later visit");
        GameRunner runner;
        runner.launchScene(scenes::kMainMenu, [&] {
            runner.store().setBool("LantagOFConnect", !firstVisit);
            runner.store().flush();
        });
        PictureSeat seat(runner);
        Autoplay bot(seat, 1);
        for (int frame = 0; frame < GameRunner::framesFor(10) && runner.sceneName() == scenes::kMainMenu; ++frame) bot.act();
        ASSERT_EQ(seat.moments.count("menu"), 1u);
        const PictureMoment& menu = seat.moments["menu"];
        // The logo has dropped to its place and the three buttons stand at their full size.
        EXPECT_NEAR(menu.logoY.value_or(0), 345, 0.5);
        for (const char* button : {assets::kPlayButton, assets::kInfoButton, assets::kCreditsButton}) {
            SCOPED_TRACE(button);
            const auto found = std::find_if(menu.buttons.begin(), menu.buttons.end(),
                                            [&](const PictureMoment::Button& b) { return b.picture == button; });
            ASSERT_NE(found, menu.buttons.end());
            EXPECT_DOUBLE_EQ(found->scale, 1);
            EXPECT_TRUE(found->reachable);
        }
    }
}

/// A seat that notes every tap: when (frame) and where.
class TapSeat : public RunnerSeat {
public:
    explicit TapSeat(GameRunner& runner) : RunnerSeat(runner), runner_(runner) {}
    struct Tap {
        uint64_t frame;
        platform::Vec2 at;
    };
    void tap(platform::Vec2 p) override {
        taps.push_back({runner_.frame(), p});
        RunnerSeat::tap(p);
    }
    std::vector<Tap> taps;

private:
    GameRunner& runner_;
};

/// The bot's taps in the first `seconds` of a half of `scene`, with `hand`.
std::vector<TapSeat::Tap> halfTaps(const std::string& scene, uint64_t seed, const AutoplayHand& hand, double seconds) {
    GameRunner runner;
    runner.launchScene(scene, [&] {
        // A half's whole clock, as the versus intro sets it.
        runner.store().setInt(keys::kMin, scoreboard::kHalfStartMinutes);
        runner.store().setInt(keys::kSec, scoreboard::kHalfStartSeconds);
        runner.store().flush();
    });
    TapSeat seat(runner);
    Autoplay bot(seat, seed, hand);
    while (runner.time() < seconds && !seat.isOver() && !bot.isFinished()) bot.act();
    EXPECT_EQ(runner.sceneName(), scene);
    return seat.taps;
}

TEST(Autoplay, ASlowHandTapsThatMuchLaterAndWaitsForEachTap) {
    for (const char* scene : {scenes::kRunnerScene, scenes::kTaggerScene}) {
        SCOPED_TRACE(scene);
        const auto quick = halfTaps(scene, 1, {}, 40);
        const AutoplayHand slow{0.3, 0};
        const auto late = halfTaps(scene, 1, slow, 40);
        ASSERT_FALSE(quick.empty());
        ASSERT_GT(late.size(), 2u);
        // The first tap (the start prompt) is chosen in the same frame and lands 18 frames on.
        EXPECT_EQ(late.front().frame, quick.front().frame + 18);
        EXPECT_EQ(late.front().at, quick.front().at);
        // A new tap is chosen only once the last one has landed.
        for (std::size_t i = 1; i < late.size(); ++i) EXPECT_GT(late[i].frame - late[i - 1].frame, 18u) << "tap " << i;
    }
}

TEST(Autoplay, AnUnevenHandTimesEachTapWithinItsSpreadTheSameWayForTheSameSeed) {
    // 0.3 s and up to 0.1 s either way: from 12 to 24 frames after the choice.
    const AutoplayHand uneven{0.3, 0, 0.1};
    EXPECT_EQ(uneven.earliestTapFrames(), 12);
    EXPECT_EQ(uneven.latestTapFrames(), 24);
    platform::Random timing(7), again(7);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int frames = uneven.tapFrames(timing);
        EXPECT_EQ(frames, uneven.tapFrames(again));
        ++seen[frames];
    }
    EXPECT_EQ(seen.begin()->first, 12);
    EXPECT_EQ(seen.rbegin()->first, 24);
    EXPECT_EQ(seen.size(), 13u);  // every frame between comes up
    // Never before it was chosen, and nothing drawn without a spread.
    const AutoplayHand quickButUneven{0.02, 0, 0.1};
    EXPECT_EQ(quickButUneven.earliestTapFrames(), 0);
    for (int i = 0; i < 200; ++i) EXPECT_GE(quickButUneven.tapFrames(timing), 0);
    platform::Random untouched(7), reference(7);
    const AutoplayHand even{0.3, 0, 0};
    EXPECT_EQ(even.tapFrames(untouched), 18);
    EXPECT_EQ(untouched.next(), reference.next());

    // On the court: the start prompt's tap, chosen when the quick hand taps, lands within the
    // spread; the same seed times every tap alike.
    const auto quick = halfTaps(scenes::kRunnerScene, 1, {}, 20);
    const auto late = halfTaps(scenes::kRunnerScene, 1, uneven, 20);
    ASSERT_FALSE(quick.empty());
    ASSERT_FALSE(late.empty());
    EXPECT_GE(late.front().frame, quick.front().frame + 12);
    EXPECT_LE(late.front().frame, quick.front().frame + 24);
    const auto lateAgain = halfTaps(scenes::kRunnerScene, 1, uneven, 20);
    ASSERT_EQ(late.size(), lateAgain.size());
    for (std::size_t i = 0; i < late.size(); ++i) {
        EXPECT_EQ(late[i].frame, lateAgain[i].frame);
        EXPECT_EQ(late[i].at, lateAgain[i].at);
    }
}

TEST(Autoplay, AnUnsureHandTapsWithinItsAimError) {
    constexpr double kError = 12;
    int moved = 0;
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto exact = halfTaps(scenes::kRunnerScene, seed, {}, 10);
        const auto unsure = halfTaps(scenes::kRunnerScene, seed, {0, kError}, 10);
        ASSERT_FALSE(exact.empty());
        ASSERT_FALSE(unsure.empty());
        // The first tap is aimed at the same spot in the same frame.
        EXPECT_EQ(unsure.front().frame, exact.front().frame);
        const double off = unsure.front().at.distanceTo(exact.front().at);
        EXPECT_LE(off, kError);
        moved += off > 0;
    }
    EXPECT_GT(moved, 0);
}

std::string autoplayTrace(const std::string& seed, const std::string& seconds, std::vector<std::string> more = {}) {
    std::istringstream in;
    std::ostringstream out, err;
    std::vector<std::string> args{"--autoplay", "--seed", seed, "--seconds", seconds};
    args.insert(args.end(), more.begin(), more.end());
    EXPECT_EQ(runDriver(args, in, out, err), kExitDone) << err.str();
    return out.str();
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    const std::string first = autoplayTrace("7", "150");
    EXPECT_EQ(first, autoplayTrace("7", "150"));
    EXPECT_NE(first, autoplayTrace("8", "150"));
    // The hand's defaults are the bot's own hand.
    EXPECT_EQ(first, autoplayTrace("7", "150", {"--reaction", "0", "--aim-error", "0"}));
    EXPECT_EQ(first, autoplayTrace("7", "150", {"--timing-spread", "0"}));
    EXPECT_NE(first, autoplayTrace("7", "150", {"--reaction", "0.2"}));
    // An uneven hand plays its own game, the same one each time.
    const std::string uneven = autoplayTrace("7", "150", {"--reaction", "0.2", "--timing-spread", "0.05"});
    EXPECT_EQ(uneven, autoplayTrace("7", "150", {"--reaction", "0.2", "--timing-spread", "0.05"}));
    EXPECT_NE(uneven, autoplayTrace("7", "150", {"--reaction", "0.2"}));
    EXPECT_NE(first.find("\"event\":\"end\",\"reason\":\"seconds\""), std::string::npos);
    // The relaxed setting is written only when a player turns it on.
    EXPECT_EQ(first.find("LantagRelaxedReach"), std::string::npos);
}

/// How often `part` occurs in `text`.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(Autoplay, PlaysSeveralTournamentsInOneRun) {
    const std::string summary =
        (std::filesystem::temp_directory_path() / ("lantag-tournaments-" + std::to_string(::getpid()) + ".json")).string();
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(runDriver({"--autoplay", "--tournaments", "2", "--summary", summary}, in, out, err), kExitDone) << err.str();
    std::ifstream file(summary);
    const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(summary);
    // Each played to its end, the second from its first match again.
    EXPECT_EQ(json.rfind("{\"tournaments\":[{\"matches\":[{\"match\":1,", 0), 0u) << json;
    EXPECT_EQ(occurrences(json, "\"finished\":true"), 2) << json;
    EXPECT_EQ(occurrences(json, "{\"match\":1,"), 2) << json;
    const std::string trace = out.str();
    EXPECT_EQ(occurrences(trace, "\"event\":\"end\""), 1);
    EXPECT_NE(trace.find("\"event\":\"end\",\"reason\":\"tournament\""), std::string::npos);
}

TEST(Autoplay, TheDriverTakesNoScriptWithTheBot) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--autoplay", "--script", "-"}, "takes no --script"},
        {{"--summary", "/tmp/summary.json"}, "only with --autoplay"},
        {{"--reaction", "0.2"}, "only with --autoplay"},
        {{"--timing-spread", "0.1"}, "only with --autoplay"},
        {{"--autoplay", "--timing-spread", "1.5"}, "--timing-spread: \"1.5\" is not a number of seconds from 0 to 1"},
        {{"--autoplay", "--reaction", "-0.1"}, "--reaction: \"-0.1\" is not a number of seconds from 0 to 5"},
        {{"--autoplay", "--reaction", "6"}, "from 0 to 5"},
        {{"--autoplay", "--aim-error", "wide"}, "--aim-error: \"wide\" is not a number of design units from 0 to 100"},
        {{"--tournaments", "2"}, "only with --autoplay"},
        {{"--autoplay", "--tournaments", "0"}, "not a whole number from 1"},
        {{"--autoplay", "--tournaments", "two"}, "not a whole number from 1"},
        {{"--autoplay", "--tournaments", "1001"}, "not a whole number from 1"},
    };
    for (const auto& c : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(runDriver(c.args, in, out, err), kExitBadCommandLine);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace lantag::headless
