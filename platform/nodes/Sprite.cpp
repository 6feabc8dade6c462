/*
 * Shows a whole picture file or a named frame as one textured quad. The create and set functions
 * finish in showFrame or showPlaceholder, which change the frame, the placeholder flag and the
 * content size together. draw then works only from that state: it places the trimmed picture
 * inside the content size, works out its texture coordinates, and hands both to the renderer.
 */
#include "platform/nodes/Sprite.h"

#include <utility>

#include "platform/core/EngineContext.h"
#include "platform/render/Renderer.h"
#include "platform/resources/FrameCache.h"
#include "platform/resources/TextureCache.h"

namespace platform {

Sprite::Sprite() { setAnchorPoint({0.5, 0.5}); }
Sprite::~Sprite() = default;

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = make<Sprite>();
    sprite->fileName_ = file;
    TextureCache& textures = sprite->requireEngine().textureCache();
    if (Texture* texture = textures.addImage(file)) {
        sprite->showFrame(SpriteFrame::createWithTexture(texture));
    } else {
        sprite->showPlaceholder();
    }
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* sprite = make<Sprite>();
    sprite->setSpriteFrame(name);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = make<Sprite>();
    if (frame) {
        sprite->frameName_ = frame->name();
        sprite->showFrame(frame);
    } else {
        sprite->showPlaceholder();
    }
    return sprite;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null keeps the current picture and names, whereas createWithSpriteFrame shows the
    // placeholder for null.
    if (!frame) return;
    fileName_.clear();
    frameName_ = frame->name();
    showFrame(frame);
}

void Sprite::setSpriteFrame(const std::string& name) {
    fileName_.clear();
    frameName_ = name;
    if (SpriteFrame* frame = requireEngine().frameCache().spriteFrameByName(name)) {
        showFrame(frame);
    } else {
        showPlaceholder();
    }
}

void Sprite::setDisplayFrame(Ref* frame) {
    if (auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame)) setSpriteFrame(spriteFrame);
}

void Sprite::showFrame(SpriteFrame* frame) {
    frame_ = frame;
    placeholder_ = false;
    setContentSize(frame->originalSize());
}

void Sprite::showPlaceholder() {
    Texture* texture = requireEngine().textureCache().placeholder();
    frame_ = SpriteFrame::createWithTexture(texture);
    placeholder_ = true;
    setContentSize(texture->size());
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!frame_) return;
    const SpriteFrame& f = *frame_;
    const Texture* texture = f.texture();
    const double tw = texture->width(), th = texture->height();
    // Keeps the divisions by tw and th below from dividing by zero.
    if (tw <= 0 || th <= 0) return;

    // Where the trimmed picture lies in the sprite, and where it lies in the texture.
    const Rect place = f.trimmedRectInOriginal();
    double x0 = place.minX(), x1 = place.maxX();
    const double y0 = place.minY(), y1 = place.maxY();
    const Rect r = f.rect();
    // rect() gives the size of the upright picture, so a turned frame swaps it: a 30 x 20 picture
    // takes 20 columns and 30 rows of the texture.
    const double stored_w = f.isRotated() ? r.height : r.width;
    const double stored_h = f.isRotated() ? r.width : r.height;
    const double left = r.x / tw, right = (r.x + stored_w) / tw;
    const double top = r.y / th, bottom = (r.y + stored_h) / th;

    // Corners: bottom-left, bottom-right, top-left, top-right.
    Vec2 uv[4];
    if (f.isRotated()) {
        // Stored a quarter turn clockwise: the picture's left edge runs along the stored top row.
        uv[0] = {left, top};
        // The two left corners differ in u here; Renderer::drawQuad tells a turned frame by that
        // and draws it as four triangles.
        uv[1] = {left, bottom};
        uv[2] = {right, top};
        uv[3] = {right, bottom};
    } else {
        uv[0] = {left, bottom};
        uv[1] = {right, bottom};
        uv[2] = {left, top};
        uv[3] = {right, top};
    }
    if (isFlipX()) {
        const double w = contentSize().width;
        // Mirrors about the middle of the content size, not of the trimmed picture. With w = 100,
        // a picture from 10 to 40 moves to 60 to 90. Swapping first keeps x0 below x1, so the uv
        // swaps alone turn the image round.
        std::swap(x0, x1);
        x0 = w - x0;
        x1 = w - x1;
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    const Color3B c = color();
    renderer.drawQuad(f.texture(), nodeToWorld, corners, uv, {c.r, c.g, c.b, opacity()});
}

}  // namespace platform
