#pragma once
// One picture inside an atlas texture. Atlases may trim the transparent border of a picture
// and may store it turned a quarter turn clockwise to pack it tighter; a frame knows how to
// put it back: drawn, it fills `originalSize` with the trimmed part at its place.

#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/resources/Texture.h"

namespace platform {

class SpriteFrame : public Ref {
public:
    /// A frame of `texture`. `rect` is where the trimmed picture lies in the texture, in
    /// pixels from the texture's top-left, with the picture's own (unturned) width and height;
    /// `rotated`: stored a quarter turn clockwise, so it covers rect.height x rect.width pixels
    /// there. `offset`: the trimmed part's centre minus the original's centre (y up).
    static SpriteFrame* create(Texture* texture, Rect rect, bool rotated, Vec2 offset,
                               Size originalSize, std::string name = "");
    /// The whole texture as one untrimmed frame.
    static SpriteFrame* createWithTexture(Texture* texture, std::string name = "");

    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    /// The trimmed part inside the original picture, from its bottom-left (y up).
    Rect trimmedRectInOriginal() const;
    /// The frame's name in the frame cache ("" for a frame made from a picture file).
    const std::string& name() const { return name_; }

protected:
    SpriteFrame(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize, std::string name);
    bool init() { return texture_.get() != nullptr; }
    template <class T, class... A>
    friend T* make(A&&...);

private:
    RefPtr<Texture> texture_;  // held, so a frame outlives its atlas's unloading
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace platform
