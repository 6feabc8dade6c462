#pragma once
// A line (or lines) of text in a TrueType font. The box is the label's content size and the
// text sits at its top, aligned left, centred or right; with no box the content size is the
// text's own size. Spaces keep their width, trailing ones too; '\n' starts a new line and a
// box width wraps long lines at spaces. The text is drawn white and tinted by the colour, so
// a colour change costs nothing; the picture is made again only when the text or the style
// (font, size, box, alignment) change. Anchor at the centre.

#include <string>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/resources/TextImage.h"

namespace platform {

class Texture;

class Label : public Node {
public:
    using Alignment = TextAlignment;

    /// A label of `text` in the font file (found through FileUtils::fullPathForFont) at
    /// `fontSize` points. A font that cannot be opened: one warning naming it, no text shown.
    static Label* create(const std::string& text, const std::string& fontFile, double fontSize,
                         Size box = {}, Alignment alignment = Alignment::Left);
    std::string kindName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& fontFile() const { return style_.fontFile; }
    void setFontSize(double size);
    double fontSize() const { return style_.fontSize; }
    /// The box (zero: the text's own size).
    void setDimensions(Size box);
    Size dimensions() const { return style_.box; }
    void setAlignment(Alignment alignment);
    Alignment alignment() const { return style_.alignment; }

    /// The text's own size: its widest line and the lines' height, in the label's points
    /// (before any scale); may be wider than the box when the text does not fit it.
    Size textSize() const { return textSize_; }
    /// Scales the label down, evenly, so that its text is at most `width` points wide; a text
    /// that fits keeps scale 1. Its outline (its children) shrinks with it.
    void shrinkToWidth(double width);

    /// How many times the text's picture was made (for tests of the re-rendering rule).
    int renderCount() const { return renders_; }
    /// The picture the text is shown with (null for no text); labels of the same text and
    /// style share one, so an outline's copies cost no drawing of their own.
    const Texture* texture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Label(std::string text, TextStyle style);
    ~Label() override;
    bool init() override;
    template <class T, class... A>
    friend T* make(A&&...);

private:
    void setStyle(const TextStyle& style);
    void render();

    std::string text_;
    TextStyle style_;
    RefPtr<Texture> texture_;
    Size textSize_;
    uint64_t renderedGeneration_ = 0;
    int renders_ = 0;
};

}  // namespace platform
