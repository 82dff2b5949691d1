/*
 * Turns the loose segments of a line mesh into closed polygons and decides whether two such
 * polygons describe the same outline. Extraction moves the vertices to world XY, welds near
 * endpoints into shared nodes, groups the segments connected through those nodes and walks each
 * group whose nodes all have degree two. Each loop carries its metrics and the start indices of
 * its segments, which lets a caller cut exactly those segments from the mesh. Matching compares
 * bounds, perimeter and area first, so the metrics must be current, and only then measures points
 * against edges.
 */
#include "pcb/services/outline/PCBOutlineLoops.h"

#include "pcb/services/outline/PCBOutlineGeometry.h"
#include "pcb/services/outline/PCBWeldGrid.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <set>

namespace {

// The weld distance is the square root of 0.0001, that is 0.01, equal to the cell size. A larger
// weld distance would reach past the neighbouring cells of the grid.
constexpr double kLoopCell = 0.01;
constexpr double kLoopWeldSquared = 0.0001;
constexpr double kLoopMinArea = 1e-9;
constexpr double kMatchTolerance = 0.01;

// An edge between the nodes a and b; `index` is the position of its first vertex in the mesh, not
// its place in the segment list.
struct LoopSegment
{
    int a;
    int b;
    std::uint64_t index;
};

// The modulo adds the edge from the last point back to the first. An empty polygon gives the
// largest double, so no point counts as near it.
double distanceToClosedPolygon(const glm::dvec2& p, const QList<glm::dvec2>& polygon)
{
    double best = std::numeric_limits<double>::max();
    for (int k = 0; k < polygon.size(); ++k)
        best = std::min(best, PCBOutlineGeometry::pointSegmentDistance(
                                  p, polygon[k], polygon[(k + 1) % polygon.size()]));
    return best;
}

// Measures against edges rather than corners, so a side split into several pieces still fits an
// unsplit one. It is one-sided: points can all lie near a polygon that reaches much further, which
// is why outlineLoopsMatch asks in both directions.
bool allPointsNear(const QList<glm::dvec2>& points, const QList<glm::dvec2>& polygon)
{
    for (const glm::dvec2& p : points)
        if (distanceToClosedPolygon(p, polygon) > kMatchTolerance)
            return false;
    return true;
}

} // namespace

void computeContourMetrics(OutlineContour& contour)
{
    const QList<glm::dvec2>& points = contour.points;
    if (points.isEmpty())
        return;
    contour.minX = contour.maxX = points.first().x;
    contour.minY = contour.maxY = points.first().y;
    double twiceArea = 0.0;
    double perimeter = 0.0;
    for (int k = 0; k < points.size(); ++k) {
        const glm::dvec2& p = points[k];
        const glm::dvec2& q = points[(k + 1) % points.size()];
        contour.minX = std::min(contour.minX, p.x);
        contour.minY = std::min(contour.minY, p.y);
        contour.maxX = std::max(contour.maxX, p.x);
        contour.maxY = std::max(contour.maxY, p.y);
        // Shoelace sum: the square (0,0), (2,0), (2,2), (0,2) adds 0 + 4 + 4 + 0 = 8, giving an
        // area of 4; walked the other way it gives -4.
        twiceArea += p.x * q.y - q.x * p.y;
        perimeter += std::sqrt(PCBOutlineGeometry::distanceSquared(p, q));
    }
    contour.signedArea = 0.5 * twiceArea;
    contour.perimeter = perimeter;
}

// A node stays where its first point was. Points at x = 0, 0.008 and 0.016 give two nodes, because
// the third is measured against 0 and not against the second. The grid must receive the same index
// as `nodes`, as the two are used together.
int weldPoint(std::vector<glm::dvec2>& nodes, PCBWeldGrid& grid, const glm::dvec2& point)
{
    const int found = grid.firstWithin(point);
    if (found >= 0)
        return found;
    const int index = static_cast<int>(nodes.size());
    nodes.push_back(point);
    grid.insert(index, point);
    return index;
}

QList<OutlineContour> extractClosedContours(Mesh* mesh)
{
    QList<OutlineContour> loops;
    if (!mesh || !mesh->geometry || mesh->geometry->drawMode != Geometry::kLines)
        return loops;
    const std::vector<glm::vec3>& vertices = mesh->geometry->position.data;
    if (vertices.size() < 6 || vertices.size() % 2 != 0)
        return loops;
    PCBOutlineGeometry::syncTransformChain(mesh);
    const glm::mat4 world = mesh->worldMatrix;

    std::vector<glm::dvec2> nodes;
    PCBWeldGrid grid(kLoopCell, kLoopWeldSquared);
    std::vector<LoopSegment> segments;
    for (std::size_t i = 0; i + 1 < vertices.size(); i += 2) {
        const glm::vec4 a = world * glm::vec4(vertices[i], 1.0f);
        const glm::vec4 b = world * glm::vec4(vertices[i + 1], 1.0f);
        const glm::dvec2 pa(a.x, a.y);
        const glm::dvec2 pb(b.x, b.y);
        // Such a segment could have both ends welded to one node and spoil that node's degree.
        // Leaving it out opens a gap no wider than the weld distance.
        if (PCBOutlineGeometry::distanceSquared(pa, pb) <= kLoopWeldSquared)
            continue;
        const int na = weldPoint(nodes, grid, pa);
        const int nb = weldPoint(nodes, grid, pb);
        segments.push_back({na, nb, static_cast<std::uint64_t>(i)});
    }
    if (segments.size() < 3)
        return loops;

    std::vector<std::vector<int>> touching(nodes.size());
    for (std::size_t s = 0; s < segments.size(); ++s) {
        touching[static_cast<std::size_t>(segments[s].a)].push_back(static_cast<int>(s));
        touching[static_cast<std::size_t>(segments[s].b)].push_back(static_cast<int>(s));
    }

    std::vector<bool> grouped(segments.size(), false);
    std::vector<bool> walked(segments.size(), false);
    for (std::size_t first = 0; first < segments.size(); ++first) {
        if (grouped[first])
            continue;
        // Breadth first through shared nodes.
        std::vector<int> component;
        std::deque<int> queue{static_cast<int>(first)};
        // Marked when queued, not when taken out, so a segment reachable through both of its nodes
        // enters the component once.
        grouped[first] = true;
        while (!queue.empty()) {
            const int s = queue.front();
            queue.pop_front();
            component.push_back(s);
            for (int node :
                 {segments[static_cast<std::size_t>(s)].a, segments[static_cast<std::size_t>(s)].b})
                for (int next : touching[static_cast<std::size_t>(node)])
                    if (!grouped[static_cast<std::size_t>(next)]) {
                        grouped[static_cast<std::size_t>(next)] = true;
                        queue.push_back(next);
                    }
        }
        // Breadth-first order depends on the connections; sorting makes the walk start at the
        // earliest segment and lists the start indices in ascending order.
        std::sort(component.begin(), component.end());
        std::set<int> componentNodes;
        for (int s : component) {
            componentNodes.insert(segments[static_cast<std::size_t>(s)].a);
            componentNodes.insert(segments[static_cast<std::size_t>(s)].b);
        }
        // Two segments drawn over each other between the same two nodes would pass the degree test
        // below, yet enclose nothing.
        if (component.size() < 3 || componentNodes.size() < 3)
            continue;
        // All segments touching a node of the component are in it, so the
        // node's full list is its degree here.
        const bool twoEach = std::all_of(componentNodes.begin(), componentNodes.end(), [&](int n) {
            return touching[static_cast<std::size_t>(n)].size() == 2;
        });
        if (!twoEach)
            continue;

        OutlineContour loop;
        const int start = segments[static_cast<std::size_t>(component.front())].a;
        int current = start;
        loop.points.append(nodes[static_cast<std::size_t>(start)]);
        std::size_t walkedCount = 0;
        while (walkedCount < component.size()) {
            int step = -1;
            // With degree two, one unwalked segment at most is left at each node after the start.
            // At the start the earliest segment comes first, so the loop runs in the direction in
            // which that segment was drawn.
            for (int s : touching[static_cast<std::size_t>(current)])
                if (!walked[static_cast<std::size_t>(s)]) {
                    step = s;
                    break;
                }
            if (step < 0)
                break;
            walked[static_cast<std::size_t>(step)] = true;
            ++walkedCount;
            const LoopSegment& seg = segments[static_cast<std::size_t>(step)];
            current = seg.a == current ? seg.b : seg.a;
            // The start is not appended again; every reader of the points closes the polygon by
            // itself.
            if (current != start)
                loop.points.append(nodes[static_cast<std::size_t>(current)]);
        }
        if (current != start || walkedCount != component.size() || loop.points.size() < 3)
            continue;
        computeContourMetrics(loop);
        // Drops loops folded flat onto a line and those with non-finite coordinates.
        if (!std::isfinite(loop.signedArea) || std::abs(loop.signedArea) <= kLoopMinArea)
            continue;
        for (int s : component)
            loop.segmentStartIndices.append(segments[static_cast<std::size_t>(s)].index);
        loops.append(loop);
    }
    return loops;
}

bool outlineLoopsMatch(const OutlineContour& m, const OutlineContour& t)
{
    if (std::abs(m.minX - t.minX) > kMatchTolerance ||
        std::abs(m.minY - t.minY) > kMatchTolerance ||
        std::abs(m.maxX - t.maxX) > kMatchTolerance || std::abs(m.maxY - t.maxY) > kMatchTolerance)
        return false;
    // The allowance grows with size: a perimeter of 200 may differ by 0.2, while one of 20 gets
    // the floor of 0.04 instead of 0.02.
    const double p = std::max(m.perimeter, t.perimeter);
    if (std::abs(m.perimeter - t.perimeter) > std::max(0.001 * p, 0.04))
        return false;
    // Moving a boundary by a small distance changes the area by roughly that distance times the
    // perimeter, hence a limit taken from p: 2 for a perimeter of 200.
    if (std::abs(std::abs(m.signedArea) - std::abs(t.signedArea)) > std::max(0.01 * p, 0.0001))
        return false;
    return allPointsNear(m.points, t.points) && allPointsNear(t.points, m.points);
}
