/*
 * Builds, compares and measures rings whose first point may or may not be repeated at the end.
 * Area, comparison and winding drop one closing point first and then wrap the index by modulo, so
 * both forms of a ring give the same result. The functions keep no state between calls.
 */
#include "tests/geometry/RingTestHelpers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace geometry_test {

Ring square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Ring reversed(Ring ring)
{
    std::reverse(ring.begin(), ring.end());
    return ring;
}

bool isClosedForm(const Ring& ring)
{
    // The match is exact, so an end point off by rounding stays a vertex of its own; a single
    // point is not closed.
    return ring.size() >= 2 && ring.front() == ring.back();
}

Ring withoutClosingPoint(Ring ring)
{
    if (isClosedForm(ring))
        ring.pop_back();
    return ring;
}

double signedArea(const Ring& input)
{
    const Ring ring = withoutClosingPoint(input);
    double sum = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const glm::dvec2& p = ring[i];
        const glm::dvec2& q = ring[(i + 1) % ring.size()];
        // Shoelace terms, positive for counter-clockwise: square(1, 1, 9, 9) sums to -8 + 72 + 72
        // - 8 = 128, halved to 64.
        sum += p.x * q.y - q.x * p.y;
    }
    return sum * 0.5;
}

namespace {

// Both rings must have the same size, as the index into b wraps by a's.
bool matchesFrom(const Ring& a, const Ring& b, size_t start, int step, double tolerance)
{
    const long n = static_cast<long>(a.size());
    for (long i = 0; i < n; ++i) {
        // The second modulo lifts negative remainders: start 0, step -1, i 1, n 4 gives -1, then
        // 3.
        const long j = ((static_cast<long>(start) + step * i) % n + n) % n;
        if (glm::length(a[i] - b[j]) > tolerance)
            return false;
    }
    return true;
}

} // namespace

bool sameRing(const Ring& first, const Ring& second, double tolerance)
{
    const Ring a = withoutClosingPoint(first);
    const Ring b = withoutClosingPoint(second);
    if (a.size() != b.size())
        return false;
    // With no start to try, two empty rings would otherwise compare as different.
    if (a.empty())
        return true;
    for (size_t start = 0; start < b.size(); ++start) {
        if (matchesFrom(a, b, start, 1, tolerance) || matchesFrom(a, b, start, -1, tolerance))
            return true;
    }
    return false;
}

std::string describe(const Ring& ring)
{
    std::ostringstream out;
    for (const glm::dvec2& p : ring)
        out << "(" << p.x << ", " << p.y << ") ";
    return out.str();
}

int winding(const RingList& rings, const glm::dvec2& p)
{
    int total = 0;
    for (const Ring& input : rings) {
        const Ring ring = withoutClosingPoint(input);
        for (size_t i = 0; i < ring.size(); ++i) {
            const glm::dvec2& a = ring[i];
            const glm::dvec2& b = ring[(i + 1) % ring.size()];
            const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            // Half-open in y, so a vertex level with p counts for one of two rising edges, and
            // horizontal edges never count.
            if (a.y <= p.y && b.y > p.y && cross > 0)
                ++total;
            else if (a.y > p.y && b.y <= p.y && cross < 0)
                --total;
        }
    }
    return total;
}

double distanceToSegment(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 d = b - a;
    const double lengthSq = glm::dot(d, d);
    // A segment of zero length is measured from a, avoiding 0 / 0.
    const double t = lengthSq == 0.0 ? 0.0 : std::clamp(glm::dot(p - a, d) / lengthSq, 0.0, 1.0);
    return glm::length(p - (a + t * d));
}

} // namespace geometry_test
