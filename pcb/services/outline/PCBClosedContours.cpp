/*
 * Finds the closed contours in a PCB layer's line meshes and returns them with the largest
 * bounding box first. Each mesh under the referenced roots is read into world-space segments,
 * which are tried at once as a single closed chain and also pooled with those of the other meshes.
 * The pooled segments are then welded at their ends and split into connected groups, and a group
 * that forms a plain ring gives a contour. Both routes feed one list that drops a contour whose
 * bounds match an earlier one.
 */
#include "pcb/services/outline/PCBClosedContours.h"

#include "pcb/model/PCBObjectReference.h"
#include "pcb/services/outline/PCBOutlineGeometry.h"
#include "pcb/services/outline/PCBWeldGrid.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Points closer than this (0.001 mm) are one point.
constexpr double kWeldSquared = 1e-6;
constexpr double kWeldCell = 0.001;
constexpr double kBoundsTolerance = 0.001;
// Below this a loop encloses nothing.
constexpr double kMinArea = 1e-9;

struct Segment
{
    glm::dvec3 a;
    glm::dvec3 b;
};

// A welded corner. `edges` holds indices into the edge list of assembleLoops(), and their number
// tells a ring corner (2) from a dead end (1) or a branch (3 or more).
struct Vertex
{
    glm::dvec3 p;
    std::vector<int> edges;
};

// Height is left out, so ends at one XY position meet even if their Z differs.
double planarSquared(const glm::dvec3& a, const glm::dvec3& b)
{
    return PCBOutlineGeometry::distanceSquared(glm::dvec2(a), glm::dvec2(b));
}

// The product is taken in float and widened afterwards, so the result has float precision; w is
// dropped without a division, which fits affine matrices.
glm::dvec3 toWorld(const glm::mat4& world, const glm::vec3& v)
{
    const glm::vec4 w = world * glm::vec4(v, 1.0f);
    return glm::dvec3(w.x, w.y, w.z);
}

// Only the bounds count: contours of different shape with the same box are equal here.
bool sameBounds(const PCBClosedContour& a, const PCBClosedContour& b)
{
    // A difference of exactly the tolerance still counts as equal, also
    // where the decimal value is not exact in binary.
    const double limit = kBoundsTolerance + 1e-12;
    return std::abs(a.minX - b.minX) <= limit && std::abs(a.minY - b.minY) <= limit &&
           std::abs(a.maxX - b.maxX) <= limit && std::abs(a.maxY - b.maxY) <= limit;
}

// The contours kept so far, indexed by their lower-left corner so that a
// new one is compared only with those it could equal: a layer of many pads
// would otherwise compare every loop with every other.
class DistinctContours
{
public:
    void append(const PCBClosedContour& contour)
    {
        if (!contour.valid)
            return;
        const Cell home = cellOf(contour);
        // Nearly equal corners can fall on both sides of a cell border: minX 0.0019 lies in cell 0
        // and 0.0021 in cell 1, though they are 0.0002 apart. Hence the neighbouring cells are
        // searched too.
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = m_cells.find({home.first + dx, home.second + dy});
                if (it == m_cells.end())
                    continue;
                for (int index : it->second)
                    if (sameBounds(list[index], contour))
                        return;
            }
        m_cells[home].push_back(list.size());
        list.append(contour);
    }

    // In order of arrival. The cells hold indices into it, so it may be reordered only after the
    // last append.
    QList<PCBClosedContour> list;

private:
    using Cell = std::pair<std::int64_t, std::int64_t>;
    struct CellHash
    {
        std::size_t operator()(const Cell& c) const
        {
            return std::hash<std::int64_t>()(c.first * 73856093LL ^ c.second * 19349663LL);
        }
    };
    // Twice the tolerance: bounds that count as equal lie in neighbouring
    // cells at most.
    static Cell cellOf(const PCBClosedContour& c)
    {
        constexpr double cell = 2.0 * kBoundsTolerance;
        return {static_cast<std::int64_t>(std::floor(c.minX / cell)),
                static_cast<std::int64_t>(std::floor(c.minY / cell))};
    }
    std::unordered_map<Cell, std::vector<int>, CellHash> m_cells;
};

// The mesh's segments in world coordinates, or none when it holds no line
// segments that can be read.
bool readSegments(Mesh* mesh, std::vector<Segment>& out)
{
    const Geometry* geometry = mesh->geometry;
    if (!geometry || geometry->drawMode != Geometry::kLines)
        return false;
    const std::vector<glm::vec3>& points = geometry->position.data;
    // Two points make one segment, so an odd count can't be paired and the whole mesh is refused.
    if (points.size() % 2 != 0 || points.size() < 2)
        return false;
    PCBOutlineGeometry::syncTransformChain(mesh);
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        out.push_back(
            {toWorld(mesh->worldMatrix, points[i]), toWorld(mesh->worldMatrix, points[i + 1])});
    return true;
}

// The mesh's segments as one closed chain, each starting where the one
// before ended.
void appendSingleMeshContour(Mesh* mesh, const std::vector<Segment>& segments,
                             DistinctContours& result)
{
    // Fewer than three straight segments can't enclose an area.
    if (segments.size() < 3)
        return;
    // The stored order and direction must already form the chain: one reversed segment fails this
    // test and leaves the ring to assembleLoops().
    for (std::size_t i = 1; i < segments.size(); ++i)
        if (planarSquared(segments[i - 1].b, segments[i].a) > kWeldSquared)
            return;
    if (planarSquared(segments.back().b, segments.front().a) > kWeldSquared)
        return;

    PCBClosedContour contour;
    contour.minX = contour.minY = std::numeric_limits<double>::infinity();
    contour.maxX = contour.maxY = -std::numeric_limits<double>::infinity();
    contour.z = -std::numeric_limits<double>::infinity();
    double sum = 0.0;
    for (const Segment& s : segments) {
        // Shoelace sum: a 10 x 10 square at the origin adds 0 + 100 + 100 + 0 = 200, halved below
        // to an area of 100. The sign tells only the walking direction, so it is removed.
        sum += s.a.x * s.b.y - s.a.y * s.b.x;
        for (const glm::dvec3& p : {s.a, s.b}) {
            contour.minX = std::min(contour.minX, p.x);
            contour.minY = std::min(contour.minY, p.y);
            contour.maxX = std::max(contour.maxX, p.x);
            contour.maxY = std::max(contour.maxY, p.y);
            contour.z = std::max(contour.z, p.z);
        }
    }
    contour.area = std::abs(sum) / 2.0;
    contour.valid = std::isfinite(contour.area) && contour.area > kMinArea;
    contour.meshUuids << QString::fromStdString(mesh->uuid);
    result.append(contour);
}

// The loops that loose segments form once their ends are welded; branches,
// dead ends and open chains give nothing.
DistinctContours assembleLoops(const std::vector<Segment>& segments)
{
    std::vector<Vertex> vertices;
    PCBWeldGrid grid(kWeldCell, kWeldSquared);
    // Gives the index of the vertex at a point, making a new one if none is near. A welded vertex
    // keeps the XY of its first point and the highest Z met.
    const auto vertexOf = [&](const glm::dvec3& p) {
        const int found = grid.firstWithin(glm::dvec2(p));
        if (found >= 0) {
            Vertex& v = vertices[static_cast<std::size_t>(found)];
            v.p.z = std::max(v.p.z, p.z);
            return found;
        }
        const int index = static_cast<int>(vertices.size());
        vertices.push_back({p, {}});
        grid.insert(index, glm::dvec2(p));
        return index;
    };

    std::vector<std::pair<int, int>> edges;
    std::unordered_set<std::uint64_t> pairs;
    for (const Segment& s : segments) {
        const int a = vertexOf(s.a);
        const int b = vertexOf(s.b);
        // Both ends welded into one vertex; an edge to itself would count twice in that vertex's
        // edges.
        if (a == b)
            continue;
        // The smaller index goes into the upper 32 bits, so 3-7 and 7-3 give the same key. A line
        // drawn twice would otherwise give its corners more than two edges and disqualify the
        // loop.
        const std::uint64_t key =
            (std::uint64_t(std::uint32_t(std::min(a, b))) << 32) | std::uint32_t(std::max(a, b));
        if (!pairs.insert(key).second)
            continue;
        const int edge = static_cast<int>(edges.size());
        edges.emplace_back(a, b);
        vertices[static_cast<std::size_t>(a)].edges.push_back(edge);
        vertices[static_cast<std::size_t>(b)].edges.push_back(edge);
    }

    DistinctContours loops;
    std::vector<bool> reached(vertices.size(), false);
    for (std::size_t start = 0; start < vertices.size(); ++start) {
        if (reached[start])
            continue;
        // Breadth-first search for the vertices connected with the start. Marking them on entry to
        // the queue keeps a vertex from being queued twice.
        std::vector<int> component;
        std::deque<int> queue{static_cast<int>(start)};
        reached[start] = true;
        while (!queue.empty()) {
            const int v = queue.front();
            queue.pop_front();
            component.push_back(v);
            for (int edge : vertices[static_cast<std::size_t>(v)].edges) {
                const auto& e = edges[static_cast<std::size_t>(edge)];
                const int other = e.first == v ? e.second : e.first;
                if (!reached[static_cast<std::size_t>(other)]) {
                    reached[static_cast<std::size_t>(other)] = true;
                    queue.push_back(other);
                }
            }
        }
        if (component.size() < 3)
            continue;
        // In a connected group, two edges at every vertex mean exactly one ring through them all;
        // a single spur or branch rejects the whole group.
        const bool loop = std::all_of(component.begin(), component.end(), [&](int v) {
            return vertices[static_cast<std::size_t>(v)].edges.size() == 2;
        });
        if (!loop)
            continue;

        // Walk the loop from its first vertex.
        std::vector<glm::dvec3> polygon;
        // No vertex has index -1, so the first step takes the start's first edge; later steps take
        // the edge that doesn't lead back. Vertex pairs are unique, so the two neighbours differ
        // and the choice is unambiguous.
        int previous = -1;
        int current = static_cast<int>(start);
        do {
            polygon.push_back(vertices[static_cast<std::size_t>(current)].p);
            int next = -1;
            for (int edge : vertices[static_cast<std::size_t>(current)].edges) {
                const auto& e = edges[static_cast<std::size_t>(edge)];
                const int other = e.first == current ? e.second : e.first;
                if (other != previous) {
                    next = other;
                    break;
                }
            }
            previous = current;
            current = next;
        } while (current != static_cast<int>(start) && polygon.size() <= component.size());

        PCBClosedContour contour;
        contour.minX = contour.minY = std::numeric_limits<double>::infinity();
        contour.maxX = contour.maxY = -std::numeric_limits<double>::infinity();
        contour.z = -std::numeric_limits<double>::infinity();
        double sum = 0.0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const glm::dvec3& a = polygon[i];
            const glm::dvec3& b = polygon[(i + 1) % polygon.size()];
            sum += a.x * b.y - a.y * b.x;
            contour.minX = std::min(contour.minX, a.x);
            contour.minY = std::min(contour.minY, a.y);
            contour.maxX = std::max(contour.maxX, a.x);
            contour.maxY = std::max(contour.maxY, a.y);
            contour.z = std::max(contour.z, a.z);
        }
        contour.area = std::abs(sum) / 2.0;
        // A ring that fails these tests is discarded by append().
        contour.valid = contour.minX < contour.maxX && contour.minY < contour.maxY &&
                        std::isfinite(contour.area) && contour.area > kMinArea;
        loops.append(contour);
    }
    return loops;
}

} // namespace

// The rule of DistinctContours for a plain list, by linear search: the contour already present
// stays and the new one is dropped.
void appendDistinctContour(QList<PCBClosedContour>& list, const PCBClosedContour& contour)
{
    if (!contour.valid)
        return;
    for (const PCBClosedContour& present : list)
        if (sameBounds(present, contour))
            return;
    list.append(contour);
}

QList<PCBClosedContour> pcbClosedContourCandidates(Scene* scene,
                                                   const PCBObjectReference& reference)
{
    DistinctContours result;
    if (!scene)
        return {};
    std::set<std::string> visited;
    std::vector<Segment> loose;
    for (const QString& uuid : reference.meshUuids) {
        Mesh* root = scene->getMeshById(uuid.toStdString());
        if (!root)
            continue;
        // A mesh met again had its subtree read with it, so skipping each
        // of its nodes skips it whole.
        root->traverse([&](Mesh* mesh) {
            if (!visited.insert(mesh->uuid).second)
                return;
            std::vector<Segment> segments;
            if (!readSegments(mesh, segments))
                return;
            // Segments no longer than the weld distance are left out of the pool, but the
            // single-mesh test below still sees them as links of the chain.
            for (const Segment& s : segments)
                if (planarSquared(s.a, s.b) > kWeldSquared)
                    loose.push_back(s);
            appendSingleMeshContour(mesh, segments, result);
        });
    }
    // Runs after all meshes are read, since a ring may be spread over several. A single-mesh
    // contour is then already listed, so its twin from the pool is dropped and the entry that
    // names its mesh stays.
    if (!loose.empty())
        for (const PCBClosedContour& loop : assembleLoops(loose).list)
            result.append(loop);
    // A 50 x 40 box (2000) goes before a 60 x 30 one (1800). The stable sort keeps contours of
    // equal box area in the order found.
    std::stable_sort(result.list.begin(), result.list.end(),
                     [](const PCBClosedContour& a, const PCBClosedContour& b) {
                         return a.boundsArea() > b.boundsArea();
                     });
    return result.list;
}
