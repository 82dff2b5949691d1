// Skirt walls from the outer rim of the visible shell down to the floor.

#include "toolpath/slicing/shell/VisibleShellSkirt.h"

#include "toolpath/slicing/shell/ShellProcessor.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

using VisibleShellClassify::PatchMeasure;
using WeldKey = std::tuple<int64_t, int64_t, int64_t>;
using EdgeKey = std::pair<int32_t, int32_t>;

// Fractions along P-Q; the ends are left out because a wall that meets the edge at a corner
// reaches them too. Callers ask for two hits out of three: on an edge from x = 0 to 10 the samples
// lie at 2.5, 5 and 7.5, so a wall covering 0 to 4 hits one and does not count as standing along
// it.
constexpr std::array<float, 3> kSamples = {0.25f, 0.5f, 0.75f};
// 0.1 squared and 0.2 squared as single precision forms them.
constexpr float kNearVertex = 0.1f * 0.1f;
// Both limits are compared with squared plan distances, which saves the square root, so a changed
// reach has to be squared here as well.
constexpr float kNearCentre = 0.2f * 0.2f;

// Sorting the ends makes the key independent of direction: (7, 3) and (3, 7) both become (3, 7),
// so two triangles running along a shared edge in opposite directions count on one entry.
EdgeKey edgeKey(int32_t a, int32_t b)
{
    return {std::min(a, b), std::max(a, b)};
}

// Points at 0.00001 resolution share a welded vertex; the first one met
// keeps its exact position.
class Welder
{
public:
    int32_t weld(const glm::vec3& p)
    {
        // Widening to double comes before the scaling so that the product is not rounded to single
        // precision. Rounding sorts points into cells and does not measure distance: 1.000004 and
        // 1.000006 land in cells 100000 and 100001 and stay two vertices.
        const WeldKey key{std::llround(double(p.x) * 100000.0),
                          std::llround(double(p.y) * 100000.0),
                          std::llround(double(p.z) * 100000.0)};
        const auto found = map_.find(key);
        if (found != map_.end())
            return found->second;
        // The new index is the position the point is about to take in points_, so map and vector
        // must grow together. Indices are therefore never negative, which leaves -1 free to mean
        // none in traceLoops and buildWalls.
        const int32_t index = int32_t(points_.size());
        map_.emplace(key, index);
        points_.push_back(p);
        return index;
    }
    const std::vector<glm::vec3>& points() const { return points_; }

private:
    std::map<WeldKey, int32_t> map_;
    std::vector<glm::vec3> points_;
};

struct Edges
{
    // How many triangle sides of visible patches fall on the edge; exactly 1 makes it a boundary
    // edge.
    std::map<EdgeKey, uint32_t> uses;
    // The patch that used the edge first. For a boundary edge that is its only user, which is why
    // the wall tests can rely on it.
    std::map<EdgeKey, int32_t> owner;
};

// Counts sides over visible patches alone, so an edge between a visible and a hidden patch is used
// once and becomes boundary. Needs one flag in visible per patch; the welder is filled on the way
// and its indices are the ones in the keys.
Edges countEdges(const std::vector<TriangleData>& patches, const std::vector<bool>& visible,
                 Welder& welder)
{
    Edges edges;
    for (std::size_t i = 0; i < patches.size(); ++i) {
        const TriangleData& patch = patches[i];
        if (!visible[i])
            continue;
        const std::size_t count = patch.vertices.size();
        for (std::size_t k = 0; k + 2 < patch.indices.size(); k += 3) {
            const uint32_t i0 = patch.indices[k], i1 = patch.indices[k + 1],
                           i2 = patch.indices[k + 2];
            // One index out of range drops the whole triangle, and the sides it shared with
            // neighbours then count one use less.
            if (i0 >= count || i1 >= count || i2 >= count)
                continue;
            const int32_t a = welder.weld(patch.vertices[i0]);
            const int32_t b = welder.weld(patch.vertices[i1]);
            const int32_t c = welder.weld(patch.vertices[i2]);
            for (const EdgeKey& key : {edgeKey(a, b), edgeKey(b, c), edgeKey(c, a)})
                if (++edges.uses[key] == 1)
                    edges.owner[key] = int32_t(i);
        }
    }
    return edges;
}

// Closed chains of boundary edges, each without its repeated start. A
// chain that runs out of unvisited neighbours (or longer than the vertex
// count allows) is dropped; its edges stay visited.
std::vector<std::vector<int32_t>> traceLoops(const std::vector<EdgeKey>& boundary,
                                             std::size_t vertexCount)
{
    // Edges are entered from both ends because their keys carry no direction.
    std::unordered_map<int32_t, std::vector<int32_t>> adjacency;
    for (const EdgeKey& e : boundary) {
        adjacency[e.first].push_back(e.second);
        adjacency[e.second].push_back(e.first);
    }
    std::set<EdgeKey> visited;
    std::vector<std::vector<int32_t>> loops;
    for (const EdgeKey& e : boundary) {
        if (!visited.insert(e).second)
            continue;
        const int32_t start = e.first;
        // Traced for edges (0,1), (0,3), (1,2), (2,3): the walk starts with 0 and goes to 1, 2, 3
        // and back to 0, giving 0, 1, 2, 3, 0; the repeated 0 is popped below. The later edges of
        // the list are then already visited and start no second loop.
        std::vector<int32_t> loop{start};
        int32_t previous = -1, current = e.second;
        bool closed = false;
        for (;;) {
            loop.push_back(current);
            if (current == start) {
                closed = true;
                break;
            }
            int32_t next = -1;
            const auto entry = adjacency.find(current);
            // Where more than two boundary edges meet, the first unvisited neighbour in list order
            // is taken. The visited check also stops the first step from turning straight back,
            // since previous is still -1 there.
            if (entry != adjacency.end())
                for (const int32_t n : entry->second)
                    if (n != previous && !visited.count(edgeKey(current, n))) {
                        next = n;
                        break;
                    }
            if (next < 0)
                break;
            visited.insert(edgeKey(current, next));
            previous = current;
            current = next;
            // A chain can pass a vertex more than once where loops touch; with 4 welded vertices
            // it is given up at 7 entries.
            if (loop.size() > vertexCount + 2)
                break;
        }
        // The size still includes the repeated start, so an edge whose two ends welded into one
        // vertex, chained as a, a, falls out here.
        if (closed && loop.size() >= 3) {
            loop.pop_back();
            loops.push_back(std::move(loop));
        }
    }
    return loops;
}

// Shoelace area in plan. The sign is dropped because the direction of a loop follows from vertex
// numbering alone; a loop lying in a vertical plane has no area.
double planArea(const std::vector<int32_t>& loop, const std::vector<glm::vec3>& points)
{
    if (loop.size() < 3)
        return 0.0;
    // For the square (0,0), (2,0), (2,2), (0,2) the terms are 0, 4, 4 and 0, so the sum is 8 and
    // the area 4.
    double twice = 0.0;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const glm::vec3& a = points[std::size_t(loop[k])];
        const glm::vec3& b = points[std::size_t(loop[(k + 1) % loop.size()])];
        twice += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    return std::fabs(0.5 * twice);
}

// Keeps the edges of a single loop, so rims of holes and of smaller separate outlines get no
// walls. The set is empty only when there are no loops.
std::set<EdgeKey> outerRim(const std::vector<std::vector<int32_t>>& loops,
                           const std::vector<glm::vec3>& points)
{
    std::set<EdgeKey> rim;
    const std::vector<int32_t>* outer = nullptr;
    // Starting below zero lets a loop without plan area still be chosen; on equal areas the
    // earlier loop stays.
    double best = -1.0;
    for (const std::vector<int32_t>& loop : loops) {
        const double area = planArea(loop, points);
        if (area > best) {
            best = area;
            outer = &loop;
        }
    }
    if (outer)
        for (std::size_t k = 0; k < outer->size(); ++k)
            rim.insert(edgeKey((*outer)[k], (*outer)[(k + 1) % outer->size()]));
    return rim;
}

// Three corners of their own, one unit normal each ((0, 0, 1) for a
// triangle without area: a rim edge with an end on the floor, or one
// without extent in plan).
void appendTriangle(TriangleData& record, const glm::vec3& p1, const glm::vec3& p2,
                    const glm::vec3& p3)
{
    // Read before the corners are added, so that n, n + 1 and n + 2 point at the three new
    // vertices.
    const uint32_t n = uint32_t(record.vertices.size());
    record.vertices.insert(record.vertices.end(), {p1, p2, p3});
    const glm::vec3 cross = glm::cross(p2 - p1, p3 - p1);
    const float length = glm::length(cross);
    const glm::vec3 normal = length > 0.0f ? cross / length : glm::vec3(0.0f, 0.0f, 1.0f);
    record.normals.insert(record.normals.end(), 3, normal);
    record.indices.insert(record.indices.end(), {n, n + 1, n + 2});
}

// Decides for one rim edge at a time whether existing geometry already closes it. It keeps
// references, so the vectors passed in must outlive it; measures runs parallel to patches, and
// sides holds indices into both.
class WallTests
{
public:
    WallTests(const std::vector<TriangleData>& patches, const std::vector<PatchMeasure>& measures,
              const std::vector<int32_t>& sides, float floor)
        : patches_(patches), measures_(measures), sides_(sides), floor_(floor)
    {
    }

    // Whether a wall is needed along P-Q (P, Q already snapped), topped at E.
    bool needed(const glm::vec3& p, const glm::vec3& q, float e, int32_t owner) const
    {
        // The height to be closed and the slack allowed on it: with the floor at 0, an edge at 10
        // gives w = 2, while one at 1 gives the minimum of 0.5. The minimum applies up to a height
        // of 2.5.
        const float h = e - floor_;
        const float w = std::max(0.5f, 0.2f * h);
        const std::array<glm::vec2, 3> samples = samplesOf(p, q);
        for (const int32_t s : sides_)
            if (spans(s, e, h, w) && nearCount(s, samples) >= 2)
                return false; // a visible wall stands along the edge
        // The owner contains the edge, so its nearness needs no test; steepness and height range
        // are enough. The 0.3 limit is the one buildWalls uses to collect the sides, and the two
        // should change together.
        if (owner >= 0 && std::size_t(owner) < patches_.size() &&
            std::fabs(measures_[std::size_t(owner)].nz) < 0.3f && spans(owner, e, h, w))
            return false;
        // The rays start at e - 0.1 and a hit must lie more than 0.05 above the floor, so for
        // edges up to 0.15 above it no hit could count and the search is skipped.
        if (!sides_.empty() && e - 0.1f > floor_ + 0.05f && wallBelowCount(samples, e, owner) >= 2)
            return false;
        return true;
    }

private:
    static std::array<glm::vec2, 3> samplesOf(const glm::vec3& p, const glm::vec3& q)
    {
        std::array<glm::vec2, 3> samples;
        for (std::size_t k = 0; k < kSamples.size(); ++k)
            samples[k] = glm::vec2(p) + kSamples[k] * (glm::vec2(q) - glm::vec2(p));
        return samples;
    }

    // With the floor at 0, e = 10, h = 10 and w = 2, a patch from 1 to 9.5 passes, being 1.5
    // short. One from 1.5 to 8.5 meets both end conditions but is 3 short and fails on height.
    bool spans(int32_t s, float e, float h, float w) const
    {
        // A patch without vertices measures 0 to 0 and could pass for a low edge: with the floor
        // at 0 and e = 0.4, w is 0.5 and all three conditions hold.
        if (patches_[std::size_t(s)].vertices.empty())
            return false;
        const PatchMeasure& m = measures_[std::size_t(s)];
        return m.lo <= floor_ + w && m.hi >= e - w && std::fabs((m.hi - m.lo) - h) <= w;
    }

    // At how many samples patch s lies near the edge P-Q (in plan): a
    // triangle of it passes within reach of the sample. A patch that only
    // touches an end of the edge (a side meeting it at a corner) stands
    // along none of its samples.
    int nearCount(int32_t s, const std::array<glm::vec2, 3>& samples) const
    {
        // Height plays no part here, so the caller pairs this with spans. The tests run from cheap
        // to costly for each sample, and one success is enough.
        const TriangleData& patch = patches_[std::size_t(s)];
        int count = 0;
        for (const glm::vec2& sample : samples) {
            bool near = false;
            for (const glm::vec3& v3 : patch.vertices) {
                const glm::vec2 gap = glm::vec2(v3) - sample;
                if (glm::dot(gap, gap) <= kNearVertex) {
                    near = true;
                    break;
                }
            }
            // A flat wall may have vertices at its corners only, far from the samples, so the
            // triangles themselves must be measured too.
            if (!near)
                near = triangleNear(patch, sample);
            // The wider reach of 0.2 accepts a small triangle centred 0.15 from the sample even if
            // no part of it comes within 0.1.
            if (!near && patch.indices.size() >= 3)
                near = triangleCentreNear(patch, sample);
            count += near ? 1 : 0;
        }
        return count;
    }

    // Whether a triangle of the patch, seen in plan, lies within reach of
    // the sample (a wall's triangle is a segment in plan).
    static bool triangleNear(const TriangleData& patch, const glm::vec2& sample)
    {
        const std::size_t count = patch.vertices.size();
        for (std::size_t k = 0; k + 2 < patch.indices.size(); k += 3) {
            const uint32_t a = patch.indices[k], b = patch.indices[k + 1], c = patch.indices[k + 2];
            if (a >= count || b >= count || c >= count)
                continue;
            const glm::vec2 corner[3] = {glm::vec2(patch.vertices[a]), glm::vec2(patch.vertices[b]),
                                         glm::vec2(patch.vertices[c])};
            if (planDistanceSquared(corner, sample) <= kNearVertex)
                return true;
        }
        return false;
    }

    // Zero for a point inside the triangle, otherwise the squared distance to the nearest of its
    // three sides.
    static float planDistanceSquared(const glm::vec2 (&t)[3], const glm::vec2& q)
    {
        const auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
        const float area = cross(t[1] - t[0], t[2] - t[0]);
        // A vertical wall collapses to a segment with almost no area. With an area of exactly 0
        // all three products below would be 0 and every point would pass as inside.
        if (std::fabs(area) > 1e-12f) {
            // Multiplying by the area makes the signs independent of winding. For the clockwise
            // (0,0), (0,1), (1,0) the area is -1, and the point (0.2, 0.2) gives -0.2 times -1,
            // which is positive as for a counter-clockwise triangle.
            const float s0 = cross(t[1] - t[0], q - t[0]) * area;
            const float s1 = cross(t[2] - t[1], q - t[1]) * area;
            const float s2 = cross(t[0] - t[2], q - t[2]) * area;
            if (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f)
                return 0.0f;
        }
        float best = 3.40282347e38f;
        for (int e = 0; e < 3; ++e) {
            const glm::vec2 p = t[e], d = t[(e + 1) % 3] - t[e];
            const float length2 = glm::dot(d, d);
            // The clamp keeps the nearest point on the side: from (0,0) to (4,0) with q at (5,1),
            // 20 / 16 = 1.25 becomes 1 and the squared distance is 2. A side without length is
            // measured from its start, which avoids dividing by zero.
            const float u =
                length2 > 0.0f ? std::clamp(glm::dot(q - p, d) / length2, 0.0f, 1.0f) : 0.0f;
            const glm::vec2 gap = q - (p + u * d);
            best = std::min(best, glm::dot(gap, gap));
        }
        return best;
    }

    static bool triangleCentreNear(const TriangleData& patch, const glm::vec2& sample)
    {
        const std::size_t count = patch.vertices.size();
        for (std::size_t k = 0; k + 2 < patch.indices.size(); k += 3) {
            const uint32_t a = patch.indices[k], b = patch.indices[k + 1], c = patch.indices[k + 2];
            if (a >= count || b >= count || c >= count)
                continue;
            const glm::vec2 centre = (glm::vec2(patch.vertices[a]) + glm::vec2(patch.vertices[b]) +
                                      glm::vec2(patch.vertices[c])) /
                                     3.0f;
            const glm::vec2 gap = centre - sample;
            if (glm::dot(gap, gap) <= kNearCentre)
                return true;
        }
        return false;
    }

    // At how many samples a downward ray from just under E meets a side wall
    // (other than the owner) well above the floor.
    int wallBelowCount(const std::array<glm::vec2, 3>& samples, float e, int32_t owner) const
    {
        int count = 0;
        for (const glm::vec2& sample : samples) {
            // Starting 0.1 lower keeps the ray from meeting the surface that ends in this edge at
            // its own height.
            const glm::vec3 origin(sample.x, sample.y, e - 0.1f);
            const glm::vec3 down(0.0f, 0.0f, -1.0f);
            float best = 3.40282347e38f;
            bool found = false;
            for (const int32_t s : sides_) {
                if (s == owner)
                    continue;
                const TriangleData& patch = patches_[std::size_t(s)];
                const std::size_t vertexCount = patch.vertices.size();
                for (std::size_t k = 0; k + 2 < patch.indices.size(); k += 3) {
                    const uint32_t a = patch.indices[k], b = patch.indices[k + 1],
                                   c = patch.indices[k + 2];
                    if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
                        continue;
                    const glm::vec3 &va = patch.vertices[a], &vb = patch.vertices[b],
                                    &vc = patch.vertices[c];
                    // Triangles entirely at or above this height lie over the ray's start, so a
                    // downward ray cannot meet them.
                    if (std::min({va.z, vb.z, vc.z}) >= e - 0.05f)
                        continue;
                    float t = 0.0f;
                    if (ShellProcessor::RayTriangleIntersect(origin, down, va, vb, vc, t) &&
                        t > 1e-5f && t < best) {
                        best = t;
                        found = true;
                    }
                }
            }
            // Only the nearest hit decides. With the floor at 0 and e = 10 the ray starts at 9.9:
            // a hit 4 down lies at 5.9 and counts, one 9.88 down lies at 0.02 and does not.
            if (found && (e - 0.1f) - best > floor_ + 0.05f)
                ++count;
        }
        return count;
    }

    const std::vector<TriangleData>& patches_;
    const std::vector<PatchMeasure>& measures_;
    const std::vector<int32_t>& sides_;
    float floor_;
};

} // namespace

namespace VisibleShellSkirt {

// Collects the side walls, welds and counts the edges, picks the rim, then tests and closes each
// rim edge. visible and measures need an entry for every patch, as they are indexed without a
// check.
TriangleData buildWalls(const std::vector<TriangleData>& patches, const std::vector<bool>& visible,
                        const std::vector<PatchMeasure>& measures, float floor)
{
    TriangleData walls;
    std::vector<int32_t> sides;
    sides.reserve(patches.size());
    for (std::size_t i = 0; i < patches.size(); ++i)
        if (visible[i] && std::fabs(measures[i].nz) < 0.3f)
            sides.push_back(int32_t(i));

    Welder welder;
    const Edges edges = countEdges(patches, visible, welder);
    // Edges used three or more times are left out just like shared ones. The map hands them over
    // sorted, so equal input yields the same loops and the same wall order.
    std::vector<EdgeKey> boundary;
    for (const auto& [key, uses] : edges.uses)
        if (uses == 1)
            boundary.push_back(key);
    const std::vector<glm::vec3>& points = welder.points();
    const std::set<EdgeKey> rim = outerRim(traceLoops(boundary, points.size()), points);
    if (boundary.empty() || rim.empty())
        return walls;

    const WallTests tests(patches, measures, sides, floor);
    for (const EdgeKey& edge : boundary) {
        if (!rim.count(edge))
            continue;
        // Copies, because the heights may be moved below while neighbouring edges still need the
        // welded positions.
        glm::vec3 p = points[std::size_t(edge.first)];
        glm::vec3 q = points[std::size_t(edge.second)];
        if (std::max(p.z, q.z) <= floor + 0.001f)
            continue; // on the floor
        // An end within 0.001 of the floor is set exactly onto it. With the floor at 0 and ends at
        // 0.0005 and 5, the lower end becomes its own foot point and no sliver remains beneath it.
        if (std::min(p.z, q.z) < floor + 0.001f) {
            if (p.z < floor + 0.001f)
                p.z = floor;
            if (q.z < floor + 0.001f)
                q.z = floor;
        }
        if (std::fabs(p.z - floor) < 0.001f && std::fabs(q.z - floor) < 0.001f)
            continue;
        const auto owned = edges.owner.find(edge);
        const int32_t owner = owned == edges.owner.end() ? -1 : owned->second;
        // A sloping edge is judged by its higher end, though the wall itself follows both heights.
        const float e = std::max(p.z, q.z);
        if (e <= floor + 0.05f || !tests.needed(p, q, e, owner))
            continue;
        const glm::vec3 p0(p.x, p.y, floor), q0(q.x, q.y, floor);
        // The two triangles share the diagonal p-q0 and turn the same way. For p (0,0,5), q
        // (10,0,5) and the floor at 0, both cross products are (0, 50, 0), so the quad has one
        // facing.
        appendTriangle(walls, p, q, q0);
        appendTriangle(walls, p, q0, p0);
    }
    return walls;
}

} // namespace VisibleShellSkirt
