/*
 * Picks the court line nearest a height and the first touching pair of hit strips, from its
 * arguments alone.
 */
#include "tagger/TaggerRules.h"

#include <cmath>

namespace lantag::taggerRules {

int lineAt(double y) {
    int nearest = 1;
    // On a tie the lower-numbered line stays, since the comparison is strict.
    for (int line = 2; line <= court::kLineY.count; ++line)
        if (std::abs(y - court::kLineY[line]) < std::abs(y - court::kLineY[nearest])) nearest = line;
    return nearest;
}

TagPair findTag(const PerMember<Rect>& runnerRects, const PerMember<Rect>& taggerRects) {
    for (int runner = 1; runner <= court::kMembers; ++runner)
        for (int tagger = 1; tagger <= court::kMembers; ++tagger)
            if (runnerRects[runner].intersects(taggerRects[tagger])) return {runner, tagger};
    return {};
}

}  // namespace lantag::taggerRules
