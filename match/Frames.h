#pragma once
// Frame animations from named sprite frames of the frame cache.

#include <functional>
#include <string>

namespace platform {
class Animate;
}

namespace lantag {

/// Frames `first`..`last`, named by `nameOf(frame number)`, `delayPerFrame` seconds each, as
/// one animation action; frames missing from the cache are left out (null when none is there).
platform::Animate* animateFrames(const std::function<std::string(int)>& nameOf, int first, int last,
                                 double delayPerFrame);

}  // namespace lantag
