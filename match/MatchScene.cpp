/*
 * Builds one run of a match when the scene becomes active, moves its members frame by frame and
 * takes everything down when the scene leaves. Entry resets the run's fields, reads the stored
 * state, builds court, members, markers and clock panel, and then either queues the start of play
 * or puts up a start prompt. Movement flows from the data outwards: a motion is started in
 * `state_`, and an action on the member's body steps it and copies the resulting place to the
 * sprite. The per-member sprite arrays are filled from index 1 while the members are built, so
 * whatever reads them has to run after that.
 */
#include "match/MatchScene.h"

#include <algorithm>


#include "match/Frames.h"
#include "match/Scoreboard.h"
#include "platform/actions/Action.h"
#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/director/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"
#include "platform/store/KeyValueStore.h"
#include "shell/GameLayer.h"
#include "shell/StoredState.h"
#include "shell/Stroke.h"
#include "shell/Teams.h"

namespace lantag {

using namespace platform;

namespace {

// The pictures of the match scene.
constexpr const char* kBodyFrame = court::picture::kBody;
constexpr const char* kTileFrame = court::picture::kTile;
constexpr const char* kRingFrame = court::picture::kRing;
constexpr const char* kGlowFrame = assets::kGlowFrame;
constexpr const char* kArrowPicture = assets::kArrowPicture;
constexpr const char* kClockPanelFrame = court::picture::kClockPanel;
constexpr const char* kGoFrame = court::picture::kGo;
constexpr const char* kGoGlowFrame = assets::kGoGlowFrame;

// Where the markers and the roster button sit inside a body of w x h: above its centre.
constexpr double kRosterButtonRise = 30;
constexpr double kRosterButtonStretch = 1.3;
constexpr double kGlowRise = 12;

// The clock panel at the top of the screen and its four labels.
constexpr Vec2 kClockPanelAt{183, 462};
constexpr const char* kClockFont = assets::kClockFont;
constexpr int kClockFontSize = 31;
constexpr Size kClockBox{100, 31};
struct ClockLabel {
    Vec2 at;
    TextAlignment alignment;
    const char* text;  // before the first tick or score
};
// Taking a label's position as the centre of its 100-wide box, the right-aligned minutes end at
// 50.5 + 50 = 100.5 and the left-aligned seconds begin at 150.5 - 50 = 100.5. The two texts
// therefore meet and read as one clock; moving one label means moving the other.
constexpr ClockLabel kMinutesLabel{{50.5, 19.5}, TextAlignment::Right, "02:"};
constexpr ClockLabel kSecondsLabel{{150.5, 19.5}, TextAlignment::Left, "00"};
constexpr ClockLabel kPlayerScoreLabel{{180, 19.5}, TextAlignment::Right, "000"};
constexpr ClockLabel kComputerScoreLabel{{300.5, 19.5}, TextAlignment::Left, "000"};

// The start prompt: the instruction panel and the pulsing "go" button.
constexpr Vec2 kInstructionPanelAt{170, 400};
constexpr Vec2 kGoButtonAt{160, 240};
constexpr double kGoGlowSmall = 0.6;
constexpr double kGoGlowLarge = 0.9;
constexpr double kGoGlowPulse = 0.2;

// The markers' endless motion.
constexpr double kRingSmall = 0.5, kRingLarge = 1.25, kRingPulse = 0.3;
constexpr double kArrowBob = 15, kArrowBobTime = 0.4;

/// A member's voice line: variant "a" for an even draw, "b" for an odd one.
std::string voiceLine(int member, uint32_t draw) {
    return platform::format(assets::sounds::kVoiceLine, member, (draw & 1u) == 0 ? "a" : "b");
}

Sprite* spriteOfFrame(const char* frame) { return Sprite::createWithSpriteFrameName(frame); }

/// Steps a member's movement or a power-up's life from the frame's action step, where such
/// timers have always been stepped, so that a walk's end or a power-up's going comes in the
/// same order among the other timers.
class StepData : public Action {
public:
    static StepData* create(std::function<void(double)> step, std::function<bool()> done) {
        auto* action = new StepData(std::move(step), std::move(done));
        action->autorelease();
        return action;
    }
    // There is no duration: the end is whatever the predicate says about the data, so the action
    // lasts exactly as long as the motion or power-up it serves.
    bool isDone() const override { return done_(); }
    void step(double dt) override { step_(dt); }
    // A clone shares no progress of its own; it calls the same functions on the same data, so
    // running it beside the original would advance that data twice a frame.
    Action* clone() const override { return create(step_, done_); }

private:
    StepData(std::function<void(double)> step, std::function<bool()> done)
        : step_(std::move(step)), done_(std::move(done)) {}
    std::function<void(double)> step_;
    std::function<bool()> done_;
};

Label* clockLabel(const ClockLabel& look) {
    Label* label = Label::create(look.text, kClockFont, kClockFontSize, kClockBox, look.alignment);
    label->setPosition(look.at);
    return label;
}

}  // namespace

// The side is fixed before entry because building the members, choosing poses and finding the
// player's figures all derive from it.
MatchScene::MatchScene(bool playerRuns) { state_.playerRuns = playerRuns; }

MatchScene::~MatchScene() = default;

void MatchScene::callOn(Node* node, std::function<void(Node*)> fn) {
    node->runAction(CallFuncN::create(std::move(fn)));
}

Animate* MatchScene::teamAnimation(int team, int member, const char* pose, int first, int last,
                                   double delayPerFrame) {
    return animateFrames([&](int f) { return court::teamFrameName(team, member, pose, f); }, first, last,
                         delayPerFrame);
}

// --- The members' movement -------------------------------------------------------------------

void MatchScene::startMotion(Side side, int k, motion::Motion next) {
    motion::Member& member = state_.members(side)[k];
    member.start(std::move(next));
    Sprite* body = bodyOf(side, k);
    // Drops the step action of an earlier motion along with anything else running on the body, so
    // only one action moves it.
    body->stopAllActions();
    // The serial is read after `start` and kept by value, tying the action to this one motion.
    // Once the member carries another serial, the step does nothing and the action reports itself
    // done.
    const unsigned mine = member.serial;
    auto step = [this, side, k, mine](double dt) {
        motion::Member& m = state_.members(side)[k];
        if (m.serial != mine) return;
        // A cue may lead the half to start another motion or place the member elsewhere during
        // this call. The body's position is set afterwards from `m.place`, so it shows where the
        // data ended up.
        m.step(dt, [this, side, k](int cue) { onCue(side, k, cue); });
        bodyOf(side, k)->setPosition(m.place);
    };
    auto done = [this, side, k, mine] {
        const motion::Member& m = state_.members(side)[k];
        return m.serial != mine || m.motion.done();
    };
    body->runAction(StepData::create(std::move(step), std::move(done)));
}

// Ageing happens in the data: when `age` reports the life over, `removePowerUp` takes away both
// the entry and the picture. The action itself ends when the id is no longer found, whichever way
// the power-up left the court.
void MatchScene::stepLife(Node* powerUp, int id) {
    auto step = [this, id](double dt) {
        if (state_.courtPowerUps.age(id, dt)) removePowerUp(id);
    };
    auto done = [this, id] { return state_.courtPowerUps.find(id) == nullptr; };
    powerUp->runAction(StepData::create(std::move(step), std::move(done)));
}

void MatchScene::placeMember(Side side, int k, Vec2 at) {
    // Data, actions and sprite change together: without stopping the body's actions, a step still
    // running could write the position again.
    state_.members(side)[k].placeAt(at);
    Sprite* body = bodyOf(side, k);
    body->stopAllActions();
    body->setPosition(at);
}

// --- Entry ----------------------------------------------------------------------------------

void MatchScene::onEnter() {
    setBackKeyEnabled(true);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // The teams are read first because the court picture, the figures' frames and the arrow
    // heights are chosen by them.
    KeyValueStore& store = Director::get().store();
    state_.playerTeam = store.getInt(keys::kPlayerSelect);
    state_.computerTeam = store.getInt(keys::kComputerSelect);
    resetRunState();
    resetHalfState(store);
    pausables.clear();
    powerUpSprites.clear();
    // Comes after both resets, so the stored clock and scores are the values that remain, and
    // before the clock panel is built and shows them.
    readStoredState();

    buildCourt();
    // Both halves make the taggers first.
    buildMembers(Side::Taggers, taggerSprites, taggersTeam(), court::pose::kStand, !playerRuns());
    buildMembers(Side::Runners, runnerSprites, runnersTeam(), court::pose::kStandOutbound, playerRuns());
    // Needs the figures and arrows of the player's side, so it follows both `buildMembers` calls.
    raiseArrows();
    startStanding();
    buildClockPanel();
    showScores();
    prefetchWhatFollows();
    if (store.getBool(keys::kCTap))
        continueHalf();
    else
        waitForFirstTap();

    // The base class is entered last, with the children and the run's fields already in place.
    Layer::onEnter();
}

void MatchScene::resetRunState() {
    state_.resetRun();
    awaitingTap = false;
    // `addPowerUp` returns at once while this is set, so a value left over from an earlier run
    // would keep power-ups off the court.
    scoreRequested_ = false;
    scoreTaken_ = false;
    pauseRequested_ = false;
}

void MatchScene::readStoredState() {
    KeyValueStore& store = Director::get().store();
    state_.clock = MatchClock::fromStored(store.getInt(keys::kMin), store.getInt(keys::kSec));
    state_.score.player = store.getInt(keys::kPlayerScore);
    state_.score.computer = store.getInt(keys::kComputerScore);
    state_.score.matchCoins = store.getInt(keys::kGameTovikcoins);
    // The one score not taken from the store: it starts at 0 on every entry.
    state_.score.half = 0;
}

void MatchScene::buildCourt() {
    // `courtPicture` is asked only for a number that `isTeam` accepts.
    background = Sprite::create(teams::isTeam(state_.computerTeam) ? teams::courtPicture(state_.computerTeam) : "");
    background->setPosition(160, 240);
    addChild(background, court::depth::kCourt);
}

Sprite* MatchScene::makeBody(Vec2 at, bool shown) {
    Sprite* body = spriteOfFrame(kBodyFrame);
    body->setPosition(at);
    body->setOpacity(shown ? 255 : 0);
    // The depth comes from the starting height on the court. The step in `startMotion` sets the
    // position only, so it does not update this depth.
    addChild(body, court::depthAt(at.y));
    pausables.emplace_back(body);
    return body;
}

Sprite* MatchScene::makeFigure(Sprite* body, int team, int member, const char* pose, bool playersTeam) {
    Sprite* figure = spriteOfFrame(court::teamFrameName(team, member, pose, 1).c_str());
    const Size b = body->contentSize();
    // Puts the figure's lower edge on the middle of the body. With a body 20 high and a figure 60
    // high, the figure's centre is at 30 + 10 = 40, so it reaches from 10 to 70.
    figure->setPosition(b.width / 2, figure->contentSize().height / 2 + b.height / 2);
    // The tag carries the side and the member number; `rest` reads both back from it to choose
    // team, frames and pose, so a figure with another tag would stand wrongly.
    body->addChild(figure, court::depth::kOnBody, court::figureTag(playersTeam, member));
    pausables.emplace_back(figure);
    Sprite* number = spriteOfFrame(court::numberFrameName(team, member).c_str());
    number->setPosition(court::kNumberOnFigure);
    figure->addChild(number, 0);
    return figure;
}

void MatchScene::buildMembers(Side side, PerMember<Sprite*>& figures, int team, const char* pose, bool playersSide) {
    PerMember<Sprite*>& bodies = side == Side::Runners ? runners : taggers;
    for (int k = 1; k <= court::kMembers; ++k) {
        Sprite* body = makeBody(placeOf(side, k), playersSide);
        bodies[k] = body;
        // Button, ring, figure, arrow and glow all join the body at the same depth, so the order
        // of these calls decides what is drawn under the figure and what over it.
        if (playersSide) addButtonAndRing(k, body);
        figures[k] = makeFigure(body, team, k, pose, playersSide);
        if (playersSide) addArrowAndGlow(k, body, figures[k]);
    }
}

// Under the figure of a member of the player's side: its roster button and its ring.
void MatchScene::addButtonAndRing(int k, Sprite* body) {
    const Size b = body->contentSize();
    // Both states use the same tile picture and the menu is kept at opacity 0, so the button is a
    // touch area over the member with no look of its own.
    MenuItemSprite* item = MenuItemSprite::create(spriteOfFrame(kTileFrame), spriteOfFrame(kTileFrame),
                                                  [this, k](MenuItemSprite*) { selectMember(k); });
    item->setScaleY(kRosterButtonStretch);
    Menu* button = Menu::create({item});
    button->setPosition(b.width / 2, b.height / 2 + kRosterButtonRise);
    button->setOpacity(0);
    button->setEnabled(false);  // the buttons take touches only while the run is under way
    body->addChild(button, court::depth::kOnBody);
    roster.buttons[k] = button;

    Sprite* ring = spriteOfFrame(kRingFrame);
    ring->setPosition(b.width / 2, b.height / 2);
    ring->setOpacity(0);
    body->addChild(ring, court::depth::kOnBody);
    pausables.emplace_back(ring);
    roster.ring[k] = ring;
}

// Over the figure: the arrow (its height per team follows in `raiseArrows`) and the glow.
void MatchScene::addArrowAndGlow(int k, Sprite* body, Sprite* figure) {
    const Size b = body->contentSize();
    Sprite* arrow = Sprite::create(kArrowPicture);
    arrow->setPosition(b.width / 2, court::kDefaultArrowHeight.above(figure->contentSize().height));
    arrow->setOpacity(0);
    body->addChild(arrow, court::depth::kOnBody);
    pausables.emplace_back(arrow);
    roster.arrow[k] = arrow;

    Sprite* glow = spriteOfFrame(kGlowFrame);
    glow->setPosition(b.width / 2, b.height / 2 + kGlowRise);
    glow->setOpacity(k == 1 && firstGlowShownAtEntry() ? 255 : 0);
    body->addChild(glow, court::depth::kOnBody);
    // Left out of `pausables`, unlike the ring and the arrow: `startStanding` gives the glow no
    // action to pause.
    roster.glow[k] = glow;
}

void MatchScene::raiseArrows() {
    for (int k = 1; k <= court::kMembers; ++k) {
        const double figureHeight = playerFigures()[k]->contentSize().height;
        Sprite* arrow = roster.arrow[k];
        // Only the height is replaced; the arrow keeps the x it was given at the body's middle.
        arrow->setPosition(arrow->position().x, court::arrowHeight(state_.playerTeam, k).above(figureHeight));
    }
}

void MatchScene::startStanding() {
    for (int k = 1; k <= court::kMembers; ++k) {
        // Queued as a call action, so the standing animation begins at the figure's action step
        // and not in the middle of entry.
        callOn(taggerSprites[k], [this](Node* figure) { rest(figure); });
        callOn(runnerSprites[k], [this](Node* figure) { rest(figure); });
    }
    for (int k = 1; k <= court::kMembers; ++k) {
        callOn(roster.ring[k], [this](Node* ring) { indicatorFX(ring); });
        callOn(roster.arrow[k], [this](Node* arrow) { indicatorFX2(arrow); });
    }
}

void MatchScene::buildClockPanel() {
    clockPanel.panel = spriteOfFrame(kClockPanelFrame);
    clockPanel.panel->setPosition(kClockPanelAt);
    addChild(clockPanel.panel, court::depth::kPanel);
    clockPanel.minutesLabel = clockLabel(kMinutesLabel);
    clockPanel.secondsLabel = clockLabel(kSecondsLabel);
    clockPanel.playerScoreLabel = clockLabel(kPlayerScoreLabel);
    clockPanel.computerScoreLabel = clockLabel(kComputerScoreLabel);
    // As children of the panel the labels are placed relative to its corner and move with it.
    for (Label* label : {clockPanel.minutesLabel, clockPanel.secondsLabel, clockPanel.playerScoreLabel, clockPanel.computerScoreLabel})
        clockPanel.panel->addChild(label, 0);
}

void MatchScene::showScores() {
    clockPanel.playerScoreLabel->setString(scoreboard::scoreText(state_.score.player));
    clockPanel.computerScoreLabel->setString(scoreboard::scoreText(state_.score.computer));
}

void MatchScene::continueHalf() {
    clockPanel.minutesLabel->setString(state_.clock.minutesText());
    clockPanel.secondsLabel->setString(state_.clock.secondsText());
    // The start waits for the scene's next action step, while `started` is set right away, so
    // `selectMember` already sees a started run in between. Stopping the scene's own actions
    // before that step would drop the start.
    callOn(this, [this](Node* sender) { startFunc(sender); });
    state_.started = true;
}

void MatchScene::waitForFirstTap() {
    // Panel and labels are hidden one by one, so showing the clock again means restoring the
    // opacity of all five. The labels keep their initial texts here; only a continued half writes
    // the stored clock into them.
    clockPanel.panel->setOpacity(0);
    for (Label* label : {clockPanel.minutesLabel, clockPanel.secondsLabel, clockPanel.playerScoreLabel, clockPanel.computerScoreLabel}) label->setOpacity(0);

    panels.instruction = spriteOfFrame(instructionPanelFrame());
    panels.instruction->setPosition(kInstructionPanelAt);
    addChild(panels.instruction, court::depth::kPanel);
    addToStartPanel(panels.instruction);

    panels.goButton = spriteOfFrame(kGoFrame);
    panels.goButton->setPosition(kGoButtonAt);
    addChild(panels.goButton, court::depth::kGoButton);
    Sprite* glow = spriteOfFrame(kGoGlowFrame);
    const Size g = panels.goButton->contentSize();
    glow->setPosition(g.width / 2, g.height / 2);
    // Begins at the size where each cycle ends, so the loop has no jump: 0.2 s up to 0.9, 0.2 s
    // back to 0.6.
    glow->setScale(kGoGlowSmall);
    panels.goButton->addChild(glow, court::depth::kGoButtonGlow);
    glow->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(kGoGlowPulse, kGoGlowLarge), ScaleTo::create(kGoGlowPulse, kGoGlowSmall)})));
}

// --- The run --------------------------------------------------------------------------------

void MatchScene::setTiles() {
    if (!tiles.empty()) return;
    const auto spots = tileSpots();
    for (const court::TileSpot& spot : spots) {
        Sprite* tile = spriteOfFrame(kTileFrame);
        tile->setPosition(spot.position);
        addChild(tile, court::depth::kTile);
        tiles.push_back(tile);
    }
    tapMarker = spriteOfFrame(platform::format(assets::kTapFrame, 1).c_str());
    // `tiles.front()` requires `tileSpots` to give at least one spot.
    tapMarker->setPosition(tiles.front()->position());
    tapMarker->setOpacity(0);
    addChild(tapMarker, court::depth::kPanel, tapMarkerTag());

    // One index means the same tile in `tileSpots`, `tiles` and `tileRects`, and `addPowerUp`
    // looks up its drawn tile number in `tiles` too. Clearing first keeps the rectangles in step
    // when the tiles are built again after a re-entry.
    state_.hitRects.tileRects.clear();
    for (std::size_t i = 0; i < tiles.size(); ++i)
        state_.hitRects.tileRects.push_back(court::tapRectAt(tiles[i]->position(), spots[i]));
}

void MatchScene::setRosterEnabled(bool enabled) {
    // Slots still null, as they are before the members are built, are passed over.
    for (Menu* button : roster.buttons)
        if (button) button->setEnabled(enabled);
}

void MatchScene::addStroke(Label* label, double fontSize, Size box, TextAlignment alignment) {
    // The pop-up titles share the outline of the versus and result texts.
    addOutline(label, fontSize, box, alignment, stroke::kCyan);
}

// --- The roster -----------------------------------------------------------------------------

void MatchScene::selectMember(int k) {
    if (k == currentMember() || !state_.started) return;
    // Drawn only after the selection is accepted, so a refused one does not advance the random
    // source, which the power-ups' timing also draws from.
    const uint32_t draw = Director::get().random().next();
    Director::get().audio().playEffect(voiceLine(k, draw));
    for (int j = 1; j <= court::kMembers; ++j) {
        const uint8_t opacity = j == k ? 255 : 0;
        // Only opacity changes; the ring and arrow animations run on for every member, hidden or
        // not, and need no restart here.
        for (Sprite* marker : {roster.glow[j], roster.ring[j], roster.arrow[j]})
            if (marker) marker->setOpacity(opacity);
    }
    setCurrentMember(k);
}

void MatchScene::rest(Node* figure) {
    const int tag = figure->tag();
    const bool playersTeam = court::isPlayersFigure(tag);
    const int team = playersTeam ? state_.playerTeam : state_.computerTeam;
    // True for runners of either side: a player's figure when the player runs (true == true), and
    // a computer's figure when the player tags (false == false).
    const bool runs = playersTeam == playerRuns();  // the figure's side are the runners
    const char* pose = runs ? court::pose::kStandOutbound : court::pose::kStand;

    // Clears a walking or earlier standing animation so that two do not fight over the figure's
    // frame. It comes before the null check, so a figure without standing frames is left still on
    // the picture it has.
    figure->stopAllActions();
    Animate* stand = teamAnimation(team, court::memberOfFigure(tag), pose, 1, court::kStandFrames,
                                   court::kRestFrameSeconds);
    if (!stand) return;
    // Playing the frames forwards and then backwards lets the loop close without a jump; three
    // frames, for instance, would show as 1 2 3 3 2 1.
    auto* back = static_cast<FiniteTimeAction*>(stand->reverse());
    figure->runAction(RepeatForever::create(Sequence::create({stand, back})));
}

void MatchScene::indicatorFX(Node* ring) {
    // Absolute scales, so the pulse swings between 0.5 and 1.25 whatever size the ring starts at;
    // a full cycle takes 0.6 s.
    ring->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(kRingPulse, kRingSmall), ScaleTo::create(kRingPulse, kRingLarge)})));
}

void MatchScene::indicatorFX2(Node* arrow) {
    // Relative moves that cancel out, 15 up and 15 down, so the arrow bobs from the height
    // `raiseArrows` gave it and does not drift.
    arrow->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(kArrowBobTime, {0, kArrowBob}), MoveBy::create(kArrowBobTime, {0, -kArrowBob})})));
}

// --- Exit -----------------------------------------------------------------------------------

void MatchScene::onExit() {
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    unscheduleAllCallbacks();
    stopAllActions();
    removeAllChildren(true);
    // The list holds its own references, so figures, rings and arrows can outlive the removal of
    // the children while still hanging on their bodies. Each is detached before the references are
    // dropped.
    for (auto& node : pausables) node->removeFromParent(true);
    pausables.clear();
    for (auto& [id, powerUp] : powerUpSprites) powerUp->removeFromParent(true);
    powerUpSprites.clear();
    // These are plain pointers to sprites that went with the children. An empty list is also what
    // lets `setTiles` build the tiles again at the next entry, since it returns early when any are
    // there.
    tiles.clear();
    Layer::onExit();
}

}  // namespace lantag
