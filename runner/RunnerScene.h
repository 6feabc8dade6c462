#pragma once
// The half in which the player's team runs and the computer's team tags.
//
// The player sends the current runner from tile to tile by tapping; the computer's line
// taggers guard the line ahead of it and patrol the others, the centre tagger stations
// itself in the runner's zone and bobs. Each frame the update collects power-ups, refreshes
// the hit strips, tests for a tag, keeps the drawing order, moves the taggers and tracks
// each runner's trip out and back to the home run.

#include "match/MatchScene.h"
#include "runner/RunnerState.h"
#include "shell/GameLayer.h"
#include "shell/SceneRegistry.h"

namespace lantag {

class RunnerScene : public SceneFactory<RunnerScene, MatchScene> {
public:
    static constexpr const char* kClassName = scenes::kRunnerScene;
    RunnerScene();

    int currentMember() const override { return half_.currentRunner; }
    /// The runner half's own state (the match's is `match()`).
    runner::HalfState& half() { return half_; }
    const runner::HalfState& half() const { return half_; }

    // --- Runner control ---------------------------------------------------------------------
    /// Walks the current runner to `tile` when the band rule allows it (a walk under way is
    /// turned at once); a refused tap leaves everything as it was.
    void startMove(Node* tile) override;
    /// Runner K arrived: it stands.
    void stopMove(int k);

    // --- The frame ------------------------------------------------------------------------------
    void update(double dt) override;

    // --- The computer's taggers -------------------------------------------------------------
    /// The decision step: the line tagger ahead of the current runner guards, the others
    /// patrol, the centre tagger stations itself in the runner's zone.
    void taggerStep();
    /// The guard oscillation of the line tagger standing on `line` around its spot.
    void move1(int line);
    /// The patrol sweep of the line tagger on `line` from one end of its line towards the other.
    void move2(int line);
    /// The centre tagger's bob up and down.
    void move3();
    /// A line tagger's facing animation while it guards.
    void changeSprite1(Node* taggerFigure);
    /// A line tagger's walking animation while it patrols.
    void changeSprite2(Node* taggerFigure);

    /// What the start panel says while the relaxed setting is on.
    static constexpr const char* kRelaxedNote = "RELAXED: taggers reach less far";

protected:
    void setCurrentMember(int member) override { half_.currentRunner = member; }
    const char* instructionPanelFrame() const override { return assets::kRunnerPanel; }
    std::span<const court::TileSpot> tileSpots() const override { return court::kRunnerTiles; }
    int tapMarkerTag() const override { return court::kTapMarkerTag; }
    void resetHalfState(platform::KeyValueStore& store) override;

    void addToStartPanel(Sprite* panel) override;
    void openingMoves() override;
    void startHalfState() override { half_.centerZone = 2; }
    bool arrowBobsAtStart() const override { return true; }
    void onTimeUp() override;
    void onCue(Side side, int k, int cue) override;
    bool stopsOwnActions() const override { return true; }
    int drawPowerUpKind() override;
    int drawPowerUpTile() override;
    platform::Scene* nextRunScene() const override;
    platform::Scene* otherHalfScene() const override;

private:
    bool outbound() const { return half_.outbound(state_); }
    void refreshStrips();
    void testTags();
    void keepDepths();
    void trackStages();
    /// Stores the tags in a row.
    void storeTagCount(int count);

    void guard(int line);
    void patrol(int line);
    void station(int zone);
    void walkTagger(int tagger, Vec2 to, int then);
    void walkToGuardSpot(int line, bool right);

    runner::HalfState half_;
};

}  // namespace lantag
