#pragma once
// After every match that does not end the tournament: credits the match's coins, shows the
// outcome (win, draw or loss), the player's score and the coins earned, and offers two
// buttons: quit to the main menu, and the outcome's own action (next opponent, rematch, or a
// paid continue).

#include "shell/GameLayer.h"

namespace lantag {

class ResultScene : public SceneFactory<ResultScene> {
public:
    static constexpr const char* kClassName = "ResultScene";
    ResultScene();

protected:
    void buildScene() override;
};

}  // namespace lantag
