/*
 * Builds one animation action from numbered frame names, looking each up in the director's frame
 * cache.
 */
#include "match/Frames.h"

#include <vector>

#include "platform/actions/Action.h"
#include "platform/director/Director.h"
#include "platform/resources/FrameCache.h"

namespace lantag {

platform::Animate* animateFrames(const std::function<std::string(int)>& nameOf, int first, int last,
                                 double delayPerFrame) {
    std::vector<platform::Ref*> frames;
    platform::FrameCache& cache = platform::Director::get().frameCache();
    // Frames run upwards only: with `last` below `first` the loop adds nothing and the result is
    // null.
    for (int f = first; f <= last; ++f)
        if (platform::SpriteFrame* frame = cache.spriteFrameByName(nameOf(f))) frames.push_back(frame);
    if (frames.empty()) return nullptr;
    return platform::Animate::create(platform::Animation::create(frames, delayPerFrame));
}

}  // namespace lantag
