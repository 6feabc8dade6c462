#pragma once
// The one-point outline of a text label: four copies of its text, one point off
// diagonally in each direction, drawn behind it in the outline colour.

#include "platform/core/Geometry.h"
#include "platform/nodes/Label.h"
#include "shell/Assets.h"

namespace lantag {

/// The outline's font.
inline constexpr const char* kStrokeFont = assets::kTextFont;

/// Replaces the outline of `label` (its children) with four copies of its current text in
/// `color`, made with the given font size, box and alignment, at z -1 inside the label.
void addOutline(platform::Label* label, double fontSize, platform::Size box,
                platform::TextAlignment alignment, platform::Color3B color);

}  // namespace lantag
