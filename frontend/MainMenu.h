#pragma once
// The hub: the game logo and three buttons, play (team selection), info and credits. It
// starts the menu music once, resets the tournament to its first match on every entry, and
// asks before the back key closes the application. The decoration runs mirrored.

#include "shell/SceneRegistry.h"
#include "shell/DecoratedLayer.h"
#include "shell/HostBridge.h"

namespace lantag {

class MainMenu : public SceneFactory<MainMenu, DecoratedLayer> {
public:
    static constexpr const char* kClassName = scenes::kMainMenu;
    /// Starts reading what the menu's entry draws, for a scene that comes before it.
    static void prefetchPictures();
    MainMenu();

    /// Destinations of `go`.
    static constexpr int kToSelection = 1;
    static constexpr int kToCredits = 3;
    static constexpr int kToInfo = 4;

    /// The back key's question and the title the host answers to.
    static constexpr const char* kExitText = hostbridge::kExitText;
    static constexpr const char* kExitTitle = hostbridge::kExitTitle;
    /// The button that leads to team selection.
    static constexpr const char* kPlayButton = assets::kPlayButton;

protected:
    void buildScene() override;
    /// The decoration slides in, then `action2` at 0.7 s.
    void action1() override;
    /// The logo and the buttons come in, then `action3` (the drift) at 1.1 s.
    void action2() override;
    void action3();
    /// Objects 1 to 6 land: the first one starts the menu music if it is not playing.
    void decorLanded(platform::Node* object) override;
    void playBGMusic(platform::Node* object);

    void playFunc();
    void infoFunc();
    void creditsFunc();
    /// The back key shows the exit box; only a confirmation ends the application.
    void onBackKey() override;

    void outro() override;
    void go() override;

    platform::Sprite* logo_ = nullptr;
    platform::Menu* menu_ = nullptr;
    platform::MenuItemSprite* playItem_ = nullptr;
    platform::MenuItemSprite* infoItem_ = nullptr;
    platform::MenuItemSprite* creditsItem_ = nullptr;
};

}  // namespace lantag
