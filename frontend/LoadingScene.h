#pragma once
// Between the menus and a match, both ways: swaps the atlases in the frame cache one small
// step at a time while a spinner turns, then leads on. Towards a match ("LantagFromGame"
// false) it loads both teams' atlases and the match atlases and leads to the versus intro;
// coming from a match it loads the menu atlas and leads to the main menu.

#include <string>

#include "shell/GameLayer.h"
#include "shell/SceneRegistry.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform

namespace lantag {

class LoadingScene : public SceneFactory<LoadingScene> {
public:
    static constexpr const char* kClassName = scenes::kLoadingScene;
    /// Starts reading the pictures the loading scene's entry draws, for a scene before it.
    static void prefetchPictures();
    LoadingScene();

    /// Seconds between two steps: seven steps make 10.5 s towards a match, 5.25 s back.
    static constexpr double kStepDelayToMatch = 1.5;
    static constexpr double kStepDelayFromGame = 0.75;

protected:
    void buildScene() override;

    // The steps, one per step delay.
    void load0();  // unloads every swapped atlas again
    void load1();  // the player's team (its first atlas)
    void load2();  // the player's team's second atlas, for a team that has two
    void load3();  // the same two for the opponent
    void load4();
    void load5();  // the match atlases, or the menu atlas
    /// Writes the flags and leads on.
    void start();

private:
    void unloadSwappedAtlases();
    /// Starts reading every atlas and picture the coming steps and the next scene need.
    void prefetchAtlases();
    void loadTeamAtlas(int team, std::size_t which);

    int playerTeam = 0;
    int computerTeam = 0;
    bool fromGame = false;
    double stepDelay = kStepDelayToMatch;
    platform::Sprite* background = nullptr;
    platform::Sprite* spinner = nullptr;
    platform::Label* loadingLabel = nullptr;
};

}  // namespace lantag
