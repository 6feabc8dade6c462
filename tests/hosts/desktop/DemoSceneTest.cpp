// The engine's demonstration scene (`lantag --demo`) drawn on the software target and saved.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "hosts/desktop/DemoScene.h"
#include "tests/platform/render/GraphicsFixture.h"

namespace platform::testing {
namespace {

using lantag::desktop::createDemoScene;

TEST_F(GraphicsTest, DemonstrationSceneIsSavedAsPng) {
    Scene* demo = createDemoScene(kFont, false);
    director->replaceScene(demo);
    step();
    draw();
    const std::string path = std::string(LANTAG_DEMO_OUTPUT_DIR) + "/demo_scene.png";
    ASSERT_TRUE(renderer->savePng(path));
    SDL_Surface* saved = IMG_Load(path.c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 320);
    EXPECT_EQ(saved->h, 480);
    SDL_FreeSurface(saved);
    // Not blank: the backdrop, a ball and the label's white all show.
    EXPECT_EQ(at(5, 470), (Color4B{24, 60, 40, 255}));
    EXPECT_GT(at(32, 360).r, 200);
    bool labelLit = false;
    for (int x = 100; x < 220; ++x) labelLit = labelLit || at(x + 0.5, 445).g > 200;
    EXPECT_TRUE(labelLit);
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace platform::testing
