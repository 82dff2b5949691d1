// The cuboid tab's whole-path detours: the pass is lifted to the block top
// over a stretch of length L centred on its point nearest the tab.
#include "toolpath/engine/CuboidSupport.h"

#include "toolpath/engine/TabFootprint.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

using TabFootprint::tabVertex;

// Keeps one point per path vertex in the same order, so an index into the result is also an index
// into the path. Coordinates are narrowed to float.
std::vector<glm::vec3> singlePoints(const std::vector<PathVertex>& path)
{
    std::vector<glm::vec3> pts;
    pts.reserve(path.size());
    for (const PathVertex& v : path)
        pts.emplace_back(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
    return pts;
}

// What one walk along the path found. If the path ends before the distance is covered, found stays
// false, index stays -1 and boundary means nothing.
struct TopWalk
{
    std::vector<glm::vec3> taken; // XY of the path vertices under the top, in walking order
    bool found = false;
    glm::vec2 boundary{0.0f};
    int index = -1;
    double zPath = 0.0; // the pass height at distance e, or at the last vertex reached
};

// Walks from q (height qz) along the path, backward from k1 or forward from
// k1 + 1, until the XY distance e is covered or every vertex was visited.
TopWalk walkTop(const std::vector<glm::vec3>& pts, glm::vec2 q, double qz, int k1, bool forward,
                double e)
{
    const int n = static_cast<int>(pts.size());
    TopWalk w;
    glm::vec2 current = q;
    double currentZ = qz;
    double h = 0.0;
    // q lies on the segment from k1 to k1 + 1, so the backward walk meets k1 first and the forward
    // walk k1 + 1. Starting both at the same vertex would measure one side wrongly.
    int k = forward ? (k1 + 1) % n : k1;
    for (int visited = 0; visited < n; ++visited) {
        const glm::vec3& vertex = pts[static_cast<size_t>(k)];
        const glm::vec2 v(vertex.x, vertex.y);
        const double D =
            std::hypot(static_cast<double>(v.x) - current.x, static_cast<double>(v.y) - current.y);
        // A vertex at the current XY adds no length and is not recorded. This also keeps D from
        // being zero in the division below.
        if (D >= 1e-12) {
            h += D;
            if (h >= e) {
                // The share of this step still needed to reach e. With e = 5, 3 already covered
                // and D = 4, h becomes 7 and lambda is 1 - 2/4 = 0.5, halfway to the vertex.
                const double lambda = std::clamp(1.0 - (h - e) / D, 0.0, 1.0);
                w.found = true;
                w.boundary = glm::vec2(current.x + lambda * (v.x - current.x),
                                       current.y + lambda * (v.y - current.y));
                w.index = k;
                w.zPath = currentZ + lambda * (static_cast<double>(vertex.z) - currentZ);
                return w;
            }
            w.taken.push_back(vertex);
            current = v;
            currentZ = vertex.z;
        }
        k = forward ? (k + 1) % n : (k + n - 1) % n;
    }
    // All n vertices were visited without covering e, so the height reported is that of the last
    // vertex taken.
    w.zPath = currentZ;
    return w;
}

} // namespace

// Finds the path point Q nearest the tab in XY, walks half the block length from it both ways and
// writes that stretch at the top height. Use out only when the result is true, since the last
// checks run after it has been filled.
bool CuboidSupport::isIntersectYK(const std::vector<PathVertex>& path, std::vector<PathVertex>& out,
                                  int& nearestIndex, int& entryIndex, int& exitIndex, int) const
{
    const int n = static_cast<int>(path.size());
    if (n < 2)
        return false;
    double minZ = path.front().z;
    for (const PathVertex& v : path)
        minZ = std::min(minZ, v.z);
    if (minZ > static_cast<double>(topHeight))
        return false;
    const std::vector<glm::vec3> pts = singlePoints(path);
    const glm::vec2 P(static_cast<float>(position.x), static_cast<float>(position.y));

    int nearest = -1;
    float best = 0.0f;
    glm::vec2 Q(0.0f);
    double qz = 0.0;
    for (int i = 0; i < n; ++i) {
        // For i = 0 this is the last vertex, so the path is treated as closed and the closing
        // segment is searched too.
        const int previous = (i + n - 1) % n;
        const glm::vec3& a = pts[static_cast<size_t>(previous)];
        const glm::vec3& b = pts[static_cast<size_t>(i)];
        const glm::vec2 d(a.x - b.x, a.y - b.y);
        const float len2 = glm::dot(d, d);
        // A segment with almost no XY length, such as a vertical plunge, has no direction to
        // project on and would divide by zero.
        if (len2 < 1e-12f)
            continue;
        // The parameter runs from b to a, against the path: s = 0 is vertex i and s = 1 is the
        // previous one. The height qz below uses the same s.
        const float s = std::clamp(glm::dot(P - glm::vec2(b.x, b.y), d) / len2, 0.0f, 1.0f);
        const glm::vec2 q = glm::vec2(b.x, b.y) + s * d;
        const float dist = glm::dot(P - q, P - q);
        if (nearest < 0 || dist < best) {
            // The segment's start vertex is stored, which is what walkTop expects as k1.
            nearest = previous;
            best = dist;
            Q = q;
            qz = b.z + s * (static_cast<double>(a.z) - b.z);
        }
    }
    nearestIndex = nearest;
    if (nearest < 0)
        return false;
    // best is a squared distance, hence the root before comparing it with half the thickness.
    if (std::sqrt(static_cast<double>(best)) > size.y / 2.0)
        return false; // the pass does not run through the tab
    const double e = size.x / 2.0;
    if (e < 1e-6)
        return false;

    out.clear();
    out.reserve(static_cast<size_t>(2 * n));
    entryIndex = -1;
    exitIndex = -1;
    const TopWalk back = walkTop(pts, Q, qz, nearest, false, e);
    const TopWalk ahead = walkTop(pts, Q, qz, nearest, true, e);
    const double top = topHeight;
    // One end at or below the top is enough to go on; only a stretch with both ends above it needs
    // no lift.
    if (back.zPath > top && ahead.zPath > top)
        return false;

    if (back.found)
        out.push_back(tabVertex({back.boundary.x, back.boundary.y, top}, PathVertex::kCut));
    // The backward walk collected its vertices moving away from Q, so they are written in reverse
    // to restore path order.
    for (auto it = back.taken.rbegin(); it != back.taken.rend(); ++it)
        out.push_back(tabVertex({it->x, it->y, top}, PathVertex::kCut));
    out.push_back(tabVertex({Q.x, Q.y, top}, PathVertex::kCut));
    for (const glm::vec3& p : ahead.taken)
        out.push_back(tabVertex({p.x, p.y, top}, PathVertex::kCut));
    if (ahead.found)
        out.push_back(tabVertex({ahead.boundary.x, ahead.boundary.y, top}, PathVertex::kCut));
    entryIndex = back.index;
    exitIndex = ahead.index;
    // An exit index below the entry index means the stretch runs over the end of the list, for
    // example entry 8 and exit 1 of 10 vertices. The entry vertex then goes in front at its own
    // height. Both indices are at least -1, so entryIndex is a valid index here.
    if (exitIndex < entryIndex)
        out.insert(out.begin(),
                   tabVertex(glm::dvec3(pts[static_cast<size_t>(entryIndex)]), PathVertex::kCut));
    const auto valid = [n](int i) { return i >= 0 && i < n; };
    return out.size() >= 3 && valid(nearestIndex) && valid(entryIndex) && valid(exitIndex);
}

// Works in double precision and measures the half length in 3D, so height changes along the path
// use up part of it. out is not cleared: backward points go in front of what it holds and forward
// points behind.
bool CuboidSupport::isIntersectNew(const std::vector<PathVertex>& path,
                                   std::vector<PathVertex>& out, int& nearestIndex, int& entryIndex,
                                   int& exitIndex) const
{
    const int n = static_cast<int>(path.size());
    if (n == 0)
        return false;
    const double top = topHeight;
    // Only the last vertex's height decides this.
    if (path.back().z >= top)
        return false;
    const std::vector<glm::vec3> pts = singlePoints(path);
    const auto at = [&](int i) { return glm::dvec3(pts[static_cast<size_t>(i)]); };
    const glm::dvec2 P(position);

    double best = 100000.0;
    bool found = false;
    glm::dvec3 Q(0.0);
    for (int i = 0; i < n; ++i) {
        const int previous = (i + n - 1) % n;
        const glm::dvec3 b = at(i);
        const glm::dvec3 a = at(previous);
        const glm::dvec2 d(a.x - b.x, a.y - b.y);
        const double len2 = glm::dot(d, d);
        if (!(len2 > 0.0))
            continue; // a segment without length never wins
        // The projection is done in XY, but the clamped factor is applied to all three
        // coordinates, so Q carries the interpolated path height.
        const double lambda = glm::dot(P - glm::dvec2(b.x, b.y), d) / len2;
        const glm::dvec3 q = b + std::clamp(lambda, 0.0, 1.0) * (a - b);
        const double dist = std::hypot(P.x - q.x, P.y - q.y);
        if (dist < best) {
            best = dist;
            found = true;
            nearestIndex = previous;
            Q = q;
        }
    }
    if (!found)
        return false;
    if (best > size.y / 2.0)
        return false; // the pass runs outside the tab's band
    const double g = size.x / 2.0;
    entryIndex = -1;
    exitIndex = -1;
    const int a = nearestIndex;

    // Backward from the nearest point.
    {
        double sum = 0.0;
        glm::dvec3 last = Q;
        int i = a;
        for (int step = 0; step < n; ++step, i = (i + n - 1) % n) {
            const glm::dvec3 to = at(i);
            const double length = glm::length(last - to);
            // Q coincides with the first vertex of the walk. Skipping it keeps a second lifted
            // point from appearing at the same place.
            if (step == 0 && length == 0.0) {
                last = to;
                continue;
            }
            sum += length;
            if (sum >= g) {
                // k is measured back from the vertex just reached. With g = 10, sum = 12 and
                // length = 5 it is 0.4, so p lies 2 before that vertex.
                const double k = length > 0.0 ? (sum - g) / length : 0.0;
                const glm::dvec3 p = to + k * (last - to);
                // Each insertion goes to the front, so the pair ends up in reverse: first the cut
                // vertex at the path side, then the rapid one at the top with the same XY.
                out.insert(out.begin(), tabVertex({p.x, p.y, top}, PathVertex::kRapid));
                out.insert(out.begin(), tabVertex({p.x, p.y, to.z}, PathVertex::kCut));
                entryIndex = i;
                break;
            }
            out.insert(out.begin(), tabVertex({to.x, to.y, top}, PathVertex::kRapid));
            last = to;
        }
    }
    // Forward from the nearest point.
    {
        double sum = 0.0;
        glm::dvec3 last = Q;
        int i = (a + 1) % n;
        // One step fewer than the backward walk: starting after a, n - 1 steps reach every other
        // vertex and stop before a itself.
        for (int step = 0; step < n - 1; ++step, i = (i + 1) % n) {
            const glm::dvec3 to = at(i);
            const double length = glm::length(to - last);
            if (step == 0 && length == 0.0) {
                last = to;
                continue;
            }
            sum += length;
            if (sum >= g) {
                const double k = length > 0.0 ? (sum - g) / length : 0.0;
                const glm::dvec3 p = to + k * (last - to);
                out.push_back(tabVertex({p.x, p.y, top}, PathVertex::kRapid));
                out.push_back(tabVertex({p.x, p.y, to.z}, PathVertex::kCut));
                exitIndex = i;
                break;
            }
            out.push_back(tabVertex({to.x, to.y, top}, PathVertex::kRapid));
            last = to;
        }
    }
    if (exitIndex < entryIndex)
        out.insert(out.begin(), tabVertex(at(entryIndex), PathVertex::kCut));
    if (out.size() < 4)
        return false;
    // entryIndex and exitIndex are not tested here. Either is still -1 after a true result if the
    // path was shorter than g on that side.
    return nearestIndex >= 0 && nearestIndex < n;
}
