#pragma once
// After every match that does not end the tournament: credits the match's coins, shows the
// outcome (win, draw or loss) with the player's score and the coins earned, and offers two
// buttons: quit to the main menu, and the outcome's own action.
//
//   win    "Next Team"  `nextteam`: the next opponent, through the loading scene
//   draw   "Rematch"    `restart`: the same match again, straight to the versus intro
//   loss   "Continue"   `continueplay`: asks whether to replay the match for 100 coins per
//                       match number; the host's confirmation pays and replays it
//
// Timeline (seconds after entry): 0 the banner grows; 0.5 the ring; 1 the buttons rise;
// 1.5 the two labels slide in; 3.2 (win) or 3.8 (loss) the menu music follows the jingle.
// The scene leaves once: after the first button that leads away, every press is ignored,
// and its continue offer closes with it.

#include "results/AfterMatchLayer.h"
#include "shell/HostBridge.h"
#include "shell/SceneRegistry.h"
#include "shell/Teams.h"

namespace platform {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace platform

namespace lantag {

class ResultScene : public SceneFactory<ResultScene, AfterMatchLayer> {
public:
    static constexpr const char* kClassName = scenes::kResultScene;
    ResultScene();
    /// Reads this scene's pictures ahead (a match does while it is played).
    static void prefetchPictures();

    enum class Outcome { Draw, Win, Loss };
    /// The outcome for the player, from the two match scores.
    static Outcome outcomeOf(int playerScore, int computerScore);

    /// Destinations of `go`.
    static constexpr int kToNextTeam = 1;
    static constexpr int kToRematch = 2;
    static constexpr int kToContinue = 3;
    static constexpr int kToMenu = 4;

    /// The continue costs this many coins per match number.
    static constexpr int kContinuePricePerMatch = 100;
    static constexpr const char* kContinueText = "Continue the game for %d tovikcoins?";
    static constexpr const char* kContinueTitle = hostbridge::kContinuePlayTitle;
    /// What the player reads when the balance is below the continue price (the same words
    /// as for a team that costs more than the balance).
    static constexpr const char* kNotEnoughCoins = teams::kNotEnoughCoins;
    /// The banners of a won and a lost match, and the buttons each outcome offers.
    static constexpr const char* kWonBanner = assets::kWonBanner;
    static constexpr const char* kLostBanner = assets::kLostBanner;
    static constexpr const char* kNextTeamButton = assets::kNextTeamButton;
    static constexpr const char* kContinueButton = assets::kContinueButton;
    static constexpr const char* kRematchButton = assets::kRematchButton;
    static constexpr const char* kQuitButton = assets::kQuitButton;

    /// The next opponent of `player`'s tournament after `current`: the smallest team number
    /// above it that is not the player's (0 after the last one).
    static int getTeam2(int current, int player);

    Outcome outcome() const { return outcome_; }
    int continuePrice() const { return continuePrice_; }
    /// The outcome's own button (null after a win of the tournament's last match, which has
    /// no next opponent: only quitting is offered then).
    platform::MenuItemSprite* actionItem() const { return actionItem_; }
    platform::MenuItemSprite* quitItem() const { return quitItem_; }
    platform::Label* scoreLabel() const { return scoreLabel_; }
    platform::Label* coinsLabel() const { return coinsLabel_; }

protected:
    void buildScene() override;
    void releaseKeptNodes() override;
    void unloadSceneAtlases() override;

    /// The banner, the jingle and the counters of the outcome.
    void showOutcome();
    void buildBanner(const char* frame);
    void buildRing();
    void buildLabels();
    void buildButtons();
    /// Whether the outcome's own button is offered.
    bool offersAction() const;

    /// The win's button: on to the next opponent.
    void nextteam();
    /// The draw's button: the same match again.
    void restart();
    /// The loss's button: offers a paid replay, or says the balance is short.
    void continueplay();
    /// The quit button.
    void exit();
    /// The first step away, shared by every way out: false when the scene is already leaving.
    bool leave(int destination);
    /// The host's confirmation paid for the continue.
    void replayMatch();

    /// Only the way to the menu fades a cover in first.
    void outro() override;
    void go() override;
    /// The way to the menu: through the loading scene.
    void next();

private:
    Outcome outcome_ = Outcome::Draw;
    int computerScore_ = 0;
    int matchNumber_ = 0;
    int continuePrice_ = 0;
    platform::Sprite* background_ = nullptr;  // children of the layer, released with it
    platform::Sprite* banner_ = nullptr;
    platform::Sprite* ring_ = nullptr;
    platform::Label* scoreLabel_ = nullptr;
    platform::Label* coinsLabel_ = nullptr;
    platform::Menu* menu_ = nullptr;
    platform::MenuItemSprite* actionItem_ = nullptr;
    platform::MenuItemSprite* quitItem_ = nullptr;
};

}  // namespace lantag
