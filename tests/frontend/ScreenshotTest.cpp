// Pictures of the main menu and of team selection as a player sees them once their intros
// are over, saved for a person to look at. Checked here only for what a machine can tell:
// every picture the scene names exists, and the screen is not blank.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/MainMenu.h"
#include "frontend/SelectionScene.h"
#include "platform/director/Director.h"
#include "platform/render/Renderer.h"
#include "shell/Assets.h"
#include "shell/StoredState.h"
#include "tests/support/GameFixture.h"

namespace lantag {
namespace {

class ScreenshotTest : public test::GameFixture {
protected:
    void prepareMenus() {
        options_.video = true;  // a drawing target for the pictures
        relaunch();
        loadAtlases({assets::kMenuAtlas, assets::kGameUiAtlas});
        setStored(keys::kYAxis, 30);
        setStoredBool(keys::kTextureLoad, true);
        setStoredBool(keys::kOFConnect, true);
        setStoredBool(keys::teamUnlock(1), true);
    }
    /// Saves the screen and checks it holds a picture: many distinct colours.
    void saveAndCheck(const std::string& name) {
        const std::string path = std::string(LANTAG_SHOTS_DIR) + "/" + name;
        std::string why;
        ASSERT_TRUE(game().saveScreenshot(path, why)) << why;
        std::vector<platform::Color4B> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(director().renderer().readPixels(pixels, width, height));
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height);
        std::set<uint32_t> colours;
        for (std::size_t i = 0; i < pixels.size(); i += 97) {
            const auto& c = pixels[i];
            colours.insert((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
        }
        EXPECT_GT(colours.size(), 50u) << name << " looks blank";
        EXPECT_TRUE(warnings().empty()) << name << ": " << (warnings().empty() ? "" : warnings().front());
    }
};

TEST_F(ScreenshotTest, MainMenu) {
    prepareMenus();
    runScene(MainMenu::scene());
    wait(2.5);
    saveAndCheck("main_menu.png");
}

TEST_F(ScreenshotTest, TeamSelection) {
    prepareMenus();
    setStored(keys::kTovikCoins, 12500);
    setStoredBool(keys::teamUnlock(3), true);
    runScene(SelectionScene::scene());
    wait(2.0);
    saveAndCheck("team_selection.png");
}

}  // namespace
}  // namespace lantag
