#pragma once
// The trophy screen, after the fifth match of a tournament is won: credits the last match's
// coins, shows the champion team with its trophy, and returns to the main menu on a tap
// anywhere.

#include "shell/GameLayer.h"

namespace lantag {

class FinalResultScene : public SceneFactory<FinalResultScene> {
public:
    static constexpr const char* kClassName = "FinalResultScene";
    FinalResultScene();

protected:
    void buildScene() override;
};

}  // namespace lantag
