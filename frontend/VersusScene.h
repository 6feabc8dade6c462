#pragma once
// The opening of every match: the two teams' portraits face each other over a "vs" badge,
// then a coin is tossed for the first half's roles. The scene resets the match's clock and
// scores, plays the match music and leads into the runner or the tagger half by itself.
//
// Timeline (seconds after entry): 0.5 the circle grows; 1.5 the portraits slide in
// (`action1`); 3.5 the coin appears (`action2`); 5.0 to about 7.3 it flips 21 times, each gap
// 0.01 s longer than the last; about 8.7 `outro`; about 9.6 `go`.

#include "shell/GameLayer.h"
#include "shell/SceneRegistry.h"

namespace platform {
class Sprite;
}  // namespace platform

namespace lantag {

class VersusScene : public SceneFactory<VersusScene> {
public:
    static constexpr const char* kClassName = scenes::kVersusScene;
    /// Starts reading the pictures the intro of these two teams draws, for a scene before it.
    static void prefetchPictures(int playerTeam, int computerTeam);
    VersusScene();

    /// The coin's faces: 1 puts the player's team on the taggers' side, 2 on the runners'.
    static constexpr int kTaggerFace = 1;
    static constexpr int kRunnerFace = 2;

    int face() const { return coinFace; }

protected:
    void buildScene() override;
    /// The portraits slide in and the badge flashes.
    void action1();
    void action1b();  // the flash comes up
    void action1c();  // and goes
    /// The coin and its ring appear; the first flip follows.
    void action2();
    /// One flip of the coin; it schedules the next, each gap 0.01 s longer, until the gaps
    /// reach 0.22 s, then the coin settles.
    void flipCoin(double dt);
    /// Everything leaves the screen; the end of the opponent's portrait leads on.
    void outro() override;
    /// Stores the player's first role from the face shown and starts that half.
    void go() override;

private:
    void addNameLabel(platform::Sprite* portrait, int team);

    int playerTeam = 0;
    int computerTeam = 0;
    platform::Sprite* background = nullptr;
    platform::Sprite* circle = nullptr;
    platform::Sprite* flash = nullptr;
    platform::Sprite* playerPortrait = nullptr;
    platform::Sprite* computerPortrait = nullptr;
    platform::Sprite* vsBadge = nullptr;
    platform::Sprite* coin = nullptr;
    platform::Sprite* coinRing = nullptr;
    int coinFace = kTaggerFace;
    float flipInterval = 0.01f;
};

}  // namespace lantag
