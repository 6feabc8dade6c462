/*
 * Builds the outline from child labels that copy the text as it is now, so a changed text needs
 * another call.
 */
#include "shell/Stroke.h"

namespace lantag {

void addOutline(platform::Label* label, double fontSize, platform::Size box,
                platform::TextAlignment alignment, platform::Color3B color) {
    if (!label) return;
    // Keeps repeated calls from piling up outlines; every other child goes too.
    label->removeAllChildren(true);
    const platform::Size size = label->contentSize();
    const double cx = size.width / 2;
    const double cy = size.height / 2;
    // A 100 x 20 label gets copies at (51, 11), (49, 11), (51, 9) and (49, 9).
    const platform::Vec2 offsets[4] = {{cx + 1, cy + 1}, {cx - 1, cy + 1}, {cx + 1, cy - 1}, {cx - 1, cy - 1}};
    for (const platform::Vec2& at : offsets) {
        platform::Label* copy = platform::Label::create(label->getString(), kStrokeFont, fontSize, box, alignment);
        if (!copy) continue;
        copy->setPosition(at);
        copy->setColor(color);
        label->addChild(copy, -1);
    }
}

}  // namespace lantag
