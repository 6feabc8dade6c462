#pragma once

#include <functional>

#include "platform/core/Geometry.h"

namespace platform {

/// One finger on the screen, in design coordinates.
struct Touch {
    int id = 0;
    Vec2 location;          // where it is now
    Vec2 previousLocation;  // where it was at the last event
    Vec2 startLocation;     // where it began
};

/// What a node that takes touches is told of them.
struct TouchHandler {
    std::function<bool(const Touch&)> began;  // return true to claim
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;  // defaults to `ended` when empty
};

}  // namespace platform
