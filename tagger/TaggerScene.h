#pragma once
// The half in which the player's team tags and the computer's team runs.

#include "match/MatchScene.h"
#include "shell/GameLayer.h"

namespace lantag {

class TaggerScene : public SceneFactory<TaggerScene, MatchScene> {
public:
    static constexpr const char* kClassName = "TaggerScene";
    TaggerScene();

    int currentMember() const override { return currentTagger; }

    int currentTagger = 1;   // the tagger that taps move
    // The computer runners' state.
    int activeRunner = 0;
    PerMember<int> runnerLane{};
    PerLine<int> taggerFacing{};  // 1 facing down ("c"), 2 facing up ("d")

protected:
    void setCurrentMember(int member) override { currentTagger = member; }
    const char* instructionPanelFrame() const override { return "tagger_panel.png"; }
    std::span<const court::TileSpot> tileSpots() const override { return court::kTaggerTiles; }
    bool firstGlowShownAtEntry() const override { return true; }
    void resetHalfState(platform::KeyValueStore& store) override;
    int drawPowerUpKind() override;
    int drawPowerUpTile() override;
    platform::Scene* nextRunScene() const override;
    platform::Scene* otherHalfScene() const override;
};

}  // namespace lantag
