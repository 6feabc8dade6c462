#pragma once
// The maker's splash: the game logo turns and fades, a star burst, the maker's logo bounces
// in with the splash music at 7.4 s and the mascot plays its animation; at 15.7 s the logo
// scene (`OFLoader`) follows. No input: the back key is not enabled.

#include "shell/Assets.h"
#include "shell/GameLayer.h"
#include "shell/SceneRegistry.h"

namespace platform {
class Sprite;
}

namespace lantag {

using assets::kSplashAtlases;

class TovikLoader : public SceneFactory<TovikLoader> {
public:
    static constexpr const char* kClassName = scenes::kTovikLoader;
    TovikLoader();

    /// Seconds from entry to the logo scene.
    static constexpr double kNextAt = 15.7;
    /// Seconds from entry to the splash music (and the maker's logo moving in).
    static constexpr double kMusicAt = 7.4;

protected:
    void buildScene() override;
    void unloadSceneAtlases() override;

    /// Plays the splash music once.
    void tovikBGMusic();
    /// The mascot walks in and plays its animation.
    void tovik1();
    /// On to the logo scene.
    void next();

    platform::Sprite* gameLogo_ = nullptr;
    platform::Sprite* stars_ = nullptr;
    platform::Sprite* makerLogo_ = nullptr;
    platform::Sprite* mascot_ = nullptr;
};

}  // namespace lantag
