#pragma once
// Text made into a picture, white on transparent (labels tint it by their colour).

#include <string>

#include "platform/core/Geometry.h"

namespace platform {

class Texture;

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
    std::string fontFile;
    double fontSize = 12;
    Size box;  // zero: the text's own size
    TextAlignment alignment = TextAlignment::Left;
    bool operator==(const TextStyle&) const = default;
};

/// The picture of `text` (autoreleased; null when there is nothing to show or the font cannot
/// be opened, which is reported once). `size` becomes the text's size on the screen: the box
/// where there is one, else the lines' widest width and their height. Lines sit from the top
/// of the box; '\n' breaks lines, a box width wraps them at spaces; spaces keep their width.
/// `textSize`, when given, becomes the lines' own size (widest width, their height) whatever
/// the box: what a box too narrow for its text lets spill over.
Texture* renderText(const std::string& text, const TextStyle& style, Size& size, Size* textSize = nullptr);

}  // namespace platform
