#pragma once
// What the runner half and the tagger half of a match share.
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
// The two halves differ only in which side is the player's and in a few values, which the
// base asks of the derived class (`playerRuns`, `instructionPanelFrame`, `tileSpots`, ...).

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "match/Court.h"
#include "platform/core/Geometry.h"
#include "platform/core/Layer.h"
#include "platform/core/Ref.h"
#include "platform/resources/TextImage.h"

namespace platform {
class KeyValueStore;
class Label;
class LayerColor;
class Menu;
class Sprite;
}  // namespace platform

namespace lantag {

/// The player's role in the first half of a match, as stored under "LantagPlayerRole".
namespace roles {
inline constexpr const char* kRunner = "Runner";
inline constexpr const char* kTagger = "Tagger";
}  // namespace roles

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

    // --- The markers ----------------------------------------------------------------------
    /// The selection ring's endless pulse.
    void indicatorFX(Node* ring);
    /// The selection arrow's endless bob.
    void indicatorFX2(Node* arrow);

    // --- The run --------------------------------------------------------------------------
    /// Starts the run: at the first tap, or at once when the scene continues a half.
    virtual void startFunc(Node* sender);
    /// Makes the tiles behind the court, the tap marker on tile 0 and the tiles' tap
    /// rectangles (computed from where the tiles stand).
    void setTiles();
    /// Switches the touch input of the five roster buttons.
    void setRosterEnabled(bool enabled);
    /// Gives `label` the match's one-point cyan outline (four copies of its text behind it),
    /// replacing an earlier one. Pass the size, box and alignment the label was made with;
    /// call again after changing its text.
    void addStroke(Label* label, double fontSize, platform::Size box, platform::TextAlignment alignment);

    // --- The engine's callbacks -----------------------------------------------------------
    void onEnter() override;
    void onExit() override;

    // --- State of the run (shared by both halves' rules; the scene graph owns the nodes) --
    Sprite* background = nullptr;        // the court picture
    Sprite* exitCover = nullptr;         // cover faded in when leaving for the menu
    platform::LayerColor* pauseShade = nullptr;
    Sprite* popup = nullptr;             // pause and end-of-run panel
    Sprite* clockPanel = nullptr;        // holds the clock and score labels

    PerMember<Sprite*> runners{};        // runner bodies
    PerMember<Sprite*> runnerSprites{};  // runner figures (children of the bodies)
    PerMember<Sprite*> taggers{};        // tagger bodies; 5 is the centre tagger
    PerMember<Sprite*> taggerSprites{};  // tagger figures
    PerMember<platform::Menu*> rosterButtons{};  // over the player's side
    PerMember<Sprite*> selectGlow{};     // "gi.png" under the selected member
    PerMember<Sprite*> selectRing{};     // "di.png", pulsing
    PerMember<Sprite*> selectArrow{};    // "indiarrow.png", bobbing over the figure
    std::vector<Sprite*> tiles;          // the tap targets, made by `setTiles`

    int playerTeam = 0;
    int computerTeam = 0;
    Label* minutesLabel = nullptr;
    Label* secondsLabel = nullptr;
    int minutes = 0;
    int seconds = 0;
    Label* playerScoreLabel = nullptr;
    Label* computerScoreLabel = nullptr;
    Label* halfScoreLabel = nullptr;
    Label* totalScoreLabel = nullptr;
    int playerScore = 0;
    int computerScore = 0;
    int halfScore = 0;                   // the runners' points in this run
    int matchCoins = 0;                  // coins earned in this match
    Sprite* goButton = nullptr;          // the start prompt
    std::string halfMessage;             // "Home Run!", "Tagged!" or "Time is Up!"
    Label* popupTitle = nullptr;
    platform::Menu* pauseMenu = nullptr;

    /// Nodes whose actions the pause stops and resumes: every body, figure, ring and arrow.
    std::vector<platform::RefPtr<Node>> pausables;
    /// Power-ups lying on the court.
    std::vector<platform::RefPtr<Sprite>> courtPowerUps;

    bool powerActive = false;            // a timed power-up is in effect
    float speedDivisor = court::kNormalSpeedDivisor;  // the player's members walk 480 / this
    bool halfOver = false;               // the run has ended
    bool started = false;                // the run has been started
    bool awaitingTap = false;            // the end-of-run panel waits for a tap
    bool paused = false;                 // the pause pop-up is shown
    PerMember<int> progress{};           // 1 outbound, 2 returning, 3 back past line 1
    PerMember<int> runnerPoints{};       // points each runner had reached when the run ended
    int centerReach = 0;                 // the centre tagger's extra reach
    int reachTick = 0;
    Vec2 touchStart, touchEnd;
    Sprite* instructionPanel = nullptr;
    Sprite* tapMarker = nullptr;
    court::HitRects hitRects;            // runnerRects, taggerRects, tileRects

    /// The members of the player's side and of the computer's side.
    bool playerRuns() const { return playerRuns_; }
    PerMember<Sprite*>& playerBodies() { return playerRuns() ? runners : taggers; }
    PerMember<Sprite*>& playerFigures() { return playerRuns() ? runnerSprites : taggerSprites; }
    int runnersTeam() const { return playerRuns() ? playerTeam : computerTeam; }
    int taggersTeam() const { return playerRuns() ? computerTeam : playerTeam; }
    /// The member of the player's side that taps move (`currentRunner` / `currentTagger`).
    virtual int currentMember() const = 0;

protected:
    /// `playerRuns`: the player's side are the runners (`RunnerScene`) or the taggers.
    explicit MatchScene(bool playerRuns);
    ~MatchScene() override;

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

    /// Runs `fn` as a one-shot call action on `node` (at the next action step).
    static void callOn(Node* node, std::function<void(Node*)> fn);

private:
    void selectMember(int member);
    void readStoredState();
    void resetRunState();
    void buildCourt();
    void buildMembers(PerMember<Sprite*>& bodies, PerMember<Sprite*>& figures, const PerMember<Vec2>& starts,
                      int team, const char* pose, bool playersSide);
    void addButtonAndRing(int member, Sprite* body);
    void addArrowAndGlow(int member, Sprite* body, Sprite* figure);
    void raiseArrows();
    void startStanding();
    void buildClockPanel();
    void showScores();
    void continueHalf();
    void waitForFirstTap();

    Sprite* makeBody(Vec2 at, bool shown);
    Sprite* makeFigure(Sprite* body, int team, int member, const char* pose, bool playersTeam);

    const bool playerRuns_;
};

}  // namespace lantag
