/*
 * Cuts a triangle mesh into parallel layers and returns each layer's outer boundaries in world
 * coordinates. Triangles are first turned into a local frame whose z is the height along the slice
 * direction, then sorted into buckets per layer. For each layer, in parallel, the triangles become
 * directed segments, their ends are welded into shared vertices, the edges are chained into loops,
 * and the union of the loops gives the contours. Workers share only read-only data and write to
 * their own layer's record; the records move into the result maps after the loop.
 */
#include "toolpath/fouraxis/contours/RobustOuterContours.h"

#include "geometry/DisjointSets.h"

#include "toolpath/fouraxis/contours/RasterFallback.h"
#include "toolpath/fouraxis/contours/SliceLoops.h"

#include <glm/geometric.hpp>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace FourAxisContours {

namespace {

constexpr std::size_t kMaxSliceLayers = 1000000;

struct SliceFrame
{
    // Rows of the world-to-local matrix: v gives local x, u local y and n the height. They are
    // right-handed in the order v, u, n, so a counter-clockwise loop in local x, y is
    // counter-clockwise seen from the tip of n.
    glm::vec3 v{1, 0, 0}, u{0, 1, 0}, n{0, 0, 1};
    glm::vec3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}; // columns of the inverse
    glm::vec3 toLocal(const glm::vec3& p) const
    {
        return {glm::dot(v, p), glm::dot(u, p), glm::dot(n, p)};
    }
    glm::vec3 toWorld(const glm::vec3& p) const { return p.x * c0 + p.y * c1 + p.z * c2; }
};

SliceFrame makeSliceFrame(const glm::vec3& normal)
{
    SliceFrame f;
    f.n = glm::normalize(glm::normalize(normal));
    // +Y is the reference axis near +X and, so that every direction has a
    // finite frame, near -X as well.
    const bool alongX = glm::length(f.n - glm::vec3(1, 0, 0)) < 1e-4f ||
                        glm::length(f.n + glm::vec3(1, 0, 0)) < 1e-4f;
    // The reference axis must not be parallel to n, or the cross product below would vanish and
    // its normalisation give NaNs. For n = (0, 0, 1) it yields u = (0, 1, 0) and v = (1, 0, 0),
    // the defaults of SliceFrame.
    const glm::vec3 a = alongX ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    f.u = glm::normalize(glm::cross(f.n, a));
    f.v = glm::normalize(glm::cross(f.u, f.n));
    const float det = glm::dot(f.v, glm::cross(f.u, f.n));
    f.c0 = glm::cross(f.u, f.n) / det;
    f.c1 = glm::cross(f.n, f.v) / det;
    f.c2 = glm::cross(f.v, f.u) / det;
    return f;
}

struct LocalTriangle
{
    glm::vec3 p[3];
    float zMin = 0.0f;
    float zMax = 0.0f;
};

struct LayerRecord
{
    std::vector<std::vector<glm::vec3>> raw;
    std::vector<std::vector<glm::vec3>> contours;
};

struct SliceShared
{
    // References to the caller's locals, which have to outlive the parallel loop. Nothing here
    // changes while layers are being cut.
    const std::vector<LocalTriangle>& triangles;
    const SliceFrame& frame;
    float tol;
    float diagonal;
    float minTolerance;
    float spacing;
    bool wantRaw;
    bool robust;
};

struct CellKey
{
    std::int64_t x;
    std::int64_t y;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y; }
};
struct CellHash
{
    std::size_t operator()(const CellKey& k) const
    {
        // Unsigned arithmetic wraps where signed would overflow. Cells may share a hash, as (2, 0)
        // and (0, 1) both give 2; the exact comparison in CellKey keeps them apart.
        return std::size_t(std::uint64_t(k.x) ^ (2 * std::uint64_t(k.y)));
    }
};

// The weld cell of a coordinate, kept inside the 64-bit range.
std::int64_t cellIndex(float coordinate, double inverse)
{
    // Converting a double outside the integer's range is undefined, hence the clamp first. The
    // limit 9e18 also leaves room for the neighbour search to add or subtract one.
    return std::int64_t(std::clamp(std::floor(double(coordinate) * inverse), -9e18, 9e18));
}

// A layer index within [-1, layers] for any height, however far off.
std::int64_t layerIndex(double value, std::int64_t layers)
{
    return std::int64_t(std::clamp(value, -1.0, double(layers)));
}

// Shoelace sum, positive for counter-clockwise paths, with the modulo closing the last edge.
// Products are formed in double because scaled coordinates could overflow 64 bits. A square of
// side 2 sums to 8 and returns 4.
double pathArea(const ClipperLib::Path& path)
{
    double area = 0.0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const ClipperLib::IntPoint& a = path[i];
        const ClipperLib::IntPoint& b = path[(i + 1) % path.size()];
        area += double(a.X) * double(b.Y) - double(b.X) * double(a.Y);
    }
    return area / 2.0;
}

void chainLoops(const SliceShared& shared, const std::vector<glm::vec3>& vertices,
                const std::vector<SliceEdge>& directed, std::vector<SliceLoop>& loops);
void unite(const SliceShared& shared, const std::vector<SliceLoop>& loops, float h,
           LayerRecord& record);

void sliceLayer(const SliceShared& shared, const std::vector<std::uint32_t>& bucket, float h,
                LayerRecord& record)
{
    std::vector<glm::vec3> points;
    std::vector<SliceEdge> segments;
    points.reserve(bucket.size() * 2);
    segments.reserve(bucket.size());
    for (const std::uint32_t index : bucket) {
        const LocalTriangle& t = shared.triangles[index];
        glm::vec3 found[2];
        int count = 0;
        for (int e = 0; e < 3 && count < 2; ++e) {
            const glm::vec3& pa = t.p[e];
            const glm::vec3& pb = t.p[(e + 1) % 3];
            // The half-open test counts a corner lying exactly at h once. With corner heights 0,
            // 1, 2 and h = 1, edge 0-1 fails, while 1-2 and 2-0 pass, giving the two points
            // needed. Level edges never pass, so the division below has a non-zero divisor.
            if (!(std::min(pa.z, pb.z) <= h && h < std::max(pa.z, pb.z)) ||
                std::fabs(pb.z - pa.z) < 1e-12f)
                continue;
            const float s = (h - pa.z) / (pb.z - pa.z);
            found[count++] = glm::vec3(pa.x + s * (pb.x - pa.x), pa.y + s * (pb.y - pa.y),
                                       (pb.z - pa.z) * s + pa.z);
        }
        if (count != 2)
            continue;
        const glm::vec3 gap = found[1] - found[0];
        if (glm::dot(gap, gap) < 1e-16f)
            continue;
        const glm::vec3 normal = glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
        // A horizontal direction with the triangle's normal on its left. Orienting every segment
        // by it makes segments of consistently wound neighbours run head to tail, which the
        // directed chaining relies on. Triangles lying level have no such direction and are
        // skipped.
        const glm::vec3 c(normal.y, -normal.x, 0.0f);
        if (glm::dot(c, c) < 1e-16f)
            continue;
        const bool forward = glm::dot(c, gap) >= 0.0f;
        const auto first = std::uint32_t(points.size());
        points.push_back(forward ? found[0] : found[1]);
        points.push_back(forward ? found[1] : found[0]);
        segments.emplace_back(first, first + 1);
    }
    if (segments.empty())
        return;
    // Taken before welding, so the raw segments show the cut as the triangles gave it.
    if (shared.wantRaw) {
        record.raw.reserve(segments.size());
        for (const SliceEdge& s : segments)
            record.raw.push_back(
                {shared.frame.toWorld(points[s.first]), shared.frame.toWorld(points[s.second])});
    }

    // Weld points within tol: cells of size tol, 64-bit indices so that
    // points far from the origin keep distinct cells.
    // A welded vertex takes the position of its set's root: the point the
    // earliest join kept.
    geometry::BasicDisjointSets<std::uint32_t> sets(points.size());
    const double inverse = 1.0 / double(shared.tol);
    const double tol2 = double(shared.tol) * double(shared.tol);
    std::unordered_map<CellKey, std::vector<std::uint32_t>, CellHash> grid;
    grid.max_load_factor(1.0f);
    grid.reserve(points.size() * 2);
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        const CellKey cell{cellIndex(points[i].x, inverse), cellIndex(points[i].y, inverse)};
        // Points within tol of each other differ by at most one cell on each axis, so nine cells
        // cover all partners. A point enters the grid only after its own search, which tests each
        // pair once. Joins are transitive: a chain of close points becomes one vertex even if its
        // ends are further than tol apart.
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = grid.find({cell.x + dx, cell.y + dy});
                if (it == grid.end())
                    continue;
                for (const std::uint32_t j : it->second) {
                    const glm::vec3 d = points[i] - points[j];
                    if (double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z <= tol2)
                        sets.joinUnderFirst(i, j);
                }
            }
        }
        grid[cell].push_back(i);
    }
    std::vector<glm::vec3> vertices;
    std::unordered_map<std::uint32_t, std::uint32_t> vertexOfRoot;
    vertexOfRoot.reserve(points.size());
    const auto weldedVertexId = [&](std::uint32_t i) {
        const std::uint32_t r = sets.root(i);
        const auto [it, added] = vertexOfRoot.emplace(r, std::uint32_t(vertices.size()));
        if (added)
            vertices.push_back(points[r]);
        return it->second;
    };
    std::vector<SliceEdge> directed;
    std::unordered_map<std::uint64_t, char> seen;
    seen.reserve(segments.size() * 2);
    for (const SliceEdge& s : segments) {
        const std::uint32_t a = weldedVertexId(s.first);
        const std::uint32_t b = weldedVertexId(s.second);
        // Drops segments that welding shrank to a point and repeats of the same directed edge. The
        // key holds a in the upper and b in the lower 32 bits, so 1 to 2 and 2 to 1 stay distinct.
        if (a == b || !seen.emplace((std::uint64_t(a) << 32) | b, 1).second)
            continue;
        directed.emplace_back(a, b);
    }

    std::vector<SliceLoop> loops;
    if (shared.robust && !directed.empty() && SliceLayerDamaged(vertices.size(), directed)) {
        std::vector<std::array<glm::vec3, 3>> near;
        near.reserve(bucket.size());
        for (const std::uint32_t index : bucket) {
            const LocalTriangle& t = shared.triangles[index];
            near.push_back({t.p[0], t.p[1], t.p[2]});
        }
        loops = RasterFallbackLoops(h, shared.spacing, near);
    }
    // Also reached when the raster gave nothing, so a damaged layer still gets the ordinary
    // chaining.
    if (loops.empty())
        chainLoops(shared, vertices, directed, loops);
    if (loops.empty())
        return;
    unite(shared, loops, h, record);
}

void chainLoops(const SliceShared& shared, const std::vector<glm::vec3>& vertices,
                const std::vector<SliceEdge>& directed, std::vector<SliceLoop>& loops)
{
    loops = ChainClosedLoops(vertices, directed);
    // The largest gap to bridge grows with the mesh: a diagonal of 100 and a minTolerance of 0.01
    // give max(5, 0.04) = 5.
    const double gap = std::max(0.05 * double(shared.diagonal), 4.0 * double(shared.minTolerance));
    UndirectedEdges graph = MakeUndirectedEdges(vertices.size(), directed);
    if (gap > 0.0)
        CloseGaps(vertices, graph, gap);
    std::vector<SliceLoop> repair = StraightestWalkLoops(vertices, graph);
    std::vector<int> degree(vertices.size(), 0);
    for (const SliceEdge& e : directed) {
        ++degree[e.first];
        ++degree[e.second];
    }
    const bool openEnd = std::find(degree.begin(), degree.end(), 1) != degree.end();
    // The directed loops are preferred. The undirected, gap-closed ones replace them only if some
    // vertex has a single edge and the repair found a loop, or if the repair found more loops.
    if ((openEnd && !repair.empty()) || repair.size() > loops.size())
        loops = std::move(repair);
}

// The loops' union; its top-level polygons are the layer's outer contours.
void unite(const SliceShared& shared, const std::vector<SliceLoop>& loops, float h,
           LayerRecord& record)
{
    ClipperLib::Paths paths;
    for (const SliceLoop& loop : loops) {
        ClipperLib::Path path;
        path.reserve(loop.size());
        // Clipper works on integers, so coordinates are scaled to steps of a millionth of a unit.
        // The area limit of 4 below is in those squared steps, 4e-12 square units, and removes
        // only all but collapsed loops.
        for (const glm::vec3& p : loop)
            path.emplace_back(ClipperLib::cInt(std::llround(double(p.x) * 1e6)),
                              ClipperLib::cInt(std::llround(double(p.y) * 1e6)));
        if (path.size() <= 1)
            continue;
        if (path.front() == path.back())
            path.pop_back();
        if (path.size() < 3)
            continue;
        const double area = pathArea(path);
        if (std::fabs(area) < 4.0)
            continue;
        // Giving every loop the same turn makes hole loops count as filled: inside a hole the
        // winding becomes 2 rather than 0, and the non-zero union absorbs it into the outer
        // boundary.
        if (area < 0.0)
            std::reverse(path.begin(), path.end());
        paths.push_back(std::move(path));
    }
    if (paths.empty())
        return;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    if (!clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftEvenOdd))
        return;
    // Only the direct children of the tree root are read; anything nested below them is left out.
    for (int i = 0; i < tree.ChildCount(); ++i) {
        const ClipperLib::Path& contour = tree.Childs[std::size_t(i)]->Contour;
        if (contour.size() < 3 || std::fabs(pathArea(contour)) < 4.0)
            continue;
        std::vector<glm::vec3> world;
        world.reserve(contour.size() + 1);
        for (const ClipperLib::IntPoint& p : contour) {
            const glm::vec3 local(float(double(p.X) / 1e6), float(double(p.Y) / 1e6), h);
            world.push_back(shared.frame.toWorld(local));
        }
        // Repeating the first point closes the polyline, so three corners are stored as four
        // points.
        world.push_back(world.front());
        if (world.size() >= 4)
            record.contours.push_back(std::move(world));
    }
}

} // namespace

LayerContourMap
ExtractRobustOuterContours(const std::vector<ToolCollision::MeshSlicerTriangle>& triangles,
                           glm::vec3 sliceNormal, float layerSpacing, float minTolerance,
                           LayerContourMap* rawSegments, bool robust, float heightOffset)
{
    LayerContourMap result;
    if (rawSegments)
        rawSegments->clear();
    // Written as a negation so that a NaN spacing returns the empty map too.
    if (triangles.empty() || !(layerSpacing > 0.0f))
        return result;

    const SliceFrame frame = makeSliceFrame(sliceNormal);
    std::vector<LocalTriangle> local(triangles.size());
    glm::vec3 boxMin(3.4028235e38f), boxMax(-3.4028235e38f);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        LocalTriangle& t = local[i];
        t.p[0] = frame.toLocal(triangles[i].v0);
        t.p[1] = frame.toLocal(triangles[i].v1);
        t.p[2] = frame.toLocal(triangles[i].v2);
        t.zMin = std::min({t.p[0].z, t.p[1].z, t.p[2].z});
        t.zMax = std::max({t.p[0].z, t.p[1].z, t.p[2].z});
        for (const glm::vec3& p : t.p) {
            boxMin = glm::min(boxMin, p);
            boxMax = glm::max(boxMax, p);
        }
    }
    if (!(boxMin.z < boxMax.z))
        return result;
    const float diagonal = glm::length(boxMax - boxMin);
    const float tol = std::max(1e-6f * diagonal, minTolerance);
    const float h0 = boxMin.z + layerSpacing + heightOffset;
    std::vector<float> heights;
    for (std::size_t k = 0;; ++k) {
        // Computed from k instead of by repeated addition, so rounding does not build up. A mesh
        // from 0 to 10 with spacing 2 and no offset gives 2, 4, 6 and 8; height 10 fails the
        // strict test.
        const float h = float(k) * layerSpacing + h0;
        if (!(h < boxMax.z))
            break;
        if (heights.size() == kMaxSliceLayers)
            throw std::invalid_argument("Slice layer count exceeds 1000000");
        heights.push_back(h);
    }
    if (heights.empty())
        return result;
    const auto layers = std::int64_t(heights.size());
    std::vector<std::vector<std::uint32_t>> buckets(heights.size());
    for (std::uint32_t i = 0; i < local.size(); ++i) {
        const std::int64_t j =
            layerIndex(std::floor(double((local[i].zMin - h0) / layerSpacing)), layers);
        const std::int64_t m =
            layerIndex(std::ceil(double((local[i].zMax - h0) / layerSpacing)), layers);
        // The range reaches beyond the layers the triangle crosses because the raster fallback
        // also wants triangles within half a spacing. With h0 = 1, spacing 1 and a triangle from
        // 3.2 to 3.6, j = 2 and m = 3, so layers 1 to 3 receive it, though it crosses none.
        const std::int64_t first = std::max<std::int64_t>(j, 1) - 1;
        const std::int64_t last = std::min<std::int64_t>(m, layers - 1);
        for (std::int64_t k = first; k <= last; ++k)
            buckets[std::size_t(k)].push_back(i);
    }

    std::vector<LayerRecord> records(heights.size());
    const SliceShared shared{
        local, frame, tol, diagonal, minTolerance, layerSpacing, rawSegments != nullptr, robust};
    // Each layer catches its own exception; the lowest failing layer's is
    // rethrown, and once one failed only higher layers are skipped.
    std::vector<std::exception_ptr> errors(heights.size());
    std::atomic<std::int64_t> firstFailed{layers};
#pragma omp parallel for schedule(dynamic, 1)
    for (std::int64_t k = 0; k < layers; ++k) {
        if (k > firstFailed.load())
            continue;
        // An exception must not leave an OpenMP loop body, so it is stored here and rethrown after
        // the loop.
        try {
            sliceLayer(shared, buckets[std::size_t(k)], heights[std::size_t(k)],
                       records[std::size_t(k)]);
        } catch (...) {
            errors[std::size_t(k)] = std::current_exception();
            std::int64_t seen = firstFailed.load();
            // Lowers firstFailed to k unless a lower layer is already recorded. A failed exchange
            // reloads seen, so the condition is tested against the current value and the body
            // stays empty.
            while (k < seen && !firstFailed.compare_exchange_weak(seen, k)) {
            }
        }
    }
    for (const std::exception_ptr& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
    // Keys are layer numbers counted from the lowest height. Layers without contours get no entry,
    // so keys can have gaps.
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (rawSegments && !records[k].raw.empty())
            (*rawSegments)[std::int32_t(k)] = std::move(records[k].raw);
        if (!records[k].contours.empty())
            result[std::int32_t(k)] = std::move(records[k].contours);
    }
    return result;
}

LayerContourMap KeepOnlyOuterContours(const LayerContourMap& map, const glm::vec3& /*direction*/,
                                      double /*tolerance*/)
{
    return map;
}

} // namespace FourAxisContours
