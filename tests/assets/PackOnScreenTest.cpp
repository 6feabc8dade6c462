// The pack's text panels on the screen: drawn unscaled on whole pixels by the software renderer
// the desktop window and the headless driver draw with, a panel shows its own texels. Letters
// out of line are the fault this guards against: a frame stored turned is sampled with uneven
// rounding, which drops or doubles texel columns.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "platform/nodes/Sprite.h"
#include "tests/platform/render/GraphicsFixture.h"

namespace platform::testing {
namespace {

class PackOnScreen : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        FileUtils::get().setSearchPaths({LANTAG_ASSET_DIR});
    }

    /// The texel of a frame's trimmed picture at (u, v) from its top-left, upright.
    static Color4B texel(SDL_Surface* atlas, const SpriteFrame& f, int u, int v) {
        const Rect r = f.rect();
        const int trimmedH = static_cast<int>(r.height);
        // Turned clockwise: the picture's (u, v) lies at column (h - 1 - v), row u.
        const int col = static_cast<int>(r.x) + (f.isRotated() ? trimmedH - 1 - v : u);
        const int row = static_cast<int>(r.y) + (f.isRotated() ? u : v);
        const auto* line = static_cast<const uint8_t*>(atlas->pixels) + row * atlas->pitch;
        const uint32_t p = reinterpret_cast<const uint32_t*>(line)[col];
        return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
    }

    /// Opaque texels of `name` that reach the screen with another colour.
    int texelsChangedOnScreen(SDL_Surface* atlas, const std::string& name) {
        scene->removeAllChildren();
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({0, 0});
        scene->addChild(sprite);
        draw();
        const SpriteFrame& f = *sprite->spriteFrame();
        const Rect place = f.trimmedRectInOriginal();
        const int w = static_cast<int>(place.width), h = static_cast<int>(place.height);
        int changed = 0;
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) {
                const Color4B want = texel(atlas, f, u, v);
                const double x = place.minX() + u + 0.5, y = place.maxY() - v - 0.5;
                if (want.a != 255 || x >= 320 || y >= 480) continue;  // transparent, or off the screen
                const Color4B got = at(x, y);
                changed += std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 ||
                           std::abs(got.b - want.b) > 2;
            }
        return changed;
    }
};

TEST_F(PackOnScreen, TextPanelsDrawnUnscaledShowTheirOwnTexels) {
    struct Panel {
        const char* atlas;
        const char* texture;
        const char* frame;
    };
    const Panel panels[] = {
        {"MenuElems.plist", "MenuElems.png", "about_bg.png"},      // the Info page's lines
        {"MenuElems.plist", "MenuElems.png", "selection_bg.png"},  // "coins" on the balance band
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.frame);
        ASSERT_TRUE(frames->addSpriteFramesWithFile(p.atlas));
        SDL_Surface* loaded = IMG_Load((std::string(LANTAG_ASSET_DIR) + "/" + p.texture).c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* texels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(texels, nullptr);
        EXPECT_EQ(texelsChangedOnScreen(texels, p.frame), 0);
        SDL_FreeSurface(texels);
        frames->removeSpriteFramesFromFile(p.atlas);
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace platform::testing
