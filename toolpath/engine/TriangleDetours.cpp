// The triangle tab's whole-path detours: the pass climbs along itself to
// the ridge and comes down the other flank, every path vertex in between
// raised to the roof at its distance from the ridge.
#include "toolpath/engine/TriangleSupport.h"

#include "toolpath/engine/TabDebugText.h"
#include "toolpath/engine/TabFootprint.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using TabFootprint::tabVertex;

// Keeps one point per vertex, so an index into the result is also an index into the path.
std::vector<glm::vec3> singlePoints(const std::vector<PathVertex>& path)
{
    std::vector<glm::vec3> pts;
    pts.reserve(path.size());
    for (const PathVertex& v : path)
        pts.emplace_back(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
    return pts;
}

double xy(const glm::vec3& a, const glm::vec3& b)
{
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

struct RoofWalk
{
    std::vector<glm::dvec3> taken; // path vertices raised to the roof, in walking order
    glm::dvec3 boundary{0.0};      // where the roof meets the pass
    double zPath = 0.0;            // the pass height there
    // The vertex where the walk stopped: the first one at or past the boundary, unless the ring
    // ran out before the flank did.
    int index = -1;
};

} // namespace

// Treats the path as a ring, finds its point Q nearest the tab and walks both ways from there
// along the flanks. The two walks are joined at the ridge into `out`. The entry and exit indices
// name the vertices at which applySupports leaves the path and picks it up again; both are kept,
// so neither is raised when the flank ends before it.
bool TriangleSupport::isIntersectYK(const std::vector<PathVertex>& path,
                                    std::vector<PathVertex>& out, int& nearestIndex,
                                    int& entryIndex, int& exitIndex, int) const
{
    const int n = static_cast<int>(path.size());
    if (n < 2)
        return false;
    const std::vector<glm::vec3> pts = singlePoints(path);
    double minZ = path.front().z;
    for (const PathVertex& v : path)
        minZ = std::min(minZ, v.z);
    if (minZ > static_cast<double>(topHeight))
        return false; // the whole pass runs above the tab

    const glm::vec3 P = position;
    int k1 = -1;
    float best = 0.0f;
    glm::vec3 Q(0.0f);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 a = pts[static_cast<size_t>(i)];
        // The modulo adds the edge from the last vertex to the first. Where the path already
        // repeats its first vertex, that edge has no length and the next test skips it.
        const glm::vec3 e = pts[static_cast<size_t>((i + 1) % n)] - a;
        const float len2 = glm::dot(e, e);
        if (len2 < 1e-8f)
            continue;
        const float s = std::clamp(glm::dot(P - a, e) / len2, 0.0f, 1.0f);
        const glm::vec3 q = a + s * e;
        // The distance includes Z, so among turns stacked at one place the one nearest the tab's
        // position in height wins. The band test further down uses XY alone.
        const float d = glm::dot(P - q, P - q);
        if (k1 < 0 || d < best) {
            k1 = i;
            best = d;
            Q = q;
        }
    }
    if (k1 < 0) {
        nearestIndex = -1;
        return false;
    }
    // Set before the band test, so it can hold a valid index even when the answer is false.
    nearestIndex = k1;
    const int k2 = (k1 + 1) % n;
    if (std::hypot(P.x - Q.x, P.y - Q.y) > size.y / 2.0f)
        return false; // the pass does not run through the tab

    out.clear();
    out.reserve(static_cast<size_t>(2 * n));
    entryIndex = -1;
    exitIndex = -1;

    const double top = topHeight;
    const double foot = footHeight;
    const double L = size.x;
    // XY length of one flank, from the ridge down to the pass height at Q. With L = 10, size.z -
    // 0.001 = 5 and Q 2.5 below the top, f is 10 * 0.5 * 0.5 = 2.5. It is 0 when Q lies above the
    // top.
    const double f =
        std::max(0.0, L * (static_cast<double>(topHeight - Q.z) / (size.z - 0.001)) * 0.5);
    const double m = std::max(L / 2.0, 1e-9);
    // Falls linearly from the top at the ridge to the foot at half the tab's length and stays at
    // the foot beyond. The floor under m keeps a tab without length from dividing by zero.
    const auto roof = [&](double d) {
        const double z = top + (foot - top) * std::clamp(d / m, 0.0, 1.0);
        return std::min(std::max(z, foot), top);
    };

    // Follows the ring from Q through k0, adding up XY length in h, until h reaches f. Vertices
    // passed before that are raised to the roof at their distance h.
    const auto walk = [&](int k0, int stop, bool forward) {
        RoofWalk w;
        double h = xy(Q, pts[static_cast<size_t>(k0)]);
        const glm::vec3 start = pts[static_cast<size_t>(k0)];
        // The flank ends on the nearest segment itself, so no vertex is raised. With f = 2.5 and h
        // = 4 the boundary lies 0.625 of the way from Q to k0.
        if (f <= 1e-9 || f <= h) {
            const double lambda = h <= 1e-12 ? 0.0 : std::min(f / h, 1.0);
            w.boundary =
                glm::dvec3(Q.x + lambda * (start.x - Q.x), Q.y + lambda * (start.y - Q.y), roof(f));
            w.zPath = Q.z + lambda * (static_cast<double>(start.z) - Q.z);
            w.index = k0;
            return w;
        }
        w.taken.emplace_back(start.x, start.y, roof(h));
        glm::vec3 A = start;
        int k = k0;
        for (int step = 0; step < n; ++step) {
            k = forward ? (k + 1) % n : (k + n - 1) % n;
            const glm::vec3 next = pts[static_cast<size_t>(k)];
            const double D = xy(A, next);
            // Repeated points and vertical moves add no XY length; skipping them also keeps D from
            // being a zero divisor below.
            if (D < 1e-12)
                continue;
            h += D;
            if (h >= f) {
                // Steps back from `next` by the overshoot. With A at distance 1, `next` at 4 and f
                // = 2.5, D is 3 and lambda is 1 - 1.5 / 3 = 0.5.
                const double lambda = std::clamp(1.0 - (h - f) / D, 0.0, 1.0);
                w.boundary = glm::dvec3(A.x + lambda * (next.x - A.x),
                                        A.y + lambda * (next.y - A.y), roof(f));
                w.zPath = A.z + lambda * (static_cast<double>(next.z) - A.z);
                w.index = k;
                return w;
            }
            w.taken.emplace_back(next.x, next.y, roof(h));
            A = next;
            if (k == stop)
                break;
        }
        // The ring ended before the flank did, so the boundary is the last vertex reached, at its
        // own pass height instead of the roof's.
        w.boundary = glm::dvec3(A);
        w.zPath = A.z;
        w.index = k;
        return w;
    };
    const RoofWalk back = walk(k1, k2, false);
    const RoofWalk ahead = walk(k2, k1, true);
    // The pass is already above the tab at both ends of the detour. The entry and exit indices are
    // still -1 and `out` is empty here.
    if (back.zPath > top && ahead.zPath > top)
        return false;
    entryIndex = back.index;
    exitIndex = ahead.index;

    out.push_back(tabVertex(back.boundary, PathVertex::kCut));
    // The backward walk collected its vertices going away from Q; reversing them makes `out` run
    // in path direction.
    for (auto it = back.taken.rbegin(); it != back.taken.rend(); ++it)
        out.push_back(tabVertex(*it, PathVertex::kCut));
    out.push_back(tabVertex(glm::dvec3(Q.x, Q.y, top), PathVertex::kCut));
    for (const glm::dvec3& p : ahead.taken)
        out.push_back(tabVertex(p, PathVertex::kCut));
    out.push_back(tabVertex(ahead.boundary, PathVertex::kCut));
    // An exit before the entry means the detour crosses the ring's start, which applySupports
    // recognises by the same comparison and answers by rotating the ring. The run then opens with
    // the entry vertex.
    if (entryIndex >= 0 && entryIndex < n && exitIndex < entryIndex)
        out.insert(out.begin(),
                   tabVertex(glm::dvec3(pts[static_cast<size_t>(entryIndex)]), PathVertex::kCut));
    const auto valid = [n](int i) { return i >= 0 && i < n; };
    return out.size() >= 3 && valid(nearestIndex) && valid(entryIndex) && valid(exitIndex);
}

namespace {

// The last turn starts where the path comes back over its first point at
// the last height.
int lastTurnStart(const std::vector<glm::vec3>& pts, double lastZ)
{
    // Exact comparison works because the points went through the same rounding; lastZ needs the
    // cast too, since a double such as 0.1 differs from its float. Without a match the whole path
    // counts as the last turn.
    for (size_t i = 0; i < pts.size(); ++i)
        if (pts[i].x == pts[0].x && pts[i].y == pts[0].y && pts[i].z == static_cast<float>(lastZ))
            return static_cast<int>(i);
    return 0;
}

// The point of the last turn nearest the tab in plan, and its segment.
struct TurnNearest
{
    bool found = false;
    double distance = 100000.0;
    int index = -1; // the segment's first vertex
    glm::dvec3 point{0.0}, from{0.0}, to{0.0};
};

// Measures in XY only, unlike isIntersectYK, but carries Z along in the point found. On equal
// distances the segment considered first stays.
TurnNearest nearestOnLastTurn(const std::vector<glm::vec3>& pts, int s, const glm::dvec3& P)
{
    const int n = static_cast<int>(pts.size());
    const auto at = [&](int i) { return glm::dvec3(pts[static_cast<size_t>(i)]); };
    TurnNearest nearest;
    const auto consider = [&](int bIndex, int eIndex) {
        const glm::dvec3 b = at(bIndex);
        const glm::dvec3 e = at(eIndex);
        const glm::dvec2 be(b.x - e.x, b.y - e.y);
        const double len2 = glm::dot(be, be);
        if (!(len2 > 0.0))
            return;
        // Runs from e towards b, so 0 is the segment's end and 1 its first vertex.
        const double lambda = glm::dot(glm::dvec2(P.x - e.x, P.y - e.y), be) / len2;
        glm::dvec3 q = e + std::clamp(lambda, 0.0, 1.0) * (b - e);
        const double d = std::hypot(P.x - q.x, P.y - q.y);
        if (d < nearest.distance) {
            nearest.distance = d;
            nearest.found = true;
            nearest.index = bIndex;
            nearest.point = q;
            nearest.from = b;
            nearest.to = e;
        }
    };
    // The closing segment, from the last vertex back to the turn's start. It has no length and is
    // skipped when the turn already repeats its start.
    consider(n - 1, s);
    for (int i = s + 1; i < n; ++i)
        consider(i - 1, i);
    return nearest;
}

// The ramp over the tab: the pass rises to `top` over the flank length f
// either side of Q along u, every vertex in between raised to the roof.
struct TabRamp
{
    glm::dvec3 Q{0.0}, u{0.0};
    double f = 0.0, top = 0.0, H = 0.0, halfL = 0.0;
    // Not clamped: callers pass distances below f, and at f the roof is down at the pass height.
    double roof(double d) const { return top - d * H / halfL; }
};

void writeStepText(const char* before, int beforeIndex, const glm::dvec3& last, const glm::dvec3& p,
                   const char* after, int afterIndex, const glm::dvec3& to)
{
    using TabDebugText::number;
    TabDebugText::write(std::string(before) + "[" + std::to_string(beforeIndex) + "]=" +
                        number(last.x) + " " + number(last.y) + " " + number(last.z) + " \n");
    TabDebugText::write("pointtremp=" + number(p.x) + " " + number(p.y) + " " + number(to.z) +
                        " \n");
    TabDebugText::write(std::string(after) + "[" + std::to_string(afterIndex) +
                        "]=" + number(to.x) + " " + number(to.y) + " " + number(to.z) + " \n");
}

// Backward along the last turn from vertex a to where the ramp meets the
// pass; the raised vertices go in front of `out`. The entry index, or -1.
int rampBackward(const std::vector<glm::vec3>& pts, int a, int s, const TabRamp& ramp,
                 std::vector<PathVertex>& out)
{
    const auto at = [&](int i) { return glm::dvec3(pts[static_cast<size_t>(i)]); };
    double sum = 0.0;
    glm::dvec3 last = ramp.Q;
    bool firstStep = true;
    for (int i = a; i >= s; --i) {
        const glm::dvec3 to = at(i);
        double measure = 0.0;
        if (firstStep) {
            measure = (ramp.Q.x - to.x) * ramp.u.x + (ramp.Q.y - to.y) * ramp.u.y;
            firstStep = false;
            // Q lies on vertex a, which the ridge vertex already stands for, so a is not added a
            // second time.
            if (measure == 0.0) {
                last = to;
                continue;
            }
        } else {
            // Later steps count by their extent along u, not by their length; a step exactly
            // across u would count nothing and takes its full length instead.
            measure = glm::dot(last - to, ramp.u);
            if (measure == 0.0)
                measure = glm::length(last - to);
        }
        sum += measure;
        if (std::abs(sum) >= ramp.f) {
            // Share of the step that overshoots f, taken back from `to` towards `last`. With
            // `last` at 1, a step of 4 and f = 3, k is (5 - 3) / 4 = 0.5. The vertex takes the
            // pass height of `to`.
            const double k = measure != 0.0 ? (std::abs(sum) - ramp.f) / std::abs(measure) : 0.0;
            const glm::dvec3 p = to + k * (last - to);
            out.insert(out.begin(), tabVertex({p.x, p.y, to.z}, PathVertex::kCut));
            // On the first step `last` is Q and not the path vertex i + 1, so the text would not
            // fit its index.
            if (i != a)
                writeStepText("points_list3", i + 1, last, p, "points_list4", i, to);
            return i;
        }
        out.insert(out.begin(),
                   tabVertex({to.x, to.y, ramp.roof(std::abs(sum))}, PathVertex::kRapid));
        last = to;
    }
    // The turn's start was reached before the flank ended; unlike rampForward, this walk does not
    // go round.
    return -1;
}

// Forward from vertex a, past the path's end back into the last turn when
// needed; the raised vertices go behind `out`. The exit index, or -1.
int rampForward(const std::vector<glm::vec3>& pts, int a, int s, const TabRamp& ramp,
                std::vector<PathVertex>& out)
{
    const int n = static_cast<int>(pts.size());
    const auto at = [&](int i) { return glm::dvec3(pts[static_cast<size_t>(i)]); };
    double sum = 0.0;
    glm::dvec3 last = ramp.Q;
    for (int j = a + 1; j <= n + a - 1; ++j) {
        // With n = 10, s = 4 and a = 8, j = 9, 10 and 11 visit vertices 9, 4 and 5: earlier turns
        // are left out when the walk goes round.
        const int i = j < n ? j : s + (j - n);
        if (i >= n)
            break;
        const glm::dvec3 to = at(i);
        double measure = 0.0;
        if (j == a + 1) {
            measure = (to.x - ramp.Q.x) * ramp.u.x + (to.y - ramp.Q.y) * ramp.u.y;
            if (measure == 0.0) {
                last = to;
                continue;
            }
        } else {
            measure = glm::dot(to - last, ramp.u);
            // Here a step counts as running across u when less than 0.001 of it lies along u.
            if (std::abs(measure) < 0.001)
                measure = glm::length(to - last);
        }
        sum += measure;
        if (std::abs(sum) >= ramp.f) {
            const double k = measure != 0.0 ? (std::abs(sum) - ramp.f) / std::abs(measure) : 0.0;
            const glm::dvec3 p = to + k * (last - to);
            out.push_back(tabVertex({p.x, p.y, to.z}, PathVertex::kCut));
            if (j != a + 1)
                writeStepText("points_list", i, last, p, "points_list2", i, to);
            return i;
        }
        out.push_back(tabVertex({to.x, to.y, ramp.roof(std::abs(sum))}, PathVertex::kCut));
        last = to;
    }
    return -1;
}

} // namespace

// Works on the last turn alone, at the height of the path's final vertex, and builds the detour
// outwards from Q. `out` must arrive empty, because it is only added to; askSupports clears it
// before each tab.
bool TriangleSupport::isIntersectNew(const std::vector<PathVertex>& path,
                                     std::vector<PathVertex>& out, int& nearestIndex,
                                     int& entryIndex, int& exitIndex) const
{
    using TabDebugText::number;
    const int n = static_cast<int>(path.size());
    if (n == 0)
        return false;
    const double lastZ = path.back().z;
    if (lastZ >= static_cast<double>(topHeight))
        return false;
    const std::vector<glm::vec3> pts = singlePoints(path);
    const int s = lastTurnStart(pts, lastZ);
    const TurnNearest nearest = nearestOnLastTurn(pts, s, glm::dvec3(position));
    if (!nearest.found)
        return false;
    nearestIndex = nearest.index;
    if (nearest.distance > static_cast<double>(size.y) / 2.0)
        return false; // the pass runs outside the tab's band

    TabRamp ramp;
    ramp.Q = nearest.point;
    const glm::dvec3 E = nearest.to, B = nearest.from;
    ramp.u = glm::length(E - B) > 0.0 ? glm::normalize(E - B) : glm::dvec3(0.0);
    ramp.H = static_cast<double>(size.z) - 0.001;
    ramp.halfL = static_cast<double>(size.x) / 2.0;
    ramp.top = topHeight;
    // Chosen so that roof(f) equals lastZ. With size.x = 10, H = 5, top = 5 and lastZ = 2, f is 3,
    // and roof(3) = 5 - 3 * 5 / 5 = 2.
    ramp.f = static_cast<double>(size.x) * ((ramp.top - lastZ) / ramp.H) * 0.5;
    const glm::dvec3& Q = ramp.Q;
    TabDebugText::write("pointinsert=" + number(Q.x) + " " + number(Q.y) + " " + number(Q.z) +
                        " distance" + number(ramp.f) + " index" + std::to_string(nearestIndex) +
                        "\n");
    // The order of the calls gives the order of the vertices: the backward ramp inserts at the
    // front, then come the ridge and the forward ramp behind it.
    entryIndex = rampBackward(pts, nearestIndex, s, ramp, out);
    if (!out.empty())
        out.push_back(tabVertex({Q.x, Q.y, ramp.top}, PathVertex::kRapid));
    exitIndex = rampForward(pts, nearestIndex, s, ramp, out);
    TabDebugText::write(" index1:" + std::to_string(entryIndex) +
                        ",index2:" + std::to_string(exitIndex) + "\n");
    // The exit index is never below -1, so a larger entry index is a valid vertex here.
    if (entryIndex > exitIndex)
        out.insert(out.begin(),
                   tabVertex(glm::dvec3(pts[static_cast<size_t>(entryIndex)]), PathVertex::kCut));
    return out.size() >= 3 && nearestIndex >= 0 && nearestIndex < n;
}
