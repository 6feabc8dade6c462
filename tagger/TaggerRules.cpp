/*
 * Finds the court line nearest a height; on a tie the strict comparison keeps the lower-numbered
 * line.
 */
#include "tagger/TaggerRules.h"

#include <cmath>

namespace lantag::taggerRules {

int lineAt(double y) {
    int nearest = 1;
    for (int line = 2; line <= court::kLineY.count; ++line)
        if (std::abs(y - court::kLineY[line]) < std::abs(y - court::kLineY[nearest])) nearest = line;
    return nearest;
}

}  // namespace lantag::taggerRules
