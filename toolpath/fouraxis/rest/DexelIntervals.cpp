// The interval arithmetic of the cylindrical dexel map: every list that
// leaves here is normalised (finite, longer than the tolerance, sorted and
// merged).

#include "toolpath/fouraxis/rest/CylindricalDexelMap.h"

#include <algorithm>
#include <cmath>

namespace Path4d {

// Works in place and in this order: filter, sort, merge. Non-finite values must go first, because
// a NaN would break the ordering std::sort relies on.
void CylindricalDexelMap::NormalizeIntervals(Intervals& list, float tolerance)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [tolerance](const RadialInterval& i) {
                                  return !std::isfinite(i.inner) || !std::isfinite(i.outer) ||
                                         !(i.outer > i.inner + tolerance);
                              }),
               list.end());
    std::sort(list.begin(), list.end(), [](const RadialInterval& a, const RadialInterval& b) {
        return a.inner < b.inner || (a.inner == b.inner && a.outer < b.outer);
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // After sorting, only the last kept interval can touch the next one. With tolerance 0.1,
        // {1, 2} and {2.05, 3} become {1, 3}.
        if (kept > 0 && !(list[i].inner > list[kept - 1].outer + tolerance)) {
            // The maximum matters when the next interval lies wholly inside the kept one.
            list[kept - 1].outer = std::max(list[kept - 1].outer, list[i].outer);
            continue;
        }
        list[kept++] = list[i];
    }
    list.resize(kept);
}

CylindricalDexelMap::Intervals
CylindricalDexelMap::UnionIntervals(const Intervals& a, const Intervals& b, float tolerance)
{
    Intervals both;
    both.reserve(a.size() + b.size());
    both.insert(both.end(), a.begin(), a.end());
    both.insert(both.end(), b.begin(), b.end());
    NormalizeIntervals(both, tolerance);
    return both;
}

CylindricalDexelMap::Intervals
CylindricalDexelMap::DifferenceIntervals(const Intervals& a, const Intervals& b, float tolerance)
{
    // The walk below breaks off early, which is right only for sorted, merged cuts, hence the
    // normalised copy of b.
    Intervals cut = b;
    NormalizeIntervals(cut, tolerance);
    Intervals out;
    for (const RadialInterval& p : a) {
        // s is where the part of p not yet dealt with begins. Taking {2, 3} and {5, 6} from {0,
        // 10} moves s from 0 to 3 to 6 and leaves {0, 2}, {3, 5} and {6, 10}.
        float s = p.inner;
        for (const RadialInterval& q : cut) {
            if (s + tolerance >= q.outer)
                continue;
            if (q.inner >= p.outer - tolerance)
                break;
            if (q.inner > s + tolerance)
                out.push_back({s, std::min(p.outer, q.inner)});
            s = std::max(s, q.outer);
            if (s >= p.outer - tolerance)
                break;
        }
        // What remains beyond the last cut is kept unless it is no longer than the tolerance.
        if (s < p.outer - tolerance)
            out.push_back({s, p.outer});
    }
    NormalizeIntervals(out, tolerance);
    return out;
}

CylindricalDexelMap::Intervals CylindricalDexelMap::RadialOcclusionGaps(const Intervals& list,
                                                                        float tolerance)
{
    Intervals material = list;
    NormalizeIntervals(material, tolerance);
    if (material.empty())
        return {};
    // The range ends at the outermost material, so open space outside it is no gap: {2, 3} and {5,
    // 6} give {0, 2} and {3, 5}.
    return DifferenceIntervals({{0.0f, material.back().outer}}, material, tolerance);
}

float CylindricalDexelMap::IntervalLength(const Intervals& list)
{
    // Overlaps count twice here, so the list should be normalised first; a reversed interval adds
    // nothing.
    float length = 0.0f;
    for (const RadialInterval& i : list)
        length += std::max(0.0f, i.outer - i.inner);
    return length;
}

} // namespace Path4d
