#include "simulation/DexelGrid.h"

#include <algorithm>
#include <cmath>

namespace tridexel {

RemovedSpan subtractInterval(DexelIntervalList& dexel, double a, double b)
{
    RemovedSpan span;
    if (!std::isfinite(a) || !std::isfinite(b) || !(a < b)) {
        return span;
    }
    // The intervals that overlap [a, b] are one run [first, last) of the
    // sorted list; only the run's two ends can keep material.
    std::size_t first = 0;
    while (first < dexel.size() && dexel[first].end <= a) {
        ++first;
    }
    std::size_t last = first;
    while (last < dexel.size() && dexel[last].begin < b) {
        ++last;
    }
    if (first == last) {
        return span;
    }
    const DexelInterval head = dexel[first];
    const DexelInterval tail = dexel[last - 1];
    span.removed = true;
    span.low = std::max(head.begin, a);
    span.high = std::min(tail.end, b);
    DexelInterval keep[2];
    std::size_t kept = 0;
    if (head.begin < a) {
        keep[kept++] = {head.begin, a};
    }
    if (b < tail.end) {
        keep[kept++] = {b, tail.end};
    }
    const auto at = dexel.begin() + static_cast<std::ptrdiff_t>(first);
    const std::size_t run = last - first;
    if (kept <= run) {
        std::copy(keep, keep + kept, at);
        dexel.erase(at + static_cast<std::ptrdiff_t>(kept), at + static_cast<std::ptrdiff_t>(run));
    } else {
        // One interval split in two.
        *at = keep[0];
        dexel.insert(at + 1, keep[1]);
    }
    return span;
}

} // namespace tridexel
