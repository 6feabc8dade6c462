/*
 * Shows text as a ready-made picture on one quad. Setters that change the text or style call
 * render, which stores the texture, the text's size and the surface generation; draw compares that
 * generation and renders again only when it is stale.
 */
#include "platform/nodes/Label.h"

#include "platform/render/Renderer.h"
#include "platform/resources/Texture.h"

namespace platform {

Label::Label(std::string text, TextStyle style) : text_(std::move(text)), style_(std::move(style)) {
    setAnchorPoint({0.5, 0.5});
}

Label::~Label() = default;

Label* Label::create(const std::string& text, const std::string& fontFile, double fontSize, Size box,
                     Alignment alignment) {
    return make<Label>(text, TextStyle{fontFile, fontSize, box, alignment});
}

bool Label::init() {
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    render();
}

void Label::setFontFile(const std::string& fontFile) {
    // Each single-field setter edits a copy, so setStyle can compare it with the current style and
    // skip needless renders.
    TextStyle s = style_;
    s.fontFile = fontFile;
    setStyle(s);
}

void Label::setFontSize(double size) {
    TextStyle s = style_;
    s.fontSize = size;
    setStyle(s);
}

void Label::setDimensions(Size box) {
    TextStyle s = style_;
    s.box = box;
    setStyle(s);
}

void Label::setAlignment(Alignment alignment) {
    TextStyle s = style_;
    s.alignment = alignment;
    setStyle(s);
}

void Label::shrinkToWidth(double width) {
    // Text 200 wide with a limit of 150 gets scale 0.75; a limit of zero or less gives 1. The
    // unscaled size is used, so repeated calls don't compound. Call again after a text change,
    // since render leaves the scale alone.
    const double scale = textSize_.width > width && width > 0 ? width / textSize_.width : 1;
    setScale(scale);
}

void Label::render() {
    ++renders_;
    renderedGeneration_ = Texture::surfaceGeneration();
    Size size;
    texture_ = renderText(text_, style_, size, &textSize_);
    setContentSize(size);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // After the drawing surface was lost, the picture is made again.
    if (renderedGeneration_ != Texture::surfaceGeneration()) render();
    if (!texture_) return;
    const double w = texture_->width(), h = texture_->height();
    // The picture hangs from the box's top: 20 high in a box of 50, it covers y 30 to 50.
    const double top = contentSize().height;
    const Vec2 corners[4] = {{0, top - h}, {w, top - h}, {0, top}, {w, top}};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    const Color3B c = color();
    renderer.drawQuad(texture_.get(), nodeToWorld, corners, uv, {c.r, c.g, c.b, opacity()});
}

}  // namespace platform
