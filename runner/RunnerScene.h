#pragma once
// The half in which the player's team runs and the computer's team tags.

#include "match/MatchScene.h"
#include "shell/GameLayer.h"

namespace lantag {

class RunnerScene : public SceneFactory<RunnerScene, MatchScene> {
public:
    static constexpr const char* kClassName = "RunnerScene";
    RunnerScene();

    int currentMember() const override { return currentRunner; }

    int currentRunner = 1;   // the runner that taps move
    int powerPoints = 0;     // bonus points still to be added
    int tagCount = 0;        // tags in a row, kept under "LantagTag"
    // The computer taggers' state.
    PerLine<bool> patrolling{};
    bool guardOnRight = true;
    int runnerSide = 0;      // 1 when the current runner is in the left half, else 2
    int centerZone = 0;
    int sweepSide = 0;

protected:
    void setCurrentMember(int member) override { currentRunner = member; }
    const char* instructionPanelFrame() const override { return "runner_panel.png"; }
    std::span<const court::TileSpot> tileSpots() const override { return court::kRunnerTiles; }
    int tapMarkerTag() const override { return court::kTapMarkerTag; }
    void resetHalfState(platform::KeyValueStore& store) override;
};

}  // namespace lantag
