/*
 * Counts directed edges so that opposite ones annul each other, then cuts the edges that are left
 * wherever another edge's end lies on them, so that the pieces can annul too. splitAtTJunctions
 * collects the corners in use, takes one tolerance from the size of their coordinates and sends
 * each piece through addCancellingEdge into a second map. Corners are matched by index alone: two
 * numbers for the same position do not cancel.
 */
#include "toolpath/engine/BoundaryEdges.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace MeshContours {

namespace {

// How near an end must lie to an edge to stand on it: corners are stored
// as floats, so a midpoint written by another program is off the edge by
// a few roundings of the coordinates' size.
double onEdgeTolerance(const std::vector<glm::dvec3>& positions,
                       const std::vector<std::size_t>& ends)
{
    // Starting at 1 keeps the tolerance from falling below 4e-6 for small models near the origin;
    // a largest coordinate of 500 gives 0.002.
    double size = 1.0;
    for (std::size_t v : ends) {
        const glm::dvec3& p = positions[v];
        size = std::max({size, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    }
    return 4e-6 * size;
}

// The ends strictly inside the edge from `a` to `b`, ordered from `a`.
// `byX` holds the ends sorted by x.
std::vector<std::size_t> endsOnEdge(const std::vector<glm::dvec3>& positions,
                                    const std::vector<std::size_t>& byX, std::size_t a,
                                    std::size_t b, double tolerance)
{
    const glm::dvec3 p = positions[a], q = positions[b];
    const glm::dvec3 along = q - p;
    const double length = glm::length(along);
    // An end must be more than a tolerance away from both `a` and `b`, and an edge this short has
    // no room for one.
    if (length <= 2.0 * tolerance)
        return {};
    // The box is widened by the tolerance because an edge parallel to an axis has a flat box, and
    // an end off by one rounding would miss it.
    const glm::dvec3 low = glm::min(p, q) - tolerance, high = glm::max(p, q) + tolerance;
    const auto first = std::lower_bound(
        byX.begin(), byX.end(), low.x, [&](std::size_t v, double x) { return positions[v].x < x; });
    std::vector<std::pair<double, std::size_t>> found;
    for (auto at = first; at != byX.end() && positions[*at].x <= high.x; ++at) {
        const std::size_t v = *at;
        const glm::dvec3& w = positions[v];
        if (v == a || v == b || w.y < low.y || w.y > high.y || w.z < low.z || w.z > high.z)
            continue;
        const double s = glm::dot(w - p, along) / length; // distance from a along the edge
        // Ends this close to `a` or `b` are left out, as they would cut off pieces shorter than
        // the tolerance.
        if (s <= tolerance || s >= length - tolerance)
            continue;
        // Compares the end with the point of the edge at distance s. For an edge from (0,0,0) to
        // (10,0,0) and an end at (4,0.00001,0), s is 4 and the gap 0.00001, within the tolerance
        // of 0.00004.
        if (glm::length(p + along * (s / length) - w) <= tolerance)
            found.emplace_back(s, v);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::size_t> ends;
    for (const auto& [s, v] : found)
        ends.push_back(v);
    return ends;
}

} // namespace

void addCancellingEdge(EdgeCounts& counts, std::size_t from, std::size_t to)
{
    if (from == to)
        return;
    // At most one direction of a pair is held at a time, and its count stays above zero, since an
    // entry that reaches zero is erased.
    const auto reverse = counts.find({to, from});
    if (reverse != counts.end()) {
        if (--reverse->second == 0)
            counts.erase(reverse);
        return;
    }
    ++counts[{from, to}];
}

std::vector<DirectedEdge> splitAtTJunctions(const std::vector<glm::dvec3>& positions,
                                            const EdgeCounts& edges)
{
    std::vector<std::size_t> byX;
    for (const auto& [edge, copies] : edges) {
        byX.push_back(edge.first);
        byX.push_back(edge.second);
    }
    std::sort(byX.begin(), byX.end());
    byX.erase(std::unique(byX.begin(), byX.end()), byX.end());
    const double tolerance = onEdgeTolerance(positions, byX);
    // Equal x values keep the index order of the first sort, so the order is the same on every
    // run.
    std::stable_sort(byX.begin(), byX.end(),
                     [&](std::size_t u, std::size_t v) { return positions[u].x < positions[v].x; });

    // The pieces go into a new map while the old one is walked. One pass is enough: cuts are made
    // only at ends already in `byX`, so no new corners arise.
    EdgeCounts split;
    for (const auto& [edge, copies] : edges)
        for (int c = 0; c < copies; ++c) {
            std::size_t from = edge.first;
            // With corner 2 on the edge 0 to 1, the pieces are 0 to 2 and 2 to 1. They cancel the
            // neighbours' edges 2 to 0 and 1 to 2, and the slit is gone.
            for (std::size_t v : endsOnEdge(positions, byX, edge.first, edge.second, tolerance)) {
                addCancellingEdge(split, from, v);
                from = v;
            }
            addCancellingEdge(split, from, edge.second);
        }
    std::vector<DirectedEdge> result;
    for (const auto& [edge, copies] : split)
        for (int c = 0; c < copies; ++c)
            result.push_back(edge);
    return result;
}

} // namespace MeshContours
