#pragma once
// What the runner half and the tagger half of a match share.
//
// The rules' state of a run (clock, scores, power-up in effect, stages, strips) is plain data,
// a `MatchState` (match/MatchState.h) with the rules as its functions; the scene holds it
// (`match()`), draws it and routes touches and timers to it.
//
// A half is played as runs; each run is a fresh instance of `RunnerScene` (the player's team
// runs) or `TaggerScene` (the player's team tags), built from the stored game state when it
// becomes active and torn down when it stops being active. Nothing passes from one run to
// the next but the stored state.
//
// When the scene becomes active it builds the court, both teams in their starting places,
// the selection markers and roster buttons on the player's side and the clock panel; then
// either the instruction panel and the start prompt wait for the first tap, or, for a
// continuation ("LantagCTap"), the clock shows the time left and `startFunc` runs at once.
// Until the run starts the scene is idle: nothing is scheduled, the figures stand, the
// markers pulse and bob unseen, and the roster buttons take no touches.
//
// The run itself is shared too: `startFunc` (markers, pop-up, the update, the clock, the reach
// cycle, the first power-up), the touches (a swipe pauses, a tap starts the run, leads on from
// the end-of-run panel and sends the current member to the tile under it), the pause pop-up,
// the end of the run (`requestScore` -> `getScore` -> the count -> `reset` and the routing),
// and the power-ups (the spawn cycle and every pick-up effect, `collectPowerUps`). A run ends
// once: `requestScore` asks for `getScore` a single time, and stopping the scene's own actions
// through `stopOwnActions` keeps that request.
//
// The two halves differ only in which side is the player's and in a few values and steps,
// which the base asks of the derived class (`playerRuns`, `instructionPanelFrame`,
// `tileSpots`, `openingMoves`, `startMove`, `drawPowerUpKind`, ...); each half writes its own
// frame update, which calls `collectPowerUps` first and `requestScore` when the run ends.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "match/Court.h"
#include "match/MatchState.h"
#include "match/PopupLook.h"
#include "platform/core/Geometry.h"
#include "platform/core/Layer.h"
#include "platform/core/Ref.h"
#include "platform/resources/TextImage.h"
#include "shell/StoredState.h"

namespace platform {
class Action;
class Animate;
class FiniteTimeAction;
class KeyValueStore;
class Scene;
class Label;
class LayerColor;
class Menu;
class Sprite;
}  // namespace platform

namespace lantag {

class MatchScene : public platform::Layer {
public:
    using Node = platform::Node;
    using Sprite = platform::Sprite;
    using Label = platform::Label;
    using Vec2 = platform::Vec2;

    // --- The roster -----------------------------------------------------------------------
    /// The roster buttons: make member K of the player's side current, mark it and play its
    /// voice line. Nothing before the run starts or when K is already current.
    void player1() { selectMember(1); }
    void player2() { selectMember(2); }
    void player3() { selectMember(3); }
    void player4() { selectMember(4); }
    void player5() { selectMember(5); }
    /// Starts a figure's standing animation: the team, player and pose come from its tag.
    void rest(Node* figure);
    /// Seconds for a computer-driven walk between two points (147.69 units a second).
    static float getSpeed(Vec2 from, Vec2 to) { return court::walkTime(from, to); }

    // --- The members' movement ---------------------------------------------------------------
    /// Member `k` of `side` moves as `next` from the next frame on: its body's own actions
    /// stop, and each frame's action step moves the member in the data and its body with it.
    void startMotion(Side side, int k, motion::Motion next);
    /// Member `k` of `side` stands still at `at`, in the data and on the screen.
    void placeMember(Side side, int k, Vec2 at);
    /// Where member `k` of `side` stands.
    Vec2 placeOf(Side side, int k) const { return state_.members(side)[k].place; }
    Sprite* bodyOf(Side side, int k) { return side == Side::Runners ? runners[k] : taggers[k]; }

    // --- The markers ----------------------------------------------------------------------
    /// The selection ring's endless pulse.
    void indicatorFX(Node* ring);
    /// The selection arrow's endless bob.
    void indicatorFX2(Node* arrow);

    // --- The run --------------------------------------------------------------------------
    /// Starts the run: at the first tap, or at once when the scene continues a half.
    void startFunc(Node* sender);
    /// The clock's tick, every second from the start of the run.
    void timer(double dt);
    /// Starts the clock again (the end of the clock power-up).
    void schedTimer(Node* sender);
    /// Plays the tap marker's animation once.
    void tapperFunc(Node* sender);
    /// Makes the tiles behind the court, the tap marker on tile 0 and the tiles' tap
    /// rectangles (computed from where the tiles stand). The tiles are made once: a tap that
    /// comes before the run has made them makes them at once.
    void setTiles();
    /// Switches the touch input of the five roster buttons.
    void setRosterEnabled(bool enabled);
    /// Gives `label` the match's one-point cyan outline (four copies of its text behind it),
    /// replacing an earlier one. Pass the size, box and alignment the label was made with;
    /// call again after changing its text.
    void addStroke(Label* label, double fontSize, platform::Size box, platform::TextAlignment alignment);

    // --- The pause pop-up -------------------------------------------------------------------
    using Node::pause;
    using Node::resume;
    /// Freezes the run under the pause pop-up; nothing once the run has ended.
    void pause(Node* sender);
    /// The pop-up's "resume" button: the run goes on where it stood.
    void resume(Node* sender);
    /// The pop-up's "main menu" button: the screen fades out, then `mainMenu`.
    void exit(Node* sender);
    /// Leaves for the main menu through the loading scene; the match's coins are lost.
    void mainMenu(Node* sender);
    /// The pop-up's "restart" button: the match starts over at the versus intro.
    void restart(Node* sender);

    // --- The end of a run ---------------------------------------------------------------------
    /// Asks for the end of the run (`getScore` at the next action step). A run ends once:
    /// a second request, in the same frame or later, only leaves its message.
    void requestScore();
    /// Ends the run: stops play, scores the runners, shows the panel and starts the count.
    void getScore();
    /// The panel has arrived: the count of the run's points starts.
    void runScore(Node* sender);
    /// One point of the count, every 0.05 s.
    void updateScore(double dt);
    /// After the count, the tap leads on: the next run, the other half or the results.
    void reset(Node* sender);
    /// The centre tagger's reach cycle, every 0.09 s.
    void updateRect(double dt);

    // --- Power-ups ----------------------------------------------------------------------------
    /// One step of the spawn cycle: a power-up on a tile, and the next step armed.
    void addPowerUp(Node* sender);
    /// Removes a power-up, banner, star or label; a banner's end ends its power-up's effect.
    void removeSprite(Node* node);
    /// The end of the speed power-up.
    void speedDown(Node* sender);
    /// Bonus points into the player's score, one every 0.02 s.
    void updatePowerScore(double dt);
    /// The pick-up step of the frame update: every power-up on the court that one of
    /// `strips` reaches is collected, takes effect and is removed.
    void collectPowerUps(const PerMember<platform::Rect>& strips);
    /// Lays a power-up of `kind` on `tile` at `at`, in the data and on the screen, for its
    /// life; none when its picture is missing. Its picture.
    Sprite* layPowerUp(int kind, int tile, Vec2 at);
    /// Takes power-up `id` off the court, its picture with it.
    void removePowerUp(int id);

    // --- The engine's callbacks -----------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    /// A touch is always claimed; where it began is kept.
    bool onTouchBegan(const platform::Touch& touch) override;
    /// A swipe (over 70 points) pauses a started run; a tap starts the run, leads on from
    /// the end-of-run panel and picks the first tile under it.
    void onTouchEnded(const platform::Touch& touch) override;
    /// The back key pauses a run under way.
    void onBackKey() override;

    // --- The rules' state ----------------------------------------------------------------
    /// The run as the rules see it: clock, scores, power-up in effect, stages, strips. The
    /// scene draws it and routes input to it.
    MatchState& match() { return state_; }
    const MatchState& match() const { return state_; }

    // --- What the scene draws and routes input through (the scene graph owns the nodes) --
    // The bodies stand where the data's members stand (`match().runners`, `.taggers`).
    PerMember<Sprite*> runners{};        // runner bodies
    PerMember<Sprite*> runnerSprites{};  // runner figures (children of the bodies)
    PerMember<Sprite*> taggers{};        // tagger bodies; 5 is the centre tagger
    PerMember<Sprite*> taggerSprites{};  // tagger figures
    std::vector<Sprite*> tiles;          // the tap targets, made by `setTiles`
    Sprite* tapMarker = nullptr;
    Sprite* background = nullptr;        // the court picture
    bool awaitingTap = false;            // the end-of-run panel waits for a tap
    bool paused = false;                 // the pause pop-up is shown
    /// Nodes whose actions the pause stops and resumes: every body, figure, ring and arrow.
    std::vector<platform::RefPtr<Node>> pausables;
    /// The pictures of the power-ups lying on the court, by their ids in
    /// `match().courtPowerUps`.
    std::map<int, platform::RefPtr<Sprite>> powerUpSprites;

    /// The clock panel at the top: the half's clock and both match scores.
    struct ClockPanel {
        Sprite* panel = nullptr;
        Label* minutesLabel = nullptr;
        Label* secondsLabel = nullptr;
        Label* playerScoreLabel = nullptr;
        Label* computerScoreLabel = nullptr;
    };
    ClockPanel clockPanel;

    /// The panels over the court: the pop-up, the prompts and the covers.
    struct Panels {
        Sprite* popup = nullptr;         // pause and end-of-run panel
        Label* title = nullptr;          // the pop-up's title
        Label* halfLabel = nullptr;      // the end-of-run panel's run points
        Label* totalLabel = nullptr;     // and the runners' total
        platform::Menu* pauseMenu = nullptr;
        platform::LayerColor* pauseShade = nullptr;
        Sprite* exitCover = nullptr;     // cover faded in when leaving for the menu
        Sprite* goButton = nullptr;      // the start prompt
        Sprite* instruction = nullptr;   // the instruction panel
    };
    Panels panels;

    /// The player's side's roster buttons and the markers of the member played.
    struct Roster {
        PerMember<platform::Menu*> buttons{};  // over the player's side
        PerMember<Sprite*> glow{};       // "gi.png" under the selected member
        PerMember<Sprite*> ring{};       // "di.png", pulsing
        PerMember<Sprite*> arrow{};      // "indiarrow.png", bobbing over the figure
    };
    Roster roster;

    /// The members of the player's side and of the computer's side.
    bool playerRuns() const { return state_.playerRuns; }
    PerMember<Sprite*>& playerBodies() { return playerRuns() ? runners : taggers; }
    PerMember<Sprite*>& playerFigures() { return playerRuns() ? runnerSprites : taggerSprites; }
    int runnersTeam() const { return state_.runnersTeam(); }
    int taggersTeam() const { return state_.taggersTeam(); }
    /// The member of the player's side that taps move (`currentRunner` / `currentTagger`).
    virtual int currentMember() const = 0;

protected:
    /// `playerRuns`: the player's side are the runners (`RunnerScene`) or the taggers.
    explicit MatchScene(bool playerRuns);
    ~MatchScene() override;

    MatchState state_;

    // --- What the two halves give the shared behaviour --------------------------------------
    virtual void setCurrentMember(int member) = 0;
    /// The instruction panel's frame.
    virtual const char* instructionPanelFrame() const = 0;
    /// The tiles of this half, in index order.
    virtual std::span<const court::TileSpot> tileSpots() const = 0;
    /// The tap marker's tag (none unless the half gives one).
    virtual int tapMarkerTag() const { return Node::kNoTag; }
    /// Whether the first member's glow is left shown while the scene waits.
    virtual bool firstGlowShownAtEntry() const { return false; }
    /// Sets the half's own fields at entry: their initial values and their stored keys.
    virtual void resetHalfState(platform::KeyValueStore& store) = 0;

    /// The half's own notes on the start panel, which is shown until the first tap.
    virtual void addToStartPanel(Sprite* /*panel*/) {}
    /// The start of the run: the half's opening moves of the taggers.
    virtual void openingMoves() {}
    /// The start of the run: the half's own fields once the centre tagger runs.
    virtual void startHalfState() {}
    /// Whether the first member's arrow gets a second bob when the run starts.
    virtual bool arrowBobsAtStart() const { return false; }
    /// The start of the run, once the pop-up is built: the computer's own play.
    virtual void startComputerPlay() {}
    /// Walks the current member of the player's side to `tile`, when the half's rules allow.
    virtual void startMove(Node* /*tile*/) {}
    /// The clock ran out (before `getScore` is asked for).
    virtual void onTimeUp() {}
    /// The movement of member `k` of `side` reached its cue `cue` (a walk's end and the like).
    virtual void onCue(Side /*side*/, int /*k*/, int /*cue*/) {}
    /// Whether the end of the run and a spawn step stop the scene's own pending actions.
    virtual bool stopsOwnActions() const { return false; }
    /// The kind (1..7) and the tile of the next power-up, drawn from the random source.
    virtual int drawPowerUpKind() = 0;
    virtual int drawPowerUpTile() = 0;
    /// The next run of this half, and the other half.
    virtual platform::Scene* nextRunScene() const = 0;
    virtual platform::Scene* otherHalfScene() const = 0;

    /// The runners' match score and its label on the clock panel.
    int& runnersScore() { return state_.runnersScore(); }
    Label* runnersScoreLabel() { return playerRuns() ? clockPanel.playerScoreLabel : clockPanel.computerScoreLabel; }
    /// The end-of-run lines of the runners' side.
    const popup::ScoreLines& runnersScoreLines() const {
        return playerRuns() ? popup::kPlayerScoreLines : popup::kComputerScoreLines;
    }
    /// The player's role in the first half when this half is the first one.
    const char* firstHalfRole() const { return playerRuns() ? roles::kRunner : roles::kTagger; }
    /// Stops the scene's own pending actions; an end of the run or a pause already asked for
    /// stays asked.
    void stopOwnActions();
    /// Frames `first`..`last` of "team%d-%d%s%d.png", `delayPerFrame` seconds each, as one
    /// animation action (missing frames left out; null when none is there).
    static platform::Animate* teamAnimation(int team, int member, const char* pose, int first, int last,
                                            double delayPerFrame);

    /// Runs `fn` as a one-shot call action on `node` (at the next action step).
    static void callOn(Node* node, std::function<void(Node*)> fn);

private:
    void selectMember(int member);
    /// Asks for the pause (at the next action step).
    void requestPause();
    void readStoredState();
    void resetRunState();
    void buildCourt();
    void buildMembers(Side side, PerMember<Sprite*>& figures, int team, const char* pose, bool playersSide);
    void addButtonAndRing(int member, Sprite* body);
    void addArrowAndGlow(int member, Sprite* body, Sprite* figure);
    void raiseArrows();
    void startStanding();
    void buildClockPanel();
    void showScores();
    void continueHalf();
    void waitForFirstTap();
    void revealClockPanel();
    void startCenterTaggerLoop();
    void showFirstMarkers();
    void buildPopup();
    void slideInPopup(platform::FiniteTimeAction* then);
    void armNextPowerUp();
    void stepLife(Node* powerUp, int id);
    void collectOne(const powerups::OnCourt& powerUp);
    void showBanner(const char* icon, double iconY, double iconScale, std::function<void()> atEnd);
    void showPickUpLabel(Vec2 at, const std::string& text);
    void rearmSpawn();
    void finishCount();
    void routeAfterHalf();
    /// In the second half, reads ahead the pictures of the scene the match leads to.
    void prefetchWhatFollows();

    bool scoreRequested_ = false;  // getScore asked for in this run
    bool scoreTaken_ = false;      // getScore has run
    bool pauseRequested_ = false;  // a pause asked for that has not run yet
    platform::Vec2 touchStart_, touchEnd_;  // where the touch being read began and ended

    Sprite* makeBody(Vec2 at, bool shown);
    Sprite* makeFigure(Sprite* body, int team, int member, const char* pose, bool playersTeam);

};

}  // namespace lantag
