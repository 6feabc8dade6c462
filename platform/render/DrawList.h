#pragma once
// What one frame shows, handed to the renderer by whoever runs the scenes (the director, with
// its transitions): whole trees drawn one after another, each whole or faded to an opacity,
// then a cover of one colour over the whole screen, then the frame-rate overlay.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {

class Node;

struct DrawList {
    struct Root {
        Node* node = nullptr;
        std::optional<uint8_t> fade;  // drawn at this opacity (0..255) when set
    };
    struct Cover {
        Color3B color;
        double amount = 0;  // 0 (clear) to 1 (the colour alone)
    };
    std::vector<Root> roots;  // first drawn first
    std::optional<Cover> cover;
    bool stats = false;  // the frame-rate overlay on top

    /// One tree drawn whole, nothing else.
    static DrawList of(Node& root) { return {{{&root, std::nullopt}}, std::nullopt, false}; }
};

}  // namespace platform
