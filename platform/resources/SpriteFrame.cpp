/*
 * Builds frames and works out where the trimmed part sits in the original picture.
 */
#include "platform/resources/SpriteFrame.h"

namespace platform {

SpriteFrame::SpriteFrame(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize,
                         std::string name)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize),
      name_(std::move(name)) {}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize,
                                 std::string name) {
    return make<SpriteFrame>(texture, rect, rotated, offset, originalSize, std::move(name));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, std::string name) {
    if (!texture) return nullptr;
    const Size size = texture->size();
    return create(texture, {0, 0, size.width, size.height}, false, {}, size, std::move(name));
}

// The offset is between centres, so half the size difference turns it into a corner: a 60 x 40
// part of a 100 x 80 original with offset (5, -10) lies at (25, 10). rect_ is unturned, so
// rotation needs no case.
Rect SpriteFrame::trimmedRectInOriginal() const {
    return {(originalSize_.width - rect_.width) / 2 + offset_.x,
            (originalSize_.height - rect_.height) / 2 + offset_.y, rect_.width, rect_.height};
}

}  // namespace platform
