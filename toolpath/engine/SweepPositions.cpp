#include "toolpath/engine/SweepPositions.h"

#include <cmath>
#include <cstddef>

namespace OffsetEngine {

namespace {

// A sequence this long (4 M positions, 16 MB) is kept; finer ones are not.
constexpr double kMostKeptPositions = 4194304.0;

} // namespace

const std::vector<float>* keptSweepPositions(double spacing)
{
    if (!(2.0 * kSweepLimit / spacing <= kMostKeptPositions))
        return nullptr;
    // Each position depends on every step before it, so the sequence is
    // built whole once and searched.
    thread_local double keptSpacing = std::nan("");
    thread_local std::vector<float> kept;
    if (!(keptSpacing == spacing)) {
        kept.clear();
        for (float f = -static_cast<float>(kSweepLimit); f < static_cast<float>(kSweepLimit);
             f = nextSweepPosition(f, spacing))
            kept.push_back(f);
        keptSpacing = spacing;
    }
    return &kept;
}

} // namespace OffsetEngine
