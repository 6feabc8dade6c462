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

/// The sound of each ending.
const char* soundOf(RunEnd end) {
    switch (end) {
    case RunEnd::HomeRun: return assets::sounds::kHomeRun;
    case RunEnd::Tagged: return assets::sounds::kTag;
    case RunEnd::TimeUp: return assets::sounds::kTimesUp;
    case RunEnd::None: break;
    }
    return nullptr;
}

constexpr double kPanelPause = 0.5;        // the panel rests before the count starts
constexpr double kCountTick = 0.05;        // one point of the count
constexpr double kContinueGrows = 0.8;
constexpr double kNextSceneFade = 0.5;     // every scene change after a run fades through black
constexpr int kLastMatch = teams::kTournamentMatches;

Transition fadeThroughBlack() { return Transition::fadeThrough(kNextSceneFade, Color3B::black()); }

}  // namespace

// --- The end of the run ---------------------------------------------------------------------

void MatchScene::requestScore() {
    // Further requests in the same run are dropped, so it is scored once even if two things end
    // it. The call waits as an action of the scene, which is why stopOwnActions may have to queue
    // it again.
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
    // The clock and reach ticks end here. This has to come before runScore, whose updateScore tick
    // would otherwise be cancelled with them.
    unscheduleAllCallbacks();
    if (stopsOwnActions()) stopAllActions();
    for (auto& node : pausables) node->stopAllActions();
    state_.stopMembers();

    // The ending is read back from the title text, so whatever ends a run must first have put one
    // of the messageOf texts into score.message.
    const RunEnd end = runEndOf(state_.score.message);
    if (const char* sound = soundOf(end)) Director::get().audio().playEffect(sound);

    setRosterEnabled(false);
    // The score uses the same pop-up as the pause, so the pause buttons on it have to go. Setting
    // halfOver below then makes a pause still waiting in the queue return without touching the
    // panel.
    panels.pauseMenu->setEnabled(false);
    panels.pauseMenu->setVisible(false);
    if (tapMarker) tapMarker->setVisible(false);
    state_.halfOver = true;

    state_.scoreRun(end, state_.runnersHeight());

    panels.title->setString(state_.score.message);
    addStroke(panels.title, popup::kTitleSize, popup::kTitleBox, TextAlignment::Center);
    const popup::ScoreLines& lines = runnersScoreLines();
    auto scoreLine = [this, &lines](const std::string& text, Vec2 at) {
        Label* label = Label::create(text, popup::kFont, popup::kScoreSize, popup::kScoreBox, TextAlignment::Center);
        label->setPosition(at);
        label->setColor(lines.color);
        panels.popup->addChild(label, 1);
        return label;
    };
    // The half line shows the points of the run alone; power-up points join them later, in
    // startCount.
    panels.halfLabel = scoreLine(format(lines.half, state_.score.half), popup::kHalfScoreAt);
    panels.totalLabel = scoreLine(format(lines.total, runnersScore()), popup::kTotalScoreAt);

    slideInPopup(CallFuncN::create([this](Node* sender) { runScore(sender); }));
}

void MatchScene::slideInPopup(FiniteTimeAction* then) {
    // Back to the start of the slide, because resume leaves the pop-up at kGone.
    panels.popup->setPosition(popup::kWaiting);
    panels.pauseShade->setVisible(true);
    panels.popup->runAction(Sequence::create({EaseBackOut::create(MoveTo::create(popup::kSlideSeconds, popup::kShown)),
                                       DelayTime::create(kPanelPause), then}));
}

void MatchScene::runScore(Node* /*sender*/) {
    state_.startCount();
    schedule(&MatchScene::updateScore, kCountTick);
}

void MatchScene::updateScore(double /*dt*/) {
    // One point per tick, shown on the panel and the scoreboard together: 14 points take 14 × 0.05
    // = 0.7 s. A run without points leaves both labels alone.
    if (state_.countOnePoint()) {
        panels.totalLabel->setString(format(runnersScoreLines().total, runnersScore()));
        runnersScoreLabel()->setString(scoreboard::scoreText(runnersScore()));
    }
    if (state_.countDone()) finishCount();
}

void MatchScene::finishCount() {
    unschedule(&MatchScene::updateScore);
    // From here onTouchEnded takes a tap as the wish to go on and queues reset. A swipe does not
    // count: it asks for a pause, which halfOver turns down.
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
    store.setInt(keys::kGameTovikcoins, state_.score.matchCoins);
    const RunEnd end = runEndOf(state_.score.message);
    // The half goes on, so the clock and both scores are stored as they stand for the scene of the
    // next run.
    if (continuesHalf(end)) {
        store.setInt(keys::kSec, state_.clock.seconds);
        store.setInt(keys::kMin, state_.clock.minutes);
        store.setInt(keys::kPlayerScore, state_.score.player);
        store.setInt(keys::kComputerScore, state_.score.computer);
        // startFunc reads this flag: when it is set, the run starts without the go sound and the
        // reveal of the clock panel.
        store.setBool(keys::kCTap, true);
        store.flush();
        Director::get().replaceScene(nextRunScene(), fadeThroughBlack());
        return;
    }
    if (end != RunEnd::TimeUp) {
        store.flush();
        return;
    }
    // Time is up, so the stored clock goes back to a full half while the scores stay. kCTap is
    // cleared below so that the next start reveals the clock panel again.
    store.setInt(keys::kSec, scoreboard::kHalfStartSeconds);
    store.setInt(keys::kMin, scoreboard::kHalfStartMinutes);
    store.setInt(keys::kPlayerScore, state_.score.player);
    store.setInt(keys::kComputerScore, state_.score.computer);
    store.setBool(keys::kCTap, false);
    store.flush();
    routeAfterHalf();
}

void MatchScene::prefetchWhatFollows() {
    KeyValueStore& store = Director::get().store();
    // In the first half the other half comes next, so no result scene is needed yet.
    if (store.getString(keys::kPlayerRole) == firstHalfRole()) return;
    scenes::readAhead(scenes::kResultScene);
    // In the last match either result scene may follow, and the score that decides is not looked
    // at here, so both are read ahead.
    if (store.getInt(keys::kGamePlayed) == kLastMatch) scenes::readAhead(scenes::kFinalResultScene);
}

void MatchScene::routeAfterHalf() {
    KeyValueStore& store = Director::get().store();
    Scene* next = nullptr;
    // The stored role tells which half has just ended. After the second, the final result needs
    // both the last match and a strict lead: 12 to 12 there leads to the ordinary result scene.
    if (store.getString(keys::kPlayerRole) == firstHalfRole())
        next = otherHalfScene();
    else if (store.getInt(keys::kGamePlayed) == kLastMatch && state_.score.player > state_.score.computer)
        next = scenes::make(scenes::kFinalResultScene);
    else
        next = scenes::make(scenes::kResultScene);
    Director::get().replaceScene(next, fadeThroughBlack());
}

// --- The centre tagger's reach ----------------------------------------------------------------

void MatchScene::updateRect(double /*dt*/) { state_.centerReach.step(); }

}  // namespace lantag
