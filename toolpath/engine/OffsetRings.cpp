/*
 * Turns a region into offset contours through Utility::ClipperHelper and rewrites each contour as
 * point pairs, one pair per segment. Two entry points share the same path: choose the helper call
 * by whether the region is one closed polygon, one open polygon or several, pass every ring
 * through openRingForm, reverse as required, then build the pairs. offsetRingGroups owns its
 * helper and copies the first contour lines out before returning, whereas offsetRingsByDirection
 * works on the caller's helper and leaves them there. Reversal has to precede pairing, because
 * both work on plain rings.
 */
#include "toolpath/engine/OffsetRings.h"

#include "toolpath/engine/OpenRing.h"

#include <algorithm>
#include <iostream>
#include <locale>
#include <sstream>

namespace OffsetEngine {

namespace {

using Utility::ContourMap;
using Utility::EdgeFlag;
using Utility::Ring;
using Utility::RingList;

void openAll(ContourMap& map)
{
    for (auto& group : map)
        for (Ring& ring : group.second)
            ring = openRingForm(std::move(ring));
}

void printArguments(double offset, double offset_first, double second_radio, int offset_count)
{
    std::ostringstream line;
    // The classic locale keeps a decimal point and no digit grouping whatever the global locale
    // is; the local stream leaves std::cout's own settings untouched.
    line.imbue(std::locale::classic());
    line << "offset=" << offset << "offset_first=" << offset_first
         << "second_radio=" << second_radio << "offset_count=" << offset_count << '\n';
    std::cout << line.str() << std::flush;
}

} // namespace

PointList toPathD(const PointList& points)
{
    PointList pairs;
    if (points.size() < 2)
        return pairs;
    // Exact size: one first point, two for each of the other n - 1, and one more last point. Three
    // points a, b, c give a, b, b, c, c, c, so the final pair has zero length.
    pairs.reserve(2 * points.size());
    pairs.push_back(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        pairs.push_back(points[i]);
        pairs.push_back(points[i]);
    }
    pairs.push_back(points.back());
    return pairs;
}

PointList toClosedPairs(const PointList& ring)
{
    // Three points a, b, c give the six of toPathD plus c, a. A ring that still repeated its first
    // point would end in a zero-length pair a, a instead.
    PointList pairs = toPathD(ring);
    if (!pairs.empty()) {
        pairs.push_back(ring.back());
        pairs.push_back(ring.front());
    }
    return pairs;
}

std::vector<glm::polygon> lastGroupRings(const ContourMap& map)
{
    std::vector<glm::polygon> rings;
    if (map.empty())
        return rings;
    for (const Ring& ring : map.rbegin()->second) {
        if (ring.size() <= 2)
            continue;
        Ring closedRing = ring;
        // The coordinates are compared exactly, so an end point that is merely close to the first
        // still gets the first point appended.
        if (closedRing.back().x != closedRing.front().x ||
            closedRing.back().y != closedRing.front().y)
            closedRing.push_back(closedRing.front());
        rings.emplace_back(closedRing);
    }
    return rings;
}

void orderRingGroups(ContourMap& map, PathOrders order, bool direction)
{
    for (auto& group : map) {
        RingList& rings = group.second;
        // With rings A, B, C in a group, this case yields C, B, A; the flag only decides whether
        // the points within each ring are reversed as well.
        if (order == InsideToOutside) {
            if (!direction)
                for (Ring& ring : rings)
                    std::reverse(ring.begin(), ring.end());
            std::reverse(rings.begin(), rings.end());
        } else if (order == OutsideToInside && direction) {
            for (Ring& ring : rings)
                std::reverse(ring.begin(), ring.end());
        }
    }
}

std::vector<glm::polygon> offsetRingGroups(RingList& firstClines,
                                           const std::vector<glm::polygon>& region, double offset,
                                           double offset_first, double second_radio, bool direction,
                                           PathOrders order, int offset_count,
                                           std::vector<glm::polygon>* lastRings)
{
    std::vector<glm::polygon> result;
    Utility::ClipperHelper helper;
    helper.clearFirstClines();
    printArguments(offset, offset_first, second_radio, offset_count);
    // An empty region still prints its arguments and replaces firstClines with the freshly cleared
    // helper's list, but leaves lastRings as the caller passed it.
    if (region.empty()) {
        firstClines = helper.getFirstClines();
        return result;
    }

    ContourMap map;
    if (region.size() == 1) {
        const glm::polygon& only = region.front();
        map = only.closed
                  ? helper.genContourClosedMapFast(only.points, offset_count, offset, offset_first,
                                                   second_radio)
                  : helper.genContourOpenMapFast(only.points, offset_count, offset, offset_first);
    } else {
        RingList contours;
        std::vector<EdgeFlag> flags;
        for (const glm::polygon& polygon : region) {
            if (!polygon.closed)
                continue;
            contours.push_back(polygon.points);
            // Testing flags rather than the loop index makes the first closed polygon the positive
            // one even when open polygons precede it: open, A, B gives A positive and B negative.
            flags.push_back(flags.empty() ? Utility::EdgeFlagPositive : Utility::EdgeFlagNegative);
        }
        // If every polygon was open, the map stays empty, and so do the result and lastRings.
        if (!contours.empty())
            map = helper.genContourClosedMap(contours, flags, offset_count, offset, offset_first,
                                             second_radio);
    }
    openAll(map);
    orderRingGroups(map, order, direction);

    // Taken after ordering, so these rings carry the same reversals as the returned pairs.
    if (lastRings != nullptr)
        *lastRings = lastGroupRings(map);

    for (const auto& group : map) {
        PointList points;
        for (const Ring& ring : group.second) {
            const PointList pairs = toClosedPairs(ring);
            points.insert(points.end(), pairs.begin(), pairs.end());
        }
        // A group whose rings all have fewer than two points adds no polygon, so result indices
        // need not match group positions.
        if (!points.empty())
            result.emplace_back(points);
    }
    firstClines = helper.getFirstClines();
    return result;
}

std::vector<glm::polygon> offsetRingsByDirection(Utility::ClipperHelper& helper,
                                                 const std::vector<glm::polygon>& region,
                                                 double offset, double offset_first,
                                                 double second_radio, bool direction,
                                                 int offset_count)
{
    std::vector<glm::polygon> result;
    // The helper belongs to the caller and may hold lines from an earlier call.
    helper.clearFirstClines();
    ContourMap map;
    // An empty region is not single either, so it takes the last branch with empty lists.
    const bool single = region.size() == 1;
    if (single && region.front().closed) {
        map = helper.genContourClosedMapFastNew(region.front().points, offset_count, offset,
                                                offset_first, second_radio);
    } else if (single) {
        map =
            helper.genContourOpenMapFast(region.front().points, offset_count, offset, offset_first);
    } else {
        // Open polygons of a multi-polygon region stay in the contour list.
        RingList contours;
        std::vector<EdgeFlag> flags;
        for (const glm::polygon& polygon : region) {
            contours.push_back(polygon.points);
            flags.push_back(flags.empty() ? Utility::EdgeFlagPositive : Utility::EdgeFlagNegative);
        }
        map = helper.genContourClosedMapNew(contours, flags, offset_count, offset, offset_first,
                                            second_radio);
    }
    openAll(map);

    // Comparisons with a NaN first offset are false: nothing is reversed.
    const bool reverse = (direction && offset_first >= 0.0) || (!direction && offset_first < 0.0);
    // The size test comes first so that front() is never reached on an empty region. Only a lone
    // open polygon goes without the closing pair.
    const bool closePairs = !single || region.front().closed;
    for (auto& group : map) {
        for (Ring& ring : group.second) {
            // A first offset of 0.5 reverses when the flag is true, -0.5 when it is false; zero
            // counts as positive.
            if (reverse)
                std::reverse(ring.begin(), ring.end());
            result.emplace_back(closePairs ? toClosedPairs(ring) : toPathD(ring));
        }
    }
    return result;
}

} // namespace OffsetEngine
