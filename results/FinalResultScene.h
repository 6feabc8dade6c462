#pragma once
// The trophy screen, after the fifth match of a tournament is won: credits the last match's
// coins, shows the champion team with its trophy, the score and the coins, and returns to the
// main menu (through the loading scene) on a tap anywhere, at any time.
//
// Timeline (seconds after entry): 0 the title drops and the footer rises; 1 the champions
// fade in; 1.25 the team's name grows; 1.5 the score and the coins slide in; 1.75 the
// sparkle; 2 the trophy and "tap to exit"; 3 the menu music follows the jingle.

#include <string>

#include "results/AfterMatchLayer.h"
#include "shell/SceneRegistry.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform

namespace lantag {

class FinalResultScene : public SceneFactory<FinalResultScene, AfterMatchLayer> {
public:
    static constexpr const char* kClassName = scenes::kFinalResultScene;
    /// Reads this scene's pictures ahead for `team`'s trophy (the last match does while it
    /// is played).
    static void prefetchPictures(int team);
    FinalResultScene();

    static constexpr const char* kTapText = "tap to exit";
    /// The one destination of `go`.
    static constexpr int kToMenu = 1;

    /// The team's name as the screen shows it, or "" for a number that is not a team.
    static std::string getName(int team);
    /// The name label's font size: shorter names show larger.
    static int nameFontSize(const std::string& name);

    platform::Label* nameLabel() const { return nameLabel_; }
    platform::Label* scoreLabel() const { return scoreLabel_; }
    platform::Label* coinsLabel() const { return coinsLabel_; }
    platform::Label* tapLabel() const { return tapLabel_; }

    /// Every touch that begins is the screen's; its end leaves.
    bool onTouchBegan(const platform::Touch& touch) override;
    void onTouchEnded(const platform::Touch& touch) override;

protected:
    void buildScene() override;
    void releaseKeptNodes() override;

    void buildTitleAndFooter();
    void buildTrophy();
    void buildChampion(int team);
    void buildLabels(int team);
    void buildSparkle();

    /// The tap: the cover fades in, then `next`.
    void exit();
    void outro() override { fadeInCover(); }
    void go() override { next(); }
    /// Back to the menu through the loading scene.
    void next();

private:
    platform::Sprite* background_ = nullptr;  // children of the layer, released with it
    platform::Sprite* title_ = nullptr;
    platform::Sprite* trophy_ = nullptr;
    platform::Sprite* footer_ = nullptr;
    platform::Sprite* champion_ = nullptr;
    platform::Sprite* sparkle_ = nullptr;
    platform::Label* nameLabel_ = nullptr;
    platform::Label* scoreLabel_ = nullptr;
    platform::Label* coinsLabel_ = nullptr;
    platform::Label* tapLabel_ = nullptr;
};

}  // namespace lantag
