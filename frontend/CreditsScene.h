#pragma once
// The credits page: a picture panel under its title, the drifting decoration and a back
// button that returns to the main menu.

#include "shell/SceneRegistry.h"
#include "shell/DecoratedLayer.h"

namespace lantag {

class CreditsScene : public SceneFactory<CreditsScene, DecoratedLayer> {
public:
    static constexpr const char* kClassName = scenes::kCreditsScene;
    CreditsScene();

protected:
    void buildScene() override;
    /// Always back to the main menu.
    void go() override;
};

}  // namespace lantag
