#pragma once
// The info page: how to play, on a panel under its title, with the drifting decoration and a
// back button that returns to the main menu. At the panel's foot a switch turns the relaxed
// setting on and off (the computer's taggers in the runner half reach less far from the next
// match on); it shows the setting as it is and keeps it in the store at once.

#include "shell/SceneRegistry.h"
#include "shell/DecoratedLayer.h"

namespace platform {
class MenuItemSprite;
}

namespace lantag {

class InfoScene : public SceneFactory<InfoScene, DecoratedLayer> {
public:
    static constexpr const char* kClassName = scenes::kInfoScene;
    InfoScene();

    /// The switch (null before the page is built, and after it is torn down).
    platform::MenuItemSprite* relaxedSwitch() const { return relaxedSwitch_; }

protected:
    void buildScene() override;
    /// Always back to the main menu.
    void go() override;
    void releaseKeptNodes() override;

private:
    void addRelaxedSwitch();
    void toggleRelaxed();
    void showRelaxed(bool on);

    platform::MenuItemSprite* relaxedSwitch_ = nullptr;  // a child of the panel
};

}  // namespace lantag
