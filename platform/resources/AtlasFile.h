#pragma once
// Reading an atlas file (property-list XML) into plain frame descriptions.

#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform::atlas {

struct FrameEntry {
    std::string name;
    Rect rect;  // in texture pixels from the top-left; the picture's own width and height
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct AtlasData {
    std::vector<FrameEntry> frames;
    std::string textureFile;  // as the metadata names it ("" when it names none)
};

/// Parses the XML text of an atlas. Returns false with `error` set when it is not a
/// property list with a `frames` dictionary, or a frame's geometry cannot be read.
bool parse(const std::string& xml, AtlasData& out, std::string& error);

/// "{{x,y},{w,h}}", "{x,y}": the numbers in a geometry string; false unless there are `count`.
bool parseNumbers(const std::string& text, double* numbers, int count);

}  // namespace platform::atlas
