/*
 * Splits each contour of a layer into runs of neighbouring pieces whose direction intervals
 * overlap from one piece to the next. The method is greedy: every round grows a candidate from
 * each free piece and each of its intervals, keeps the best and marks its pieces as used. The used
 * flags live in the layer and stop later runs from crossing pieces already taken. Rounds repeat
 * until no free piece has an interval left.
 */
#include "toolpath/fouraxis/roughing/CoarseMdsSegments.h"

#include "toolpath/fouraxis/roughing/ReachIntervals.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace CoarsePath4d {

namespace {

// A possible run with the figures that rank it; the reach figures count the directions in the
// interval chosen for each piece.
struct MdsCandidate
{
    FourAxisContours::MdsSegment Segment;
    float Length = 0.0f;
    int MinimumReach = 0;
    float MeanReach = 0.0f;
};

// Grows backwards first and hands those pieces to the forward walk as visited, so a closed contour
// yields no piece twice. If all 10 pieces of a contour chain, the backward walk takes 9 and the
// forward walk none.
MdsCandidate candidateFrom(const std::vector<AtomicSegment>& contour, std::int32_t start,
                           const FourAxisContours::DirectionArc& interval)
{
    std::set<std::int32_t> visited{start};
    const auto back = GrowSegmentRun(contour, start, interval, -1, visited);
    for (const auto& entry : back)
        visited.insert(entry.first);
    const auto forward = GrowSegmentRun(contour, start, interval, +1, visited);

    MdsCandidate c;
    // The backward walk lists pieces going away from the start, so it is read in reverse to get
    // contour order: start 5, back 4, 3 and forward 6 give 3, 4, 5, 6.
    for (auto it = back.rbegin(); it != back.rend(); ++it) {
        c.Segment.atoms.push_back(it->first);
        c.Segment.arcs.push_back(it->second);
    }
    c.Segment.atoms.push_back(start);
    c.Segment.arcs.push_back(interval);
    for (const auto& entry : forward) {
        c.Segment.atoms.push_back(entry.first);
        c.Segment.arcs.push_back(entry.second);
    }
    int sum = 0;
    c.MinimumReach = 72;
    for (std::size_t k = 0; k < c.Segment.atoms.size(); ++k) {
        const AtomicSegment& s = contour[std::size_t(c.Segment.atoms[k])];
        c.Length += glm::length(s.End - s.Start);
        const int count = c.Segment.arcs[k].directions.Count();
        sum += count;
        c.MinimumReach = std::min(c.MinimumReach, count);
    }
    // The start piece is in the list, so the divisor is at least 1.
    c.MeanReach = float(sum) / float(c.Segment.atoms.size());
    return c;
}

// Piece count decides first, whatever the lengths: 12 short pieces beat 11 long ones. Lengths
// within 1e-5 count as equal, so rounding does not hide the reach comparisons. A full tie returns
// false, which keeps the candidate found first.
bool betterMdsCandidate(const MdsCandidate& c, const MdsCandidate& best)
{
    const std::size_t n = c.Segment.atoms.size(), m = best.Segment.atoms.size();
    if (n != m)
        return n > m;
    if (std::fabs(c.Length - best.Length) > 1e-5f)
        return c.Length > best.Length;
    if (c.MinimumReach != best.MinimumReach)
        return c.MinimumReach > best.MinimumReach;
    return c.MeanReach > best.MeanReach;
}

} // namespace

std::vector<std::pair<std::int32_t, FourAxisContours::DirectionArc>>
GrowSegmentRun(const std::vector<AtomicSegment>& contour, std::int32_t start,
               const FourAxisContours::DirectionArc& interval, int step,
               const std::set<std::int32_t>& visited)
{
    std::vector<std::pair<std::int32_t, FourAxisContours::DirectionArc>> run;
    const std::int32_t n = std::int32_t(contour.size());
    if (n < 2)
        return run;
    FourAxisContours::DirectionArc current = interval;
    std::int32_t position = start;
    std::int32_t count = 1;
    for (;;) {
        // The remainder of a negative number is negative in C++, hence the second step: from piece
        // 0 of 5 going back, -1 becomes 4.
        const std::int32_t t = ((position + step) % n + n) % n;
        const AtomicSegment& piece = contour[std::size_t(t)];
        if (t == start || piece.Used || visited.count(t) || piece.ReachIntervals.empty())
            break;
        const FourAxisContours::DirectionArc* chosen = nullptr;
        // Starting below zero means the first interval is always chosen, even without overlap; the
        // check after the loop then ends the run.
        int bestShared = -1, bestSize = -1;
        for (const FourAxisContours::DirectionArc& candidate : piece.ReachIntervals) {
            const int shared = candidate.directions.Overlap(current.directions);
            const int size = candidate.directions.Count();
            if (shared > bestShared || (shared == bestShared && size > bestSize)) {
                chosen = &candidate;
                bestShared = shared;
                bestSize = size;
            }
        }
        if (bestShared <= 0)
            break;
        run.emplace_back(t, *chosen);
        // The next piece is compared with this interval, not with the start's, so directions may
        // drift along a run. Bins 1-5, 4-9 and 8-12 chain although the first and last share none.
        current = *chosen;
        position = t;
        if (++count >= n)
            break;
    }
    return run;
}

MdsSegmentList BuildMdsSegments(RoughingLayer& layer)
{
    MdsSegmentList list;
    for (std::size_t c = 0; c < layer.Contours.size(); ++c) {
        auto& contour = layer.Contours[c];
        std::size_t remaining = contour.size();
        // Every round that finds a candidate takes at least its start piece, so the loop ends.
        // Pieces already used on entry are not subtracted from remaining; the branch for no
        // candidate ends the loop in that case.
        while (remaining > 0) {
            bool found = false;
            MdsCandidate best;
            for (std::size_t i = 0; i < contour.size(); ++i) {
                if (contour[i].Used || contour[i].ReachIntervals.empty())
                    continue;
                for (const FourAxisContours::DirectionArc& interval : contour[i].ReachIntervals) {
                    MdsCandidate candidate = candidateFrom(contour, std::int32_t(i), interval);
                    if (!found || betterMdsCandidate(candidate, best)) {
                        best = std::move(candidate);
                        found = true;
                    }
                }
            }
            // Any piece still free here has no interval at all, since one interval is enough to
            // form a run of one piece.
            if (!found) {
                for (AtomicSegment& s : contour)
                    if (!s.Used) {
                        s.Used = true;
                        ++list.Unmachinable;
                    }
                break;
            }
            // A run holds no piece twice, so remaining drops by exactly the pieces taken and
            // cannot wrap below zero.
            for (const std::int32_t atom : best.Segment.atoms) {
                contour[std::size_t(atom)].Used = true;
                --remaining;
            }
            best.Segment.layer = layer.Slice;
            best.Segment.contour = std::int32_t(c);
            list.Segments.push_back(std::move(best.Segment));
        }
    }
    return list;
}

} // namespace CoarsePath4d
