// The end of a run: play stops, the runners' points count into their match score on the
// panel, and the tap that follows leads to the next run, the other half or the results.

#include <algorithm>

#include "match/MatchScene.h"
#include "match/PopupLook.h"
#include "match/Scoreboard.h"
#include "platform/actions/Action.h"
#include "platform/actions/Ease.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Assets.h"
#include "shell/SceneRegistry.h"
#include "shell/StoredState.h"
#include "shell/Teams.h"

namespace lantag {

using namespace platform;

namespace {

/// How a run ends, the sound it makes and whether the half goes on.
struct Ending {
    const char* message;
    const char* sound;
    bool continuesHalf;  // the next run of the same half follows
};
constexpr Ending kHomeRun{popup::kHomeRunTitle, assets::sounds::kHomeRun, true};
constexpr Ending kTagged{popup::kTaggedTitle, assets::sounds::kTag, true};
constexpr Ending kTimeUp{popup::kTimeUpTitle, assets::sounds::kTimesUp, false};

const Ending* endingOf(const std::string& message) {
    for (const Ending* e : {&kHomeRun, &kTagged, &kTimeUp})
        if (message == e->message) return e;
    return nullptr;
}

/// A home run is worth this, wherever the runners stand.
constexpr int kHomeRunPoints = 20;

/// Points of a runner by how high it got (bands of its body's y, whole units).
struct Band {
    int fromY, toY, points;
};
constexpr Band kOutboundBands[] = {{56, 173, 2}, {174, 295, 4}, {296, 415, 6}};
constexpr Band kReturningBands[] = {{376, 415, 8}, {256, 375, 10}, {134, 255, 12}, {16, 133, 14}};

template <std::size_t N>
int pointsIn(const Band (&bands)[N], int y) {
    for (const Band& band : bands)
        if (y >= band.fromY && y <= band.toY) return band.points;
    return 0;
}

constexpr double kPanelPause = 0.5;        // the panel rests before the count starts
constexpr double kCountTick = 0.05;        // one point of the count
constexpr double kContinueGrows = 0.8;
constexpr double kNextSceneFade = 0.5;     // every scene change after a run fades through black
constexpr int kLastMatch = teams::kTournamentMatches;

// The centre tagger's reach: it widens by 8 on three calls of every twenty.
constexpr int kReachCycle = 20;
constexpr int kReachFirst = 13, kReachLast = 15;
constexpr int kReachStep = 8;

Transition fadeThroughBlack() { return Transition::fadeThrough(kNextSceneFade, Color3B::black()); }

}  // namespace

int MatchScene::convertPoint1ToScore(int y) { return pointsIn(kOutboundBands, y); }

int MatchScene::convertPoint2ToScore(int y) { return pointsIn(kReturningBands, y); }

// --- The end of the run ---------------------------------------------------------------------

void MatchScene::requestScore() {
    if (scoreRequested_) return;
    scoreRequested_ = true;
    callOn(this, [this](Node*) { getScore(); });
}

void MatchScene::stopOwnActions() {
    stopAllActions();
    // A spawn step or a pick-up may stop the scene's actions between the end of a run and
    // its `getScore`; the run must still end. Likewise a swipe or the back key that came in
    // the frame of a spawn step still pauses.
    if (scoreRequested_ && !scoreTaken_) callOn(this, [this](Node*) { getScore(); });
    if (pauseRequested_) callOn(this, [this](Node* sender) { pause(sender); });
}

void MatchScene::getScore() {
    if (scoreTaken_) return;
    scoreTaken_ = true;
    unscheduleAllCallbacks();
    if (stopsOwnActions()) stopAllActions();
    for (auto& node : pausables) node->stopAllActions();

    const Ending* ending = endingOf(score.message);
    if (ending) Director::get().audio().playEffect(ending->sound);

    setRosterEnabled(false);
    panels.pauseMenu->setEnabled(false);
    panels.pauseMenu->setVisible(false);
    if (tapMarker) tapMarker->setVisible(false);
    halfOver = true;

    if (ending == &kHomeRun) {
        score.half = kHomeRunPoints;
    } else if (ending) {
        score.half = 0;
        for (int k = 1; k <= court::kMembers; ++k) {
            const int y = static_cast<int>(runners[k]->position().y);
            score.runnerPoints[k] = progress[k] == 1 ? convertPoint1ToScore(y) : convertPoint2ToScore(y);
            score.half = std::max(score.half, score.runnerPoints[k]);
        }
    }

    panels.title->setString(score.message);
    addStroke(panels.title, popup::kTitleSize, popup::kTitleBox, TextAlignment::Center);
    const popup::ScoreLines& lines = runnersScoreLines();
    auto scoreLine = [this, &lines](const std::string& text, Vec2 at) {
        Label* label = Label::create(text, popup::kFont, popup::kScoreSize, popup::kScoreBox, TextAlignment::Center);
        label->setPosition(at);
        label->setColor(lines.color);
        panels.popup->addChild(label, 1);
        return label;
    };
    score.halfLabel = scoreLine(format(lines.half, score.half), popup::kHalfScoreAt);
    score.totalLabel = scoreLine(format(lines.total, runnersScore()), popup::kTotalScoreAt);

    slideInPopup(CallFuncN::create([this](Node* sender) { runScore(sender); }));
}

void MatchScene::slideInPopup(FiniteTimeAction* then) {
    panels.popup->setPosition(popup::kWaiting);
    panels.pauseShade->setVisible(true);
    panels.popup->runAction(Sequence::create({EaseBackOut::create(MoveTo::create(popup::kSlideSeconds, popup::kShown)),
                                       DelayTime::create(kPanelPause), then}));
}

void MatchScene::runScore(Node* /*sender*/) {
    // Bonus points still being counted when the run ended join the run's points.
    score.half += powerUps.points;
    powerUps.points = 0;
    schedule(&MatchScene::updateScore, kCountTick);
}

void MatchScene::updateScore(double /*dt*/) {
    if (score.half > 0) {
        --score.half;
        int& total = runnersScore();
        total = stored::plus(total, 1);
        score.totalLabel->setString(format(runnersScoreLines().total, total));
        runnersScoreLabel()->setString(scoreboard::scoreText(total));
    }
    if (score.half <= 0) finishCount();
}

void MatchScene::finishCount() {
    unschedule(&MatchScene::updateScore);
    awaitingTap = true;
    Label* next = Label::create("Tap to Continue...", popup::kFont, popup::kContinueSize, popup::kContinueBox,
                                TextAlignment::Center);
    next->setPosition(popup::kContinueAt);
    next->setScale(0);
    panels.popup->addChild(next, 1);
    next->runAction(EaseBackOut::create(ScaleTo::create(kContinueGrows, 1)));
    setTouchEnabled(true);
}

// --- Routing --------------------------------------------------------------------------------

void MatchScene::reset(Node* /*sender*/) {
    KeyValueStore& store = Director::get().store();
    store.setInt(keys::kGameTovikcoins, score.matchCoins);
    const Ending* ending = endingOf(score.message);
    if (ending && ending->continuesHalf) {
        store.setInt(keys::kSec, clock.seconds);
        store.setInt(keys::kMin, clock.minutes);
        store.setInt(keys::kPlayerScore, score.player);
        store.setInt(keys::kComputerScore, score.computer);
        store.setBool(keys::kCTap, true);
        store.flush();
        Director::get().replaceScene(nextRunScene(), fadeThroughBlack());
        return;
    }
    if (ending != &kTimeUp) {
        store.flush();
        return;
    }
    store.setInt(keys::kSec, scoreboard::kHalfStartSeconds);
    store.setInt(keys::kMin, scoreboard::kHalfStartMinutes);
    store.setInt(keys::kPlayerScore, score.player);
    store.setInt(keys::kComputerScore, score.computer);
    store.setBool(keys::kCTap, false);
    store.flush();
    routeAfterHalf();
}

void MatchScene::prefetchWhatFollows() {
    KeyValueStore& store = Director::get().store();
    if (store.getString(keys::kPlayerRole) == firstHalfRole()) return;
    scenes::readAhead(scenes::kResultScene);
    if (store.getInt(keys::kGamePlayed) == kLastMatch) scenes::readAhead(scenes::kFinalResultScene);
}

void MatchScene::routeAfterHalf() {
    KeyValueStore& store = Director::get().store();
    Scene* next = nullptr;
    if (store.getString(keys::kPlayerRole) == firstHalfRole())
        next = otherHalfScene();
    else if (store.getInt(keys::kGamePlayed) == kLastMatch && score.player > score.computer)
        next = scenes::make(scenes::kFinalResultScene);
    else
        next = scenes::make(scenes::kResultScene);
    Director::get().replaceScene(next, fadeThroughBlack());
}

// --- The centre tagger's reach ----------------------------------------------------------------

void MatchScene::updateRect(double /*dt*/) {
    if (reachTick == kReachCycle) {
        centerReach = 0;
        reachTick = 1;
        return;
    }
    if (reachTick >= kReachFirst && reachTick <= kReachLast)
        centerReach += kReachStep;
    else
        centerReach = 0;
    ++reachTick;
}

}  // namespace lantag
