/*
 * Builds a sample scene for the engine's drawing: sprites, tints, z-order, flipping, clipping, a
 * menu and labels. Its pictures are computed pixel by pixel into one atlas texture, whose cells
 * are registered as named sprite frames. That has to happen before the sprites and menu items,
 * which are created from those names. Only the labels need something from outside, the font file.
 * When animation is asked for, two of the stars get endless actions at the end.
 */
#include "hosts/desktop/DemoScene.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/actions/Action.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Menu.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/FrameCache.h"

namespace lantag::desktop {

using namespace platform;

namespace {

constexpr int kCell = 48;  // each demo picture is one 48 x 48 cell of the atlas

// Packs a colour as 0xAARRGGBB: argb(255, 90, 40, 10) is 0xFF5A280A. Each part is widened before
// its shift, as a plain int could not hold 255 << 24.
uint32_t argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// Cell 0: a ball; 1: a star; 2: a blue button; 3: the same button lit; 4: an arrow.
uint32_t cellPixel(int cell, int x, int y) {
    // Measured from the pixel's middle, so a cell runs evenly from -23.5 to 23.5 and the shapes
    // come out symmetric. A returned 0 is a fully transparent pixel.
    const double cx = x + 0.5 - kCell / 2.0, cy = y + 0.5 - kCell / 2.0;
    const double r = std::hypot(cx, cy);
    switch (cell) {
        case 0:
            if (r > 22) return 0;
            // The dark rim is three units wide. Inside it cy stays within 19 of zero, so the green
            // runs from 82 to 158 and fits its byte.
            return r > 19 ? argb(255, 90, 40, 10) : argb(255, 240, static_cast<uint8_t>(120 + cy * 2), 30);
        case 1: {
            const double angle = std::atan2(cy, cx);
            // The edge swings between 2 and 22 units five times round the circle, which makes five
            // points 72 degrees apart, the first one to the right.
            const double edge = 12 + 10 * std::cos(5 * angle);
            return r < edge ? argb(255, 255, 230, 60) : 0;
        }
        case 2:
        case 3: {
            // Both buttons share this 44 x 28 shape and its three-pixel border, so going from one
            // to the other changes only the colours.
            const bool inside = std::abs(cx) < 22 && std::abs(cy) < 14;
            if (!inside) return 0;
            const bool border = std::abs(cx) > 19 || std::abs(cy) > 11;
            if (cell == 2) return border ? argb(255, 20, 40, 120) : argb(255, 60, 110, 220);
            return border ? argb(255, 120, 60, 10) : argb(255, 255, 190, 40);
        }
        // Every cell number other than 0 to 3 ends up here. The head is widest at the centre and
        // narrows to its tip at 20.
        default:
            // An arrow pointing right, so flipping shows.
            if (cx >= 0 && cx < 20 && std::abs(cy) < 20 - cx) return argb(255, 40, 200, 90);  // the head
            return cx < 0 && cx > -20 && std::abs(cy) < 5 ? argb(255, 40, 160, 200) : 0;       // the shaft
    }
}

void addDemoFrames(FrameCache& frames) {
    constexpr int kCells = 5;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(kCell * kCells) * kCell);
    for (int cell = 0; cell < kCells; ++cell) {
        for (int y = 0; y < kCell; ++y) {
            // The cells lie side by side, so a row of the atlas is 240 pixels long: cell 2, x 5, y
            // 1 lands at 240 + 96 + 5 = 341.
            for (int x = 0; x < kCell; ++x) pixels[static_cast<std::size_t>(y * kCell * kCells + cell * kCell + x)] = cellPixel(cell, x, y);
        }
    }
    Texture* texture = Texture::createFromPixels(kCell * kCells, kCell, pixels.data());
    // The order must follow the cell numbers in cellPixel, since the index picks both the name and
    // the rectangle.
    const char* names[kCells] = {"demo-ball.png", "demo-star.png", "demo-button.png", "demo-button-lit.png", "demo-arrow.png"};
    for (int cell = 0; cell < kCells; ++cell) {
        const Rect rect{static_cast<double>(cell * kCell), 0, kCell, kCell};
        frames.addSpriteFrame(SpriteFrame::create(texture, rect, false, {}, {kCell, kCell}, names[cell]), names[cell]);
    }
}

// The frame must already be registered under this name, so addDemoFrames comes first.
Sprite* demoSprite(const char* frame, Vec2 at) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    return sprite;
}

void addLabels(Scene* scene, const std::string& fontFile) {
    struct Line {
        const char* text;
        TextAlignment alignment;
        double y;
        Color3B color;
    };
    const Line lines[] = {{"lantag engine", TextAlignment::Center, 450, {255, 255, 255}},
                          {"left", TextAlignment::Left, 420, {255, 200, 80}},
                          {"right", TextAlignment::Right, 420, {120, 220, 255}}};
    for (const Line& line : lines) {
        // Every line gets the same 300-wide box at the same x, so only the alignment keeps "left"
        // and "right" apart at their shared height.
        Label* label = Label::create(line.text, fontFile, 22, {300, 28}, line.alignment);
        label->setPosition(160, line.y);
        label->setColor(line.color);
        scene->addChild(label, 5);
    }
}

}  // namespace

// Each call paints the atlas and adds its frames again under the same names.
Scene* createDemoScene(const std::string& fontFile, bool animated) {
    addDemoFrames(Director::get().frameCache());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({24, 60, 40, 255}), -10);
    LayerColor* band = LayerColor::create({40, 90, 60, 255}, 320, 120);
    band->setPosition(0, 180);
    scene->addChild(band, -9);

    // A row of balls: plain, scaled, turned, tinted, faded.
    const struct {
        // Each row after the first changes one property only, so a fault in drawing can be told by
        // its ball. The loop below counts on five rows.
        double scale, rotation;
        Color3B tint;
        uint8_t opacity;
    } looks[] = {{1, 0, {255, 255, 255}, 255}, {1.3, 0, {255, 255, 255}, 255}, {1, 45, {120, 255, 120}, 255},
                 {1, 0, {255, 80, 80}, 255}, {1, 0, {255, 255, 255}, 110}};
    for (int i = 0; i < 5; ++i) {
        // The centres run from 32 to 288 in steps of 64, which spreads five balls evenly over a
        // width of 320.
        Sprite* ball = demoSprite("demo-ball.png", {32 + i * 64.0, 360});
        ball->setScale(looks[i].scale);
        ball->setRotation(looks[i].rotation);
        ball->setColor(looks[i].tint);
        ball->setOpacity(looks[i].opacity);
        scene->addChild(ball);
    }

    // Overlapping stars: z-order decides which is in front.
    Sprite* back = demoSprite("demo-star.png", {130, 280});
    // Only 20 across and 10 down from the other star, so the 48-pixel pictures overlap; the tint
    // shows which one is on top.
    Sprite* front = demoSprite("demo-star.png", {150, 270});
    front->setColor({255, 120, 200});
    scene->addChild(back, 2);
    scene->addChild(front, 3);
    Sprite* spinner = demoSprite("demo-star.png", {250, 270});
    spinner->setScale(1.5);
    scene->addChild(spinner);

    // Arrows: as drawn and flipped.
    Sprite* arrow = demoSprite("demo-arrow.png", {50, 240});
    Sprite* flipped = demoSprite("demo-arrow.png", {50, 200});
    flipped->setFlipX(true);
    scene->addChild(arrow);
    scene->addChild(flipped);

    // A strip of balls clipped to a window in the middle of the screen.
    ClippingNode* clip = ClippingNode::create({40, 120, 240, 40});
    // Fills the same rectangle as the clip, which makes the clip's edges visible behind the balls.
    LayerColor* window = LayerColor::create({10, 20, 30, 255}, 240, 40);
    window->setPosition(40, 120);
    clip->addChild(window);
    // Centres run from 20 to 308 while the clip spans 40 to 280, so the strip overruns both ends.
    // The balls, 44 high, are also trimmed above and below by the 40-high window.
    for (int i = 0; i < 7; ++i) clip->addChild(demoSprite("demo-ball.png", {20 + i * 48.0, 140}));
    scene->addChild(clip);

    // A menu of two buttons, the second shown pressed.
    MenuItemSprite* play = MenuItemSprite::create("demo-button.png", "demo-button-lit.png", nullptr);
    MenuItemSprite* pressed = MenuItemSprite::create("demo-button.png", "demo-button-lit.png", nullptr);
    // Called by hand, so the lit picture shows without a touch.
    pressed->selected();
    Menu* menu = Menu::create({play, pressed});
    menu->alignItemsVerticallyWithPadding(8);
    menu->setPosition(160, 60);
    scene->addChild(menu);

    addLabels(scene, fontFile);

    if (animated) {
        // Both loops end as they began, so they repeat without a jump: a full turn in three
        // seconds, and a swell to 1.2 and back to 1.0 in 1.2 seconds.
        spinner->runAction(RepeatForever::create(RotateBy::create(3, 360)));
        back->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.6, 1.2), ScaleTo::create(0.6, 1.0)})));
    }
    return scene;
}

}  // namespace lantag::desktop
