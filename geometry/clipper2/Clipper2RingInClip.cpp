#include "geometry/clipper2/Clipper2RingInClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Clipper2Lib {

namespace {

__extension__ typedef __int128 Wide;

// Clipper 1 multiplies coordinates in 64 bits up to this size (and range
// tests beyond it); within it, these exact products are its products.
constexpr int64_t kLowRange = 0x3FFFFFFF;
// How far apart, along one row of the sweep, two edges of the ring stay:
// Clipper 1 rounds an edge's position in a row to the unit, so edges more
// than a unit apart keep their order; two leave room.
constexpr double kClearance = 2.0;
// A ring seen from its centre within this angle's sine of itself is too
// small against the clearance to search by angle.
constexpr double kWidestWindow = 0.05;

Wide turnAt(const Point64& a, const Point64& b, const Point64& c)
{
    return Wide(b.x - a.x) * Wide(c.y - b.y) - Wide(b.y - a.y) * Wide(c.x - b.x);
}

bool withinLowRange(const Path64& path)
{
    return std::all_of(path.begin(), path.end(), [](const Point64& p) {
        return p.x <= kLowRange && p.x >= -kLowRange && p.y <= kLowRange && p.y >= -kLowRange;
    });
}

// Whether b lies strictly between a and c on their line (Clipper 1's test).
bool strictlyBetween(const Point64& a, const Point64& b, const Point64& c)
{
    if (a == c || a == b || c == b)
        return false;
    if (a.x != c.x)
        return (b.x > a.x) == (b.x < c.x);
    return (b.y > a.y) == (b.y < c.y);
}

// The vertices Clipper 1 keeps of a closed path it is given with collinear
// points kept, in its order of tests: repeated points and the tips of
// spikes (collinear, not between their neighbours) go, each removal tested
// again from the vertex before it, until a whole turn removes nothing.
Path64 keptVertices(const Path64& path)
{
    std::ptrdiff_t high = std::ptrdiff_t(path.size()) - 1;
    while (high > 0 && path[size_t(high)] == path[0])
        --high;
    while (high > 0 && path[size_t(high)] == path[size_t(high) - 1])
        --high;
    if (high < 2)
        return {};
    const size_t n = size_t(high) + 1;
    std::vector<uint32_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = uint32_t((i + n - 1) % n);
        next[i] = uint32_t((i + 1) % n);
    }
    auto remove = [&](size_t i) {
        next[prev[i]] = next[i];
        prev[next[i]] = prev[i];
        return size_t(next[i]);
    };
    size_t e = 0, start = 0, stop = 0;
    for (;;) {
        if (path[e] == path[next[e]]) {
            if (e == next[e])
                break;
            if (e == start)
                start = next[e];
            e = remove(e);
            stop = e;
            continue;
        }
        if (prev[e] == next[e])
            break;
        if (turnAt(path[prev[e]], path[e], path[next[e]]) == 0 &&
            !strictlyBetween(path[prev[e]], path[e], path[next[e]])) {
            if (e == start)
                start = next[e];
            e = prev[remove(e)];
            stop = e;
            continue;
        }
        e = next[e];
        if (e == stop)
            break;
    }
    if (prev[e] == next[e])
        return {};
    Path64 kept;
    size_t i = start;
    do {
        kept.push_back(path[i]);
        i = next[i];
    } while (i != start);
    return kept;
}

// Turn sign of a convex polygon that winds once (a straight vertex kept
// between its neighbours allowed), 0 for anything else.
int convexTurn(const Path64& polygon)
{
    const size_t n = polygon.size();
    int sign = 0, changes = 0, first = 0, last = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point64 &a = polygon[(i + n - 1) % n], &b = polygon[i], &c = polygon[(i + 1) % n];
        const Wide bend = turnAt(a, b, c);
        if (bend != 0) {
            const int turn = bend > 0 ? 1 : -1;
            if (sign != 0 && turn != sign)
                return 0;
            sign = turn;
        }
        const int rise = c.y > b.y ? 1 : (c.y < b.y ? -1 : 0);
        if (rise == 0)
            continue;
        if (first == 0)
            first = rise;
        else if (rise != last)
            ++changes;
        last = rise;
    }
    if (first != 0 && last != first)
        ++changes;
    return changes == 2 ? sign : 0;
}

struct Disc
{
    Point64 centre;
    double radius; // within the clip all round
};

std::optional<Disc> innerDisc(const Path64& clip)
{
    const int sign = convexTurn(clip);
    if (sign == 0)
        return std::nullopt;
    double sx = 0.0, sy = 0.0;
    for (const Point64& p : clip) {
        sx += double(p.x);
        sy += double(p.y);
    }
    const Point64 centre(RoundToInt64(sx / double(clip.size())),
                         RoundToInt64(sy / double(clip.size())));
    double radius = INFINITY;
    for (size_t i = 0; i < clip.size(); ++i) {
        const Point64 &a = clip[i], &b = clip[(i + 1) % clip.size()];
        const Wide side =
            Wide(b.x - a.x) * Wide(centre.y - a.y) - Wide(b.y - a.y) * Wide(centre.x - a.x);
        if (side == 0 || (side > 0) != (sign > 0))
            return std::nullopt;
        radius = std::min(radius, std::abs(double(side)) /
                                      std::hypot(double(b.x - a.x), double(b.y - a.y)));
    }
    return Disc{centre, radius};
}

// Where a row of the sweep meets an edge: one point, or the edge itself
// when it lies in the row.
struct RowSpan
{
    double left, right;
};

RowSpan rowSpan(const Point64& p, const Point64& q, int64_t y)
{
    if (p.y == q.y)
        return {double(std::min(p.x, q.x)), double(std::max(p.x, q.x))};
    const double x = double(p.x) + double(y - p.y) * double(q.x - p.x) / double(q.y - p.y);
    return {x, x};
}

// +1 when edge a lies left of edge b in row y by more than the clearance,
// -1 when right of it, 0 when closer.
int rowOrder(const Point64& a0, const Point64& a1, const Point64& b0, const Point64& b1, int64_t y)
{
    const RowSpan a = rowSpan(a0, a1, y), b = rowSpan(b0, b1, y);
    if (a.right + kClearance < b.left)
        return 1;
    if (b.right + kClearance < a.left)
        return -1;
    return 0;
}

// Edges a and b, not neighbours, stay clear of each other in every row both
// reach, but the row of the horizontal edges that join them (`joinRow`,
// when joined), where Clipper 1 meets them at those edges' ends.
bool rowsClear(const Point64& a0, const Point64& a1, const Point64& b0, const Point64& b1,
               const int64_t* joinRow)
{
    int64_t low = std::max(std::min(a0.y, a1.y), std::min(b0.y, b1.y));
    int64_t high = std::min(std::max(a0.y, a1.y), std::max(b0.y, b1.y));
    if (low > high)
        return true;
    if (joinRow != nullptr && (*joinRow == low || *joinRow == high)) {
        if (low == high)
            return true;
        if (*joinRow == high)
            --high;
        else
            ++low;
    }
    const int order = rowOrder(a0, a1, b0, b1, low);
    return order != 0 && rowOrder(a0, a1, b0, b1, high) == order;
}

// The two edges at vertex b, when both leave it upwards or both downwards,
// part by more than the clearance one row away (and so in every row after).
bool cornerClear(const Point64& a, const Point64& b, const Point64& c)
{
    if (a.y == b.y || c.y == b.y || (a.y > b.y) != (c.y > b.y))
        return true;
    const double apart =
        double(a.x - b.x) / double(a.y - b.y) - double(c.x - b.x) / double(c.y - b.y);
    return std::abs(apart) > kClearance;
}

} // namespace

std::optional<Path64> RingWithinConvexClip(const Path64& ring, const Path64& clip)
{
    if (!withinLowRange(ring) || !withinLowRange(clip))
        return std::nullopt;
    const Path64 clipKept = keptVertices(clip);
    if (clipKept.size() < 3)
        return std::nullopt;
    const std::optional<Disc> disc = innerDisc(clipKept);
    if (!disc || !(disc->radius > 2.0 * kClearance))
        return std::nullopt;
    const Path64 p = keptVertices(ring);
    const size_t n = p.size();
    if (n < 3)
        return std::nullopt;
    const Point64 c = disc->centre;
    const double inside = (disc->radius - kClearance) * (disc->radius - kClearance);

    // Star-shaped about the centre: every edge turns the same way about it,
    // and the ring goes round it once. Then no two edges cross or touch.
    int sign = 0, winding = 0;
    double nearestSq = INFINITY;
    for (size_t i = 0; i < n; ++i) {
        const Point64& u = p[i];
        const Point64& v = p[i + 1 == n ? 0 : i + 1];
        const int64_t ax = u.x - c.x, ay = u.y - c.y, bx = v.x - c.x, by = v.y - c.y;
        if (!(double(ax) * double(ax) + double(ay) * double(ay) < inside))
            return std::nullopt;
        const Wide about = Wide(ax) * Wide(by) - Wide(ay) * Wide(bx);
        if (about == 0)
            return std::nullopt;
        const int turn = about > 0 ? 1 : -1;
        if (sign != 0 && turn != sign)
            return std::nullopt;
        sign = turn;
        if ((ay > 0) != (by > 0) && (about > 0) == (by > ay))
            winding += by > ay ? 1 : -1;
        const double ex = double(v.x - u.x), ey = double(v.y - u.y);
        nearestSq = std::min(nearestSq, double(about) * double(about) / (ex * ex + ey * ey));
    }
    if (winding != sign)
        return std::nullopt;

    // Two points of the ring closer than the clearance lie within this
    // angle of each other about the centre (all of it is at least
    // sqrt(nearestSq) away), so each edge is held against the edges that
    // start within it; their number is bounded, or the sweep is cheaper.
    const double window = 2.0 * kClearance / std::sqrt(nearestSq);
    if (!(window < kWidestWindow))
        return std::nullopt;
    const double windowSq = window * window;
    size_t budget = 8 * n + 64;
    for (size_t i = 0; i < n; ++i) {
        const Point64& a0 = p[i];
        const Point64& a1 = p[(i + 1) % n];
        const Point64& a2 = p[(i + 2) % n];
        if (!cornerClear(a0, a1, a2))
            return std::nullopt;
        const double ux = double(a1.x - c.x), uy = double(a1.y - c.y);
        const double uSq = ux * ux + uy * uy;
        // Whether every edge between edge i and the one held against it lies
        // in edge i's end row.
        bool flatBetween = true;
        for (size_t k = 2; k + 1 < n; ++k) {
            flatBetween = flatBetween && p[(i + k) % n].y == a1.y;
            const Point64& b0 = p[(i + k) % n];
            const double vx = double(b0.x - c.x), vy = double(b0.y - c.y);
            const double about = double(sign) * (ux * vy - uy * vx);
            const double along = ux * vx + uy * vy;
            if (!(along > 0.0 && about >= 0.0 &&
                  about * about < windowSq * uSq * (vx * vx + vy * vy)))
                break;
            if (budget-- == 0)
                return std::nullopt;
            const Point64& b1 = p[(i + k + 1) % n];
            if (!rowsClear(a0, a1, b0, b1, flatBetween ? &a1.y : nullptr))
                return std::nullopt;
        }
    }

    // Clipper 1 closes the ring at its highest vertex (the right end of a
    // flat top) and hands it back counter-clockwise, ending there; a top in
    // more than one place is closed by rules not followed here.
    size_t top = 0, atTop = 0;
    for (size_t i = 0; i < n; ++i) {
        if (p[i].y < p[top].y || (p[i].y == p[top].y && p[i].x > p[top].x))
            top = i;
    }
    for (size_t i = 0; i < n; ++i)
        atTop += p[i].y == p[top].y;
    size_t run = 1;
    for (size_t i = (top + 1) % n; run < n && p[i].y == p[top].y; i = (i + 1) % n)
        ++run;
    for (size_t i = (top + n - 1) % n; run < n && p[i].y == p[top].y; i = (i + n - 1) % n)
        ++run;
    if (run != atTop)
        return std::nullopt;
    Path64 result;
    result.reserve(n);
    for (size_t j = 1; j <= n; ++j)
        result.push_back(p[sign > 0 ? (top + j) % n : (top + n - j) % n]);
    return result;
}

} // namespace Clipper2Lib
