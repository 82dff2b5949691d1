#pragma once
// The running positions of a scan-line sweep: from -kSweepLimit by the
// spacing, each step rounded to single precision, as the lines' places have
// always been. A small region meets only a few of the tens of thousands of
// positions, so only those are visited.

#include "toolpath/engine/ScanLines.h"

#include <algorithm>
#include <vector>

namespace OffsetEngine {

// The next position after f.
inline float nextSweepPosition(float f, double spacing)
{
    return static_cast<float>(static_cast<double>(f) + spacing);
}

// The whole ascending sequence for a valid spacing, kept per thread for the
// last spacing asked; null for a sweep too fine to keep (spacing below
// about 0.0024), which is then stepped through.
const std::vector<float>* keptSweepPositions(double spacing);

// Calls visit(f) for every position f of the sweep with from <= f <= to,
// in ascending order. The spacing must be valid (isSweepSpacingValid).
template <class Visit>
void forEachSweepPosition(double spacing, double from, double to, Visit&& visit)
{
    if (!(from <= to))
        return;
    if (const std::vector<float>* all = keptSweepPositions(spacing)) {
        auto it = std::lower_bound(all->begin(), all->end(), from,
                                   [](float f, double bound) { return f < bound; });
        for (; it != all->end() && *it <= to; ++it)
            visit(*it);
        return;
    }
    for (float f = -static_cast<float>(kSweepLimit); f < static_cast<float>(kSweepLimit) && f <= to;
         f = nextSweepPosition(f, spacing))
        if (f >= from)
            visit(f);
}

} // namespace OffsetEngine
