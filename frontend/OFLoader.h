#pragma once
// The logo scene after the splash: the maker's logo fades out where the splash left it while
// the frame cache drops the splash frames and takes the menu atlas; then the main menu.

#include "shell/GameLayer.h"
#include "shell/SceneRegistry.h"

namespace platform {
class Sprite;
}

namespace lantag {

class OFLoader : public SceneFactory<OFLoader> {
public:
    static constexpr const char* kClassName = scenes::kOFLoader;
    OFLoader();

    /// Seconds of logo fade before the main menu.
    static constexpr double kFadeSeconds = 0.5;

protected:
    void buildScene() override;
    void unloadSceneAtlases() override;
    /// On to the main menu.
    void start();

    platform::Sprite* makerLogo_ = nullptr;
};

}  // namespace lantag
