/*
 * Picks the detours with the best total score that share no backbone pose, then writes them into
 * the backbone's pose list. SpliceDetours copies the backbone forward in a single pass, so it
 * relies on the ascending, non-overlapping order SelectDetours returns.
 */
#include "toolpath/fouraxis/contours/DetourSelection.h"

#include <algorithm>

namespace FourAxisContours {

std::vector<DetourCandidate> SelectDetours(std::vector<DetourCandidate> candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const DetourCandidate& l, const DetourCandidate& r) {
                         return l.last != r.last ? l.last < r.last : l.first < r.first;
                     });
    const std::size_t m = candidates.size();
    // p[j]: the latest i < j ending strictly before j begins, -1 for none.
    std::vector<std::int64_t> p(m, -1);
    // The order by last makes the first hit of the backward walk the latest compatible one.
    // Sharing a pose counts as overlap: for (0,4), (4,7), (5,9) p becomes -1, -1, 0.
    for (std::size_t j = 0; j < m; ++j)
        for (std::int64_t i = std::int64_t(j) - 1; i >= 0; --i)
            if (candidates[std::size_t(i)].last < candidates[j].first) {
                p[j] = i;
                break;
            }
    // best[j] is the highest total over the first j candidates; p = -1 leads to best[0] = 0, so no
    // special case is needed.
    std::vector<float> best(m + 1, 0.0f);
    const auto taken = [&](std::size_t j) {
        return candidates[j].score + best[std::size_t(p[j] + 1)];
    };
    for (std::size_t j = 0; j < m; ++j)
        best[j + 1] = taken(j) > best[j] ? taken(j) : best[j];
    std::vector<DetourCandidate> selected;
    for (std::int64_t j = std::int64_t(m) - 1; j >= 0;) {
        // Must be the same strict comparison as in the filling loop, or the walk back leaves the
        // path that gave the total. A candidate that only ties, such as one scoring zero, is left
        // out.
        if (taken(std::size_t(j)) > best[std::size_t(j)]) {
            selected.push_back(candidates[std::size_t(j)]);
            j = p[std::size_t(j)];
        } else {
            --j;
        }
    }
    std::reverse(selected.begin(), selected.end());
    return selected;
}

std::vector<PipelinePose> SpliceDetours(const std::vector<PipelinePose>& backbone,
                                        const std::vector<DetourCandidate>& selected)
{
    std::vector<PipelinePose> out;
    std::size_t next = 0;
    for (const DetourCandidate& c : selected) {
        if (c.last >= backbone.size() || c.first < next || c.poses.empty())
            continue;
        out.insert(out.end(), backbone.begin() + std::ptrdiff_t(next),
                   backbone.begin() + std::ptrdiff_t(c.first + 1));
        // The first detour pose repeats backbone pose first, which was just copied. With first = 2
        // and last = 5 the output is poses 0 to 2, the detour from its second pose on, then pose 6
        // onwards.
        out.insert(out.end(), c.poses.begin() + 1, c.poses.end());
        next = std::size_t(c.last) + 1;
    }
    if (next < backbone.size())
        out.insert(out.end(), backbone.begin() + std::ptrdiff_t(next), backbone.end());
    return out;
}

} // namespace FourAxisContours
