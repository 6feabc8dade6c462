#pragma once
// The info page: how to play, on a panel under its title, with the drifting decoration and a
// back button that returns to the main menu.

#include "shell/SceneRegistry.h"
#include "shell/DecoratedLayer.h"

namespace lantag {

class InfoScene : public SceneFactory<InfoScene, DecoratedLayer> {
public:
    static constexpr const char* kClassName = scenes::kInfoScene;
    InfoScene();

protected:
    void buildScene() override;
    /// Always back to the main menu.
    void go() override;
};

}  // namespace lantag
