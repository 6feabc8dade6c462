#pragma once
// The half in which the player's team tags and the computer's team runs.
//
// The player sends the current tagger to one of its own tiles: a line tagger to the four
// tiles of its line, where it keeps swaying, the centre tagger to the three tiles of the
// centre line. The computer's runners take turns: one runner at a time crosses the court
// lane by lane, turning back wherever the line ahead is guarded (see ComputerRunners.h).

#include "match/MatchScene.h"
#include "shell/GameLayer.h"
#include "shell/SceneRegistry.h"
#include "tagger/ComputerRunners.h"
#include "tagger/TaggerState.h"

namespace lantag {

class TaggerScene : public SceneFactory<TaggerScene, MatchScene> {
public:
    static constexpr const char* kClassName = scenes::kTaggerScene;
    TaggerScene();

    int currentMember() const override { return half_.currentTagger; }
    /// The tagger half's own state (the match's is `match()`).
    taggerRules::HalfState& half() { return half_; }
    const taggerRules::HalfState& half() const { return half_; }

    // --- The player's taggers -------------------------------------------------------------
    /// Walks the current tagger to `tile` when the tile is one of its own; a line tagger then
    /// sways there. Any other tile changes nothing.
    void startMove(Node* tile) override;
    /// Line tagger K's endless sway around where it stands, first leg to a random side.
    void tmove(int k);
    /// A line tagger's figure facing down the court ("c") or up it ("d").
    void changeSprite1(Node* taggerFigure);
    void changeSprite2(Node* taggerFigure);
    /// The line taggers walk to one of the opening formations, the centre tagger to one of
    /// its stations; the runners stand and the taggers face down the court.
    void openingMoves() override;

    // --- The frame --------------------------------------------------------------------------
    /// Pick-ups, the strips of the runner in play and of the taggers, the tag test, the
    /// drawing order, the line taggers' facing with the runner's progress, and the home run.
    void update(double dt) override;

    // --- The computer's runners -----------------------------------------------------------
    /// Draws the runner whose turn it is and lets it take a step.
    void randomMove(Node* sender);
    /// Runner K carries on after a clear run.
    void move1() { stepRunner(1, runnerRules::StepForm::Continued); }
    void move2() { stepRunner(2, runnerRules::StepForm::Continued); }
    void move3() { stepRunner(3, runnerRules::StepForm::Continued); }
    void move4() { stepRunner(4, runnerRules::StepForm::Continued); }
    void move5() { stepRunner(5, runnerRules::StepForm::Continued); }
    /// Runner K's standing animation.
    void move(int k);
    /// The running animation of the runner whose figure this is.
    void changeSprite3(Node* runnerFigure);
    /// Runner 3's lane for this run, from a random draw.
    void drawThirdRunnerLane();
    /// One step of runner k: a clear run to the next zone, or a turn-back at a guarded line.
    /// `randomMove` takes the drawn form, `move1` ... `move5` the continued one.
    void stepRunner(int k, runnerRules::StepForm form);
    /// The runner in play (see `taggerRules::HalfState::activeRunnerNumber`).
    int activeRunnerNumber() const { return half_.activeRunnerNumber(); }

protected:
    void setCurrentMember(int member) override { half_.currentTagger = member; }
    const char* instructionPanelFrame() const override { return assets::kTaggerPanel; }
    std::span<const court::TileSpot> tileSpots() const override { return court::kTaggerTiles; }
    bool firstGlowShownAtEntry() const override { return true; }
    void resetHalfState(platform::KeyValueStore& store) override;
    int drawPowerUpKind() override;
    int drawPowerUpTile() override;
    platform::Scene* nextRunScene() const override;
    platform::Scene* otherHalfScene() const override;
    void startHalfState() override { drawThirdRunnerLane(); }
    void startComputerPlay() override;
    void onCue(Side side, int k, int cue) override;

private:
    void refreshStrips();
    void keepDepths();
    void turnLineTaggers();
    void faceTagger(Node* taggerFigure, const char* pose);
    int tileIndexOf(const Node* tile) const;
    PerLine<double> lineTaggersX() const;

    taggerRules::HalfState half_;
};

}  // namespace lantag
