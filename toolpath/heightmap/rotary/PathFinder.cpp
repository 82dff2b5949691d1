// The machining order of one layer of the cylinder path: the layer's
// samples cut into straight pieces of passes, chained greedily so the tool
// sweeps across neighbouring passes in one sense, turns back when that
// side is exhausted, and jumps to the nearest piece only when neither side
// offers a continuation. Pieces may be run backwards.
#include "toolpath/heightmap/rotary/PathOrder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace fbvh {

namespace {

// The cross coordinate (which pass) and the pass coordinate (where along
// it) of a location for a pass direction.
int crossOf(const LocationIndex& l, int direction)
{
    return direction == 0 ? l.row : l.column;
}

int alongOf(const LocationIndex& l, int direction)
{
    return direction == 0 ? l.column : l.row;
}

// partitionProcessing multiplies the along coordinate by each sample's step before calling
// pathFinder, hence the step as the limit here. With a step of 4, samples at 8 and 12 share a run,
// while 8 and 16 are split. The layer is not compared, so the entry sample of the previous layer
// can join the first run.
bool sameRunNeighbours(const LocationIndex& a, const LocationIndex& b, int direction)
{
    return crossOf(a, direction) == crossOf(b, direction) &&
           std::abs(alongOf(b, direction) - alongOf(a, direction)) <= a.step;
}

double distance(const LocationIndex& a, const LocationIndex& b)
{
    const double dc = double(a.column) - double(b.column);
    const double dr = double(a.row) - double(b.row);
    return std::sqrt(dc * dc + dr * dr);
}

struct Interval
{
    int lo = 0;
    int hi = 0;
};

Interval intervalOf(const LocationSegment& s, int direction)
{
    // The ends are sorted because a piece placed backwards has its first and last swapped.
    const int a = alongOf(s.first, direction);
    const int b = alongOf(s.last, direction);
    return {std::min(a, b), std::max(a, b)};
}

bool overlaps(const Interval& a, const Interval& b)
{
    // Both ends are inclusive: 0..5 and 5..9 overlap at 5.
    return a.lo <= b.hi && b.lo <= a.hi;
}

// The best entry found so far: segment, and whether at its `last`.
struct Choice
{
    std::size_t segment = 0;
    bool atLast = false;
    bool found = false;
};

// Marks an end the piece may not be entered at; real costs stay far below it.
constexpr double kNotAllowed = DBL_MAX;

// Of equal costs the earlier segment wins, and within one segment its
// `first`.
template <typename Costs>
Choice cheapest(const std::vector<LocationSegment>& segments, const std::vector<bool>& placed,
                Costs costs)
{
    Choice choice;
    double best = DBL_MAX;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (placed[i])
            continue;
        // Both ends start as not allowed, so the callback need only write the costs of the ends it
        // permits. Returning false drops the whole piece.
        double atFirst = kNotAllowed;
        double atLast = kNotAllowed;
        if (!costs(segments[i], atFirst, atLast))
            continue;
        if (atFirst != kNotAllowed && atFirst < best) {
            best = atFirst;
            choice = {i, false, true};
        }
        if (atLast != kNotAllowed && atLast < best && atLast < atFirst) {
            best = atLast;
            choice = {i, true, true};
        }
    }
    return choice;
}

// The three tiers of one sweep sense s (+1 or -1) from the current point.
Choice searchSense(const std::vector<LocationSegment>& segments, const std::vector<bool>& placed,
                   const LocationIndex& c, const LocationSegment& reference, int s, int maxGap,
                   int direction)
{
    const int cp = crossOf(c, direction);
    const int cq = alongOf(c, direction);
    const Interval ref = intervalOf(reference, direction);
    const auto ahead = [&](const LocationIndex& l) { return s * (crossOf(l, direction) - cp); };
    // Strictly ahead: a further piece on the current pass gives 0 and is found in neither sense,
    // so only the nearest-piece jump in orderSegments can reach it. Testing the first end is
    // enough, since cutIntoSegments keeps a piece on one pass.
    const auto candidate = [&](const LocationSegment& seg) { return ahead(seg.first) > 0; };

    // First tier: pieces at most maxGap passes away that overlap the piece just placed, by
    // straight distance to the end entered.
    Choice tier1 =
        cheapest(segments, placed, [&](const LocationSegment& seg, double& f, double& l) {
            if (!candidate(seg) || !overlaps(intervalOf(seg, direction), ref))
                return false;
            if (ahead(seg.first) <= maxGap)
                f = distance(c, seg.first);
            if (ahead(seg.last) > 0 && ahead(seg.last) <= maxGap)
                l = distance(c, seg.last);
            return true;
        });
    if (tier1.found)
        return tier1;
    // Second tier: still overlapping, but at any number of passes away.
    Choice tier2 =
        cheapest(segments, placed, [&](const LocationSegment& seg, double& f, double& l) {
            if (!candidate(seg) || !overlaps(intervalOf(seg, direction), ref))
                return false;
            // The pass count decides and the huge divisor leaves the along offset as a tie-break.
            // Three passes over and 500 along costs 3.0000000005, still less than 4 for a piece
            // four passes over and level with the current point.
            f = double(ahead(seg.first)) +
                std::abs(double(alongOf(seg.first, direction) - cq)) / 999999995904.0;
            if (ahead(seg.last) > 0)
                l = double(ahead(seg.last)) +
                    std::abs(double(alongOf(seg.last, direction) - cq)) / 999999995904.0;
            return true;
        });
    if (tier2.found)
        return tier2;
    // Last tier: no overlap needed, and the weight of 100 makes skipping a pass dear but not
    // impossible. One pass over and 50 along costs about 150 and beats two passes over and level,
    // at 202; at 150 along it costs about 250 and loses.
    return cheapest(segments, placed, [&](const LocationSegment& seg, double& f, double& l) {
        if (!candidate(seg))
            return false;
        f = 100.0 * double(ahead(seg.first)) + distance(c, seg.first);
        if (ahead(seg.last) > 0)
            l = 100.0 * double(ahead(seg.last)) + distance(c, seg.last);
        return true;
    });
}

} // namespace

std::vector<LocationSegment> cutIntoSegments(const std::vector<LocationIndex>& locations,
                                             int direction)
{
    std::vector<LocationSegment> segments;
    std::size_t i = 0;
    while (i < locations.size()) {
        std::size_t j = i + 1;
        while (j < locations.size() && sameRunNeighbours(locations[j - 1], locations[j], direction))
            ++j;
        LocationSegment segment;
        segment.first = locations[i];
        segment.last = locations[j - 1];
        // Empty points mark a one-sample piece, which pathFinder tests for; longer pieces carry
        // all their samples, ends included.
        if (j - i > 1)
            segment.points.assign(locations.begin() + std::ptrdiff_t(i),
                                  locations.begin() + std::ptrdiff_t(j));
        segments.push_back(std::move(segment));
        i = j;
    }
    return segments;
}

std::vector<LocationSegment> orderSegments(const std::vector<LocationSegment>& segments, int maxGap,
                                           int direction)
{
    std::vector<LocationSegment> order;
    if (segments.empty())
        return order;
    std::vector<bool> placed(segments.size(), false);
    // The first piece is fixed and run forwards. pathFinder relies on this to find its entry
    // sample at the very front.
    order.push_back(segments[0]);
    placed[0] = true;
    LocationIndex c = segments[0].last;
    // The sense carries over from one placement to the next, so a sweep goes on until its side
    // yields nothing.
    int sense = +1;
    for (std::size_t placement = 1; placement < segments.size(); ++placement) {
        // Reset for each placement; each failed search closes one sense, so the loop below ends
        // after two searches at most.
        bool open[2] = {true, true}; // forward, backward
        Choice choice;
        for (;;) {
            if (!open[0] && !open[1]) {
                // Both ends of each unplaced piece are allowed here, and at least one piece is
                // left, so a choice is found.
                choice = cheapest(segments, placed,
                                  [&](const LocationSegment& seg, double& f, double& l) {
                                      f = distance(c, seg.first);
                                      l = distance(c, seg.last);
                                      return true;
                                  });
                sense = +1;
                break;
            }
            choice = searchSense(segments, placed, c, order.back(), sense, maxGap, direction);
            if (choice.found)
                break;
            open[sense > 0 ? 0 : 1] = false;
            sense = -sense;
        }
        LocationSegment next = segments[choice.segment];
        if (choice.atLast) {
            // Only the ends are swapped; points keep their recorded order and the flag tells
            // pathFinder to read them backwards. A piece from 0 to 40 entered at 40 thus leaves
            // the current point at 0.
            std::swap(next.first, next.last);
            next.reversed = true;
        }
        placed[choice.segment] = true;
        c = next.last;
        order.push_back(std::move(next));
    }
    return order;
}

void FBVH::pathFinder(std::vector<LocationIndex>& locations, int direction, bool isFirst,
                      LocationIndex& last)
{
    if (locations.size() < 2)
        return;
    // The entry location anchors the search where the previous layer
    // ended; it leaves the order again below.
    if (!isFirst)
        locations.insert(locations.begin(), last);
    const std::vector<LocationSegment> segments = cutIntoSegments(locations, direction);
    // The gap limit is the step of the first sample, which is the entry sample when one was
    // inserted.
    std::vector<LocationSegment> order =
        orderSegments(segments, segments.front().first.step, direction);
    locations.clear();
    if (!isFirst && !order.empty()) {
        LocationSegment& head = order.front();
        // The entry formed a piece of its own, so the whole piece goes.
        if (head.points.empty()) {
            order.erase(order.begin());
        } else {
            // The entry was joined to the layer's first run, so only that sample is dropped; at
            // least one other remains.
            head.points.erase(head.points.begin());
            head.first = head.points.front();
        }
    }
    for (const LocationSegment& segment : order) {
        if (segment.points.empty()) {
            locations.push_back(segment.first);
            locations.push_back(segment.last);
        } else if (segment.reversed) {
            locations.insert(locations.end(), segment.points.rbegin(), segment.points.rend());
        } else {
            locations.insert(locations.end(), segment.points.begin(), segment.points.end());
        }
    }
    // partitionProcessing passes this on as the entry of the next layer.
    if (!locations.empty())
        last = locations.back();
}

} // namespace fbvh
