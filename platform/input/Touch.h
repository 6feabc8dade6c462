#pragma once

#include "platform/core/Geometry.h"

namespace platform {

/// One finger on the screen, in design coordinates.
struct Touch {
    int id = 0;
    Vec2 location;          // where it is now
    Vec2 previousLocation;  // where it was at the last event
    Vec2 startLocation;     // where it began
};

}  // namespace platform
