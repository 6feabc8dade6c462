#pragma once
// A picture on the screen: a whole picture file or one named frame of an atlas. The anchor
// is the centre and the content size is the frame's original (untrimmed) size. A frame that
// is not in the cache, or a file that is missing or not a picture, shows a magenta checker
// (after one warning naming it).

#include <string>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/resources/SpriteFrame.h"

namespace platform {

class Sprite : public Node {
public:
    /// A sprite showing a picture file ("ui_bg.png"), through the engine's texture cache.
    static Sprite* create(const std::string& file);
    /// A sprite showing a frame of the engine's frame cache ("back.png").
    static Sprite* createWithSpriteFrameName(const std::string& name);
    /// A sprite showing a given frame (null shows the placeholder).
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    std::string kindName() const override { return "Sprite"; }

    /// Shows another frame; the content size becomes its original size.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows the named frame of the engine's frame cache (the placeholder when it is not
    /// there).
    void setSpriteFrame(const std::string& name);
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    /// Frame animations: `frame` is a SpriteFrame (anything else is ignored).
    void setDisplayFrame(Ref* frame) override;
    Ref* displayFrame() const override { return frame_.get(); }

    /// The frame name shown ("" for a picture file), for node dumps; a missing frame keeps the
    /// name that was asked for.
    const std::string& frameName() const { return frameName_; }
    /// The picture file shown ("" for a frame), as it was named.
    const std::string& fileName() const { return fileName_; }
    /// Whether the magenta stand-in is shown.
    bool isPlaceholder() const { return placeholder_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();
    ~Sprite() override;
    template <class T, class... A>
    friend T* make(A&&...);

private:
    void showFrame(SpriteFrame* frame);
    void showPlaceholder();

    RefPtr<SpriteFrame> frame_;
    std::string frameName_;
    std::string fileName_;
    bool placeholder_ = false;
};

}  // namespace platform
