#include "ui/schemes/base/ContourNestingParity.h"

#include <utility>

ContourNestingParity classifyByNestingParity(const std::vector<int>& containers,
                                             std::size_t ringCount)
{
    ContourNestingParity result;
    if (containers.size() != ringCount)
        return result;
    for (const int container : containers)
        if (container >= 0 && static_cast<std::size_t>(container) >= ringCount)
            return result;
    std::vector<bool> keep(ringCount, false);
    bool anyKept = false;
    for (std::size_t ring = 0; ring < ringCount; ++ring) {
        // A sound chain visits each other ring at most once; more steps mean
        // the answer loops.
        std::size_t depth = 0;
        for (int at = containers[ring]; at >= 0; at = containers[static_cast<std::size_t>(at)]) {
            if (++depth > ringCount - 1)
                return result;
        }
        keep[ring] = depth % 2 == 0;
        anyKept = anyKept || keep[ring];
    }
    if (!anyKept)
        return result;
    result.accepted = true;
    result.keep = std::move(keep);
    return result;
}
