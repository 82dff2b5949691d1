/*
 * Compares two closed polylines edge by edge and measures single ones. countCrossings sends the
 * edge pairs whose widened boxes meet to intersectSegments, which gathers raw hits in a Crossings
 * record; countCrossings then drops repeated points and points on shared stretches, and joins
 * touching stretches into groups. Edges wrap from the last point to the first, so a ring needs no
 * repeated closing point. windingNumber and signedArea work on one ring alone, and nothing is kept
 * between calls.
 */
#include "toolpath/engine/PolylineCrossings.h"

#include "geometry/DisjointSets.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace MeshContours {

namespace {

// Serves as a distance in coordinate units and, in the parallel test, as the sine of the angle
// between two edges.
constexpr double kCrossingEps = 1e-7;

double crossZ(const glm::dvec2& a, const glm::dvec2& b)
{
    return a.x * b.y - a.y * b.x;
}

struct Crossings
{
    std::vector<glm::dvec2> points;
    std::vector<std::pair<glm::dvec2, glm::dvec2>> stretches;
};

void intersectSegments(const glm::dvec2& p, const glm::dvec2& p2, const glm::dvec2& q,
                       const glm::dvec2& q2, Crossings& out)
{
    const glm::dvec2 d1 = p2 - p, d2 = q2 - q, w = q - p;
    const double len1 = d1.x * d1.x + d1.y * d1.y;
    const double len2 = d2.x * d2.x + d2.y * d2.y;
    if (len1 <= kCrossingEps * kCrossingEps || len2 <= kCrossingEps * kCrossingEps)
        return; // a zero-length edge meets nothing
    const double denom = crossZ(d1, d2);
    const double scale = std::sqrt(len1 * len2);
    // len1 and len2 are squared lengths, so scale is the product of the lengths and denom / scale
    // the sine of the angle. Near-parallel edges leave here, which keeps the divisions by denom
    // below away from zero.
    if (std::abs(denom) <= kCrossingEps * scale) {
        if (std::abs(crossZ(w, d1)) > kCrossingEps * std::sqrt(len1))
            return; // parallel, apart
        // Both ends of the second edge as fractions of the first. For (0,0)-(10,0) and
        // (4,0)-(14,0), t0 is 0.4 and t1 is 1.4; clipped to 0.4 and 1, they give the stretch
        // (4,0)-(10,0).
        double t0 = (w.x * d1.x + w.y * d1.y) / len1;
        double t1 = ((q2 - p).x * d1.x + (q2 - p).y * d1.y) / len1;
        if (t0 > t1)
            std::swap(t0, t1);
        const double lo = std::max(0.0, t0), hi = std::min(1.0, t1);
        if (hi < lo - kCrossingEps)
            return;
        // Collinear edges that only touch at their ends give a point. Stored stretches are
        // therefore longer than kCrossingEps, and onStretch relies on that when it divides by
        // their squared length.
        if ((hi - lo) * std::sqrt(len1) <= kCrossingEps)
            out.points.push_back(p + d1 * lo);
        else
            out.stretches.emplace_back(p + d1 * lo, p + d1 * hi);
        return;
    }
    // Solves p + t * d1 = q + u * d2 by crossing both sides with d2 for t and with d1 for u.
    const double t = crossZ(w, d2) / denom;
    const double u = crossZ(w, d1) / denom;
    // Dividing by the length turns the same distance into a fraction of each edge, so long and
    // short edges get equal slack at their ends.
    const double slackT = kCrossingEps / std::sqrt(len1), slackU = kCrossingEps / std::sqrt(len2);
    if (t < -slackT || t > 1.0 + slackT || u < -slackU || u > 1.0 + slackU)
        return;
    out.points.push_back(p + d1 * t);
}

// The limit is a squared distance, so points up to 1e-5 apart count as one. This is wider than
// kCrossingEps, so that a vertex hit found through two neighbouring edges folds into one point.
bool nearPoint(const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 d = a - b;
    return d.x * d.x + d.y * d.y <= 1e-10;
}

bool onStretch(const glm::dvec2& p, const std::pair<glm::dvec2, glm::dvec2>& s)
{
    const glm::dvec2 d = s.second - s.first, w = p - s.first;
    const double len = d.x * d.x + d.y * d.y;
    if (std::abs(crossZ(d, w)) > 1e-6 * std::sqrt(len))
        return false;
    const double t = (w.x * d.x + w.y * d.y) / len;
    return t >= -1e-9 && t <= 1.0 + 1e-9;
}

// An edge's box, widened by what intersectSegments lets through: a
// crossing lies within kCrossingEps of both edges, and a shared stretch
// within kCrossingEps of one edge's line plus kCrossingEps of either's
// length along it. Edges whose widened boxes are apart meet nowhere, so
// the pair test can be left out for them.
struct EdgeBox
{
    double x0, y0, x1, y1;

    EdgeBox(const glm::dvec2& p, const glm::dvec2& p2)
    {
        const glm::dvec2 d = p2 - p;
        const double margin = 2.0 * kCrossingEps * (1.0 + std::sqrt(d.x * d.x + d.y * d.y));
        x0 = std::min(p.x, p2.x) - margin;
        x1 = std::max(p.x, p2.x) + margin;
        y0 = std::min(p.y, p2.y) - margin;
        y1 = std::max(p.y, p2.y) + margin;
    }
    // False only when apart; boxes of coordinates that are not numbers
    // are never apart.
    bool meets(const EdgeBox& o) const
    {
        return !(x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0);
    }
};

} // namespace

// Distinct crossing points (vertex hits are found by both edges at a vertex)
// off the shared stretches, and the shared stretches joined end to end.
std::pair<std::size_t, std::size_t> countCrossings(const Outline& a, const Outline& b)
{
    Crossings found;
    std::vector<EdgeBox> boxesOfB;
    boxesOfB.reserve(b.size());
    for (std::size_t j = 0; j < b.size(); ++j)
        boxesOfB.emplace_back(b[j], b[(j + 1) % b.size()]);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const glm::dvec2& p = a[i];
        const glm::dvec2& p2 = a[(i + 1) % a.size()];
        const EdgeBox box(p, p2);
        for (std::size_t j = 0; j < b.size(); ++j)
            if (box.meets(boxesOfB[j]))
                intersectSegments(p, p2, b[j], b[(j + 1) % b.size()], found);
    }

    std::vector<glm::dvec2> points;
    for (const glm::dvec2& p : found.points) {
        bool known = false;
        // A point is compared with the kept ones, so the first of a cluster stands for it.
        for (const glm::dvec2& q : points)
            known = known || nearPoint(p, q);
        for (const auto& s : found.stretches)
            known = known || onStretch(p, s);
        if (!known)
            points.push_back(p);
    }

    const std::size_t n = found.stretches.size();
    geometry::DisjointSets touching(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const auto& s = found.stretches[i];
            const auto& t = found.stretches[j];
            // Only end points are compared, and joining is transitive: three stretches in a chain
            // form one group though the first and last do not touch.
            if (nearPoint(s.first, t.first) || nearPoint(s.first, t.second) ||
                nearPoint(s.second, t.first) || nearPoint(s.second, t.second))
                touching.joinUnderFirst(j, i);
        }
    std::size_t groups = 0;
    // A set has exactly one element that is its own root, so counting those counts the groups.
    for (std::size_t i = 0; i < n; ++i)
        groups += touching.root(i) == i ? 1 : 0;
    return {points.size(), groups};
}

// Counts edges that cross the height of p with p on their inner side. The height test is half
// open, so a vertex level with p is not counted twice. For the square (0,0), (2,0), (2,2), (0,2)
// and p = (1,1), only the right edge counts and the result is 1.
int windingNumber(const Outline& ring, const glm::dvec2& p)
{
    int winding = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const glm::dvec2& a = ring[k];
        const glm::dvec2& b = ring[(k + 1) % ring.size()];
        const double side = crossZ(b - a, p - a);
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0.0)
                ++winding;
        } else if (b.y <= p.y && side < 0.0) {
            --winding;
        }
    }
    return winding;
}

// Half the sum of the cross products of neighbouring points: the same square gives (0 + 4 + 4 + 0)
// / 2 = 4, and its reverse -4. An empty ring gives 0.
double signedArea(const Outline& ring)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k)
        sum += crossZ(ring[k], ring[(k + 1) % ring.size()]);
    return sum / 2.0;
}

} // namespace MeshContours
