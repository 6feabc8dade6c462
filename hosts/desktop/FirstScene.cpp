/*
 * Puts the demonstration scene on the engine's director and adds a layer that turns the back key
 * into an exit question, whose answer comes back through the host's confirmation handler.
 */
#include "hosts/desktop/FirstScene.h"

#include <string>

#include "hosts/desktop/DemoScene.h"
#include "platform/core/Layer.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/host/HostServices.h"
#include "platform/resources/FileUtils.h"
#include "shell/Assets.h"
#include "shell/HostBridge.h"

namespace lantag::desktop {
namespace {

using hostbridge::kExitText;
using hostbridge::kExitTitle;
constexpr const char* kPackFont = assets::kTextFont;
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Asks before leaving, as the game's main menu does.
class ExitOnBack : public platform::Layer {
public:
    bool init() override {
        if (!platform::Layer::init()) return false;
        setBackKeyEnabled(true);
        return true;
    }
    void onBackKey() override { platform::Director::get().host().showMessageBox(kExitText, kExitTitle); }
};

std::string demoFont() {
    // An empty path means the pack's font was not found; the fixed system path is then passed on
    // without checking that it exists.
    const std::string packFont = platform::FileUtils::get().fullPathForFont(kPackFont);
    return packFont.empty() ? kSystemFont : packFont;
}

}  // namespace

void runFirstScene(platform::Engine& engine) {
    platform::Director& director = engine.director();
    engine.host().setConfirmationHandler([&director](const std::string& title) {
        // The handler receives confirmations by title, so any box other than the exit one is
        // ignored.
        if (title != kExitTitle) return;
        director.end();
        director.host().endApplication();
    });
    platform::Scene* scene = createDemoScene(demoFont());
    // Added before the scene runs, so the back key is handled from its first frame.
    scene->addChild(platform::make<ExitOnBack>());
    director.runWithScene(scene);
}

}  // namespace lantag::desktop
