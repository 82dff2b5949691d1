/*
 * Measures, sorts and unites closed rings, whose last corner joins the first without being
 * repeated. holeFlags finds holes by nesting depth through containsOrTouches, and wideHolesOnly
 * adds a width test to it; uniteOutlines merges overlapping rings through Clipper. ringSegments
 * turns a finished ring into a line list. No function changes the rings it is given.
 */
#include "toolpath/engine/ContourRings.h"

#include "geometry/clipper2/Clipper2Engine.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace MeshContours {

double ringArea(const Ring2& ring)
{
    if (ring.size() < 3)
        return 0.0;
    double sum = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::dvec2& p = ring[k];
        const glm::dvec2& q = ring[(k + 1) % ring.size()];
        // The cross products sum to twice the signed area; taking the absolute value later makes
        // the winding direction irrelevant. A 2 by 3 rectangle sums to 12 or -12 and gives 6.
        sum += p.x * q.y - p.y * q.x;
    }
    return std::abs(sum) / 2.0;
}

bool containsOrTouches(const Ring2& ring, const glm::dvec2& p)
{
    bool inside = false;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::dvec2& u = ring[(k + ring.size() - 1) % ring.size()];
        const glm::dvec2& v = ring[k];
        const glm::dvec2 edge = v - u, toP = p - u;
        const double lengthSq = edge.x * edge.x + edge.y * edge.y;
        // An edge no longer than 1e-8 has no usable direction, so it is treated as a point.
        if (lengthSq <= 1e-16) {
            if (toP.x * toP.x + toP.y * toP.y <= 1e-16)
                return true;
        } else {
            const double cross = edge.x * toP.y - edge.y * toP.x;
            const double dot = edge.x * toP.x + edge.y * toP.y;
            // `cross` is the distance from the line times the edge's length, so the allowed
            // distance shrinks on long edges: 1e-9 for a length of 10. The bounds on `dot` keep
            // the point between the edge's ends.
            if (std::abs(cross) <= 1e-8 && dot >= -1e-8 && dot <= lengthSq + 1e-8)
                return true;
        }
        // Flips for each edge crossed to the right of p. In the square from (0,0) to (4,4), the
        // point (1,2) crosses only the side x = 4 and is inside. Comparing with > on both ends
        // counts a shared corner once and skips level edges, which would divide by zero.
        if ((v.y > p.y) != (u.y > p.y) && p.x < v.x + (p.y - v.y) * (u.x - v.x) / (u.y - v.y))
            inside = !inside;
    }
    return inside;
}

std::vector<bool> holeFlags(const std::vector<Ring2>& rings)
{
    std::vector<bool> holes(rings.size(), false);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        if (rings[r].size() < 3)
            continue;
        int count = 0;
        // Only the first corner is tested, so the answer holds for rings that do not cross each
        // other.
        for (std::size_t s = 0; s < rings.size(); ++s)
            if (s != r && rings[s].size() >= 3 && containsOrTouches(rings[s], rings[r].front()))
                ++count;
        // An odd depth is a hole: a plate, its opening and an island in the opening have depths 0,
        // 1 and 2, and only the opening is flagged.
        holes[r] = count % 2 == 1;
    }
    return holes;
}

bool wideEnoughHole(const Ring2& ring)
{
    if (ring.empty())
        return false;
    glm::dvec2 lo = ring.front(), hi = ring.front();
    for (const glm::dvec2& p : ring) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Tests the shorter side of the box along x and y, with 0.011 of slack: a width of 3.19
    // passes, 3.18 does not.
    return std::min(hi.x - lo.x, hi.y - lo.y) + 0.011 >= 3.2;
}

std::vector<Ring2> largestRingOnly(const std::vector<Ring2>& rings)
{
    if (rings.size() < 2)
        return rings;
    std::size_t best = 0;
    double bestArea = ringArea(rings[0]);
    for (std::size_t r = 1; r < rings.size(); ++r) {
        const double area = ringArea(rings[r]);
        // Of rings with equal areas the first is kept.
        if (area > bestArea) {
            best = r;
            bestArea = area;
        }
    }
    return {rings[best]};
}

std::vector<Ring2> wideHolesOnly(const std::vector<Ring2>& rings)
{
    std::vector<Ring2> candidates;
    for (const Ring2& ring : rings)
        if (ring.size() >= 3)
            candidates.push_back(ring);
    // The flags are indexed like `candidates`, not like `rings`, so the short rings have to be
    // dropped before this call.
    const std::vector<bool> holes = holeFlags(candidates);
    std::vector<Ring2> kept;
    for (std::size_t r = 0; r < candidates.size(); ++r)
        if (holes[r] && wideEnoughHole(candidates[r]))
            kept.push_back(candidates[r]);
    return kept;
}

std::vector<Ring2> uniteOutlines(const std::vector<Ring2>& rings)
{
    Clipper2Lib::PathsD subjects;
    for (const Ring2& ring : rings) {
        if (ring.size() < 3 || ringArea(ring) < 0.1)
            continue;
        Clipper2Lib::PathD path;
        for (const glm::dvec2& p : ring)
            path.emplace_back(p.x, p.y);
        subjects.push_back(std::move(path));
    }
    if (subjects.empty())
        return {};
    // The 2 is the number of decimals Clipper keeps, so the united corners lie on a grid of 0.01.
    Clipper2Lib::ClipperD clipper(2);
    clipper.AddSubject(subjects);
    Clipper2Lib::PathsD united;
    // With the non-zero rule, overlapping rings wound alike merge, while a ring wound against the
    // one around it cuts a hole.
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united);
    std::vector<Ring2> result;
    for (const Clipper2Lib::PathD& path : united) {
        Ring2 ring;
        for (const Clipper2Lib::PointD& p : path)
            ring.emplace_back(p.x, p.y);
        // The union can leave slivers of its own, so the area limit is applied again. ringArea
        // ignores winding, so holes that are large enough stay in the result.
        if (ringArea(ring) >= 0.1)
            result.push_back(std::move(ring));
    }
    return result;
}

std::vector<glm::vec3> ringSegments(const Ring2& ring, float z)
{
    std::vector<glm::vec3> vertices;
    vertices.reserve(ring.size() * 2);
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::dvec2& p = ring[k];
        // The modulo makes the last segment run back to the first corner; a triangle gives six
        // vertices, an empty ring none.
        const glm::dvec2& q = ring[(k + 1) % ring.size()];
        vertices.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), z);
        vertices.emplace_back(static_cast<float>(q.x), static_cast<float>(q.y), z);
    }
    return vertices;
}

} // namespace MeshContours
