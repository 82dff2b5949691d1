#include "libcutsim/src/DexelOps.h"

#include <algorithm>

namespace cutsim {

void SubtractDexel(Dexel& stock, const Dexel& tool, float z)
{
    auto& seg = stock.segments;
    std::int32_t i = 0;
    std::int32_t j = 0;
    while (i < stock.count && j < tool.count) {
        const float s0 = seg[static_cast<std::size_t>(i)].zMin;
        const float s1 = seg[static_cast<std::size_t>(i)].zMax;
        const float t0 = tool.segments[static_cast<std::size_t>(j)].zMin + z;
        const float t1 = tool.segments[static_cast<std::size_t>(j)].zMax + z;
        if (t0 > s1) { // stock segment wholly below
            ++i;
        } else if (s0 > t1) { // tool segment wholly below
            ++j;
        } else if (t0 <= s0 && s1 <= t1) { // covered: delete it
            std::copy(seg.begin() + i + 1, seg.begin() + stock.count, seg.begin() + i);
            --stock.count;
        } else if (t1 > s1) { // the tool takes the top
            seg[static_cast<std::size_t>(i)].zMax = t0;
            ++i;
        } else if (s0 > t0) { // the tool takes the bottom
            // The tool segment ends inside this stock segment, so it is
            // done; the rest of the segment stays under test against the
            // tool segments above it.
            seg[static_cast<std::size_t>(i)].zMin = t1;
            ++j;
        } else { // the tool lies inside: split
            const std::int32_t count = std::min(stock.count + 1, kMaxDexelSegments);
            for (std::int32_t k = count - 1; k >= i + 2; --k)
                seg[static_cast<std::size_t>(k)] = seg[static_cast<std::size_t>(k - 1)];
            stock.count = count;
            seg[static_cast<std::size_t>(i)] = {s0, t0};
            if (i + 1 < count)
                seg[static_cast<std::size_t>(i + 1)] = {t1, s1};
            // The tool segment lay wholly inside, so it is done; the upper
            // piece meets the tool segments above it next.
            ++i;
            ++j;
        }
    }
}

} // namespace cutsim
