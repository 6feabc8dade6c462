/*
 * Stateless lookups for the court: picture names, the tapped tile, tags, arrow heights and walking
 * times, each worked out from its arguments and fixed constants.
 */
#include "match/Court.h"

#include "platform/core/Format.h"

namespace lantag::court {

std::string teamFrameName(int team, int member, const char* poseLetter, int frame) {
    return platform::format(assets::kTeamFigureFrame, team, member, poseLetter, frame);
}

std::string numberFrameName(int team, int member) { return platform::format(assets::kTeamNumberFrame, team, member); }

int tileAt(const std::vector<Rect>& tapRects, Vec2 point) {
    // Neighbouring tiles share edges, so order decides: x = 81 ends tile 0 (12 + 69) and starts
    // tile 1, and tile 0 wins.
    for (std::size_t i = 0; i < tapRects.size(); ++i)
        if (tapRects[i].containsPoint(point)) return static_cast<int>(i);
    return -1;
}

TagPair findTag(const HitRects& strips) {
    // Members count from 1, which leaves {0, 0} free to mean no tag.
    for (int runner = 1; runner <= kMembers; ++runner)
        for (int tagger = 1; tagger <= kMembers; ++tagger)
            if (strips.runnerRects[runner].intersects(strips.taggerRects[tagger])) return {runner, tagger};
    return {};
}

ArrowHeight arrowHeight(int team, int member) {
    // Only the team is checked here; `member` must already be 1 to 5.
    if (team < 1 || team > kArrowHeights.count) return kDefaultArrowHeight;
    return kArrowHeights[team][member];
}

float walkTime(Vec2 from, Vec2 to) {
    return static_cast<float>(from.distanceTo(to) / kWalkUnitsPerSecond);
}

}  // namespace lantag::court
