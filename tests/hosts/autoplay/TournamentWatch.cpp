/*
 * Checks a running game frame by frame and gathers each broken rule as a line of text, so a run
 * goes on after a fault. Each afterFrame call reads the log events not yet seen, in order, and
 * from them updates the balance, unlocked teams, unflushed keys and open scene count; only then
 * does it judge the frame as a whole. It must follow every step, because the transition length is
 * counted in calls and the node baseline is taken on one exact frame. checkBackOnMainMenu later
 * compares against that baseline.
 */
#include "generated/Names.h"
#include "tests/hosts/autoplay/TournamentWatch.h"

#include "platform/core/Node.h"

namespace lantag::test {

namespace {
// Unlock prices: 5000 x (n - 1) for team n.
constexpr int kUnlockStep = 5000;
constexpr int kTeams = 6;
// A transition (cross-fade or fade through a colour) lasts at most half a second.
constexpr int kLongestTransitionFrames = 60;
// The main menu has made all its decoration by then, and is not yet left.
constexpr double kMenuSettledSeconds = 1.5;
constexpr const char* kBalanceKey = "LantagTovikCoins";
constexpr const char* kMatchCoinsKey = "LantagGameTovikcoins";
constexpr const char* kContinuePriceKey = "LantagTovikAmount";

bool isUnlockPrice(int amount) {
    // Starts at team 2, as the formula gives team 1 a price of 0; the accepted prices run from
    // 5000 to 25000.
    for (int team = 2; team <= kTeams; ++team) {
        if (amount == kUnlockStep * (team - 1)) return true;
    }
    return false;
}
}  // namespace

void TournamentWatch::fault(const std::string& what) {
    // The frame is the runner's at the time of the check, not the one stored in the event.
    faults_.push_back("frame " + std::to_string(runner_.frame()) + ": " + what);
}

void TournamentWatch::onSet(const std::string& key, const headless::json::Value& value) {
    if (key == kMatchCoinsKey) matchCoins_ = static_cast<int>(value.asInt());
    if (key == kContinuePriceKey) continuePrice_ = static_cast<int>(value.asInt());
    if (key == kBalanceKey && openScenes_ == 0) {
        balance_ = static_cast<int>(value.asInt());  // what the store held before the game began
    } else if (key == kBalanceKey) {
        const int now = static_cast<int>(value.asInt());
        const int change = now - balance_;
        if (now < 0) fault("the balance went negative: " + std::to_string(now));
        // Compares with the match coins last written, so the game must store those before it
        // credits the balance.
        const bool credit = change == matchCoins_;
        // From 12500 to 2500 the change is -10000, which passes as team 3's price, 5000 x 2.
        const bool charge = change < 0 && (-change == continuePrice_ || isUnlockPrice(-change));
        if (!credit && !charge) {
            fault("the balance changed by " + std::to_string(change) + " (match coins " + std::to_string(matchCoins_) +
                  ", continue price " + std::to_string(continuePrice_) + ")");
        }
        // Taken over even after a fault, so one bad write does not make the following changes look
        // wrong too.
        balance_ = now;
    }
    if (key.rfind("LantagTeam", 0) == 0 && key.find("Unlock") != std::string::npos) {
        if (unlocked_[key] && !value.asBool()) fault(key + " was taken back");
        // Once true it stays true, so each later write of false is reported.
        unlocked_[key] = unlocked_[key] || value.asBool();
    }
}

void TournamentWatch::afterFrame() {
    const auto& events = runner_.log().events();
    for (; seen_ < events.size(); ++seen_) {
        const headless::Event& e = events[seen_];
        if (e.name == "warning" || e.name == "error") {
            fault(e.name + ": " + e.text("message"));
        } else if (e.name == "set") {
            const headless::json::Value* key = e.fields.find("key");
            const headless::json::Value* value = e.fields.find("value");
            if (key && value) onSet(key->asString(), *value);
            if (key) unflushed_.insert(key->asString());
        } else if (e.name == "flush") {
            // Events are read in order, so a key set after this flush in the same frame still
            // counts as unflushed.
            unflushed_.clear();
            unflushedReported_ = false;
        } else if (e.name == "scene") {
            openScenes_ += e.text("phase") == "enter" ? 1 : -1;
            if (e.text("phase") == "enter" && e.text("name") == scenes::kMainMenu) {
                ++menuVisits_;
                menuEntryFrame_ = e.frame;
            }
        }
    }
    checkNothingUnflushed();
    if (openScenes_ < 1 || openScenes_ > 2) fault(std::to_string(openScenes_) + " scenes running at once");
    framesWithTwo_ = openScenes_ == 2 ? framesWithTwo_ + 1 : 0;
    // Equality, not "at least", reports an overlong transition once rather than in every further
    // frame.
    if (framesWithTwo_ == kLongestTransitionFrames) fault("a transition did not end within a second");
    // The first visit sets the baseline, once it has settled.
    if (menuVisits_ == 1 && baselineNodes_ == 0 && runner_.sceneName() == scenes::kMainMenu &&
        runner_.frame() - menuEntryFrame_ == static_cast<uint64_t>(headless::GameRunner::framesFor(kMenuSettledSeconds))) {
        baselineNodes_ = platform::Node::liveCount();
    }
}

void TournamentWatch::checkNothingUnflushed() {
    // The runner's count decides whether there is a fault; the keys gathered from events only name
    // the values.
    if (runner_.unflushedStoreWrites() == 0 || unflushedReported_) return;
    // Reported once for what is written until the next flush, not in every frame it waits.
    unflushedReported_ = true;
    std::string keys;
    for (const std::string& key : unflushed_) keys += (keys.empty() ? "" : ", ") + key;
    fault(std::to_string(runner_.unflushedStoreWrites()) + " value(s) left unflushed at the frame's end (" +
          (keys.empty() ? "written before the watch began" : keys) + ")");
}

void TournamentWatch::checkBackOnMainMenu() {
    // The first visit is the baseline itself, so a return needs at least a second one.
    if (runner_.sceneName() != scenes::kMainMenu || menuVisits_ < 2) {
        fault("not back on the main menu (in " + runner_.sceneName() + ")");
        return;
    }
    const uint64_t settled = menuEntryFrame_ + headless::GameRunner::framesFor(kMenuSettledSeconds);
    while (runner_.frame() < settled && !runner_.hasEnded()) {
        runner_.step(1);
        // The waiting frames are checked like all others, which also keeps the event position and
        // counters current.
        afterFrame();
    }
    if (platform::Node::liveCount() != baselineNodes_) {
        fault("live nodes on the main menu: " + std::to_string(platform::Node::liveCount()) + ", the first time " +
              std::to_string(baselineNodes_));
    }
}

}  // namespace lantag::test
