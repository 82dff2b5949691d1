/*
 * Gathers the triangles of a mesh tree that face a direction, cancels the edges they share and
 * chains what is left into closed loops at z = 0. One set of edge tables serves the whole tree, so
 * triangles of different meshes can cancel each other's edges too. The leftover edges become a
 * graph, whose components must be classified before the loops are drawn: plain cycles are simply
 * followed, while branching components need a shortest-path search. Both ways mark the edges they
 * take in the same graph, which keeps an edge from starting a second loop.
 */
#include "toolpath/engine/FacingLoops.h"

#include "toolpath/engine/BoundaryEdges.h"
#include "toolpath/engine/ContourSources.h"

#include "scene/Mesh.h"

#include "render/core/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>
#include <utility>

namespace MeshContours {

namespace {

using Key = std::array<double, 3>;

// Exact, ordered tables: vertices told apart in three dimensions, directed
// edges counted so that an edge and its reverse cancel.
struct EdgeTables
{
    // Coordinates are compared without a tolerance. Two corners a rounding step apart become two
    // vertices, and the edges between them do not cancel.
    std::map<Key, int> vertexIndex;
    std::vector<glm::dvec3> positions;
    EdgeCounts edgeCount;

    // Gives p's index, adding the point on first sight. The index is also its place in
    // `positions`, so the map and the list must grow together.
    int vertex(const glm::dvec3& p)
    {
        const Key key{p.x, p.y, p.z};
        const auto found = vertexIndex.find(key);
        if (found != vertexIndex.end())
            return found->second;
        const int index = static_cast<int>(positions.size());
        vertexIndex.emplace(key, index);
        positions.push_back(p);
        return index;
    }

    // Neighbours with the same winding run their common edge in opposite directions, one as a to b
    // and the other as b to a, so the corner order must be kept here.
    void addEdge(int a, int b)
    {
        addCancellingEdge(edgeCount, static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    }
};

// Covers the whole index list before a corner is read, so the triangle loop can index the
// positions without a test of its own.
void checkIndices(const Geometry& geometry)
{
    const std::size_t count = geometry.position.data.size();
    for (uint32_t index : geometry.indices.data)
        if (index >= count)
            throw std::out_of_range("A triangle index lies beyond the vertex positions.");
}

// Adds to `box` and `tables` across the recursion. A mesh that is no model or has no geometry adds
// nothing itself, but its children are still visited.
void collectFacing(Mesh* mesh, const glm::dvec3& d, const glm::mat4* toCoordinate, glm::AABB& box,
                   EdgeTables& tables)
{
    if (!mesh)
        return;
    if (isModelKind(mesh->kind) && mesh->geometry) {
        const Geometry& geometry = *mesh->geometry;
        const std::vector<uint32_t>& indices = geometry.indices.data;
        if (indices.size() >= 3) {
            checkIndices(geometry);
            const glm::mat4 m = toCoordinate ? *toCoordinate * mesh->worldMatrix : glm::mat4(1.0f);
            // With a face selection on the mesh, only triangles on the selected faces count, so
            // the loops outline the selection instead of the whole mesh.
            const bool filter = hasFaceSelection(*mesh);
            for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
                const uint32_t ids[3] = {indices[k], indices[k + 1], indices[k + 2]};
                if (filter && !onSelectedFaces(*mesh, ids[0], ids[1], ids[2]))
                    continue;
                glm::vec3 corner[3];
                for (int c = 0; c < 3; ++c) {
                    const glm::vec3& p = geometry.position.data[ids[c]];
                    corner[c] = toCoordinate ? glm::vec3(m * glm::vec4(p, 1.0f)) : p;
                }
                const glm::dvec3 p0(corner[0]), p1(corner[1]), p2(corner[2]);
                const glm::dvec3 a = p1 - p0, b = p2 - p0;
                // Twice the signed area of the triangle seen along z: corners (0,0), (2,0), (0,2)
                // give 4. Walls seen edge on give about 0 and are dropped.
                const double cz = a.x * b.y - a.y * b.x;
                if (std::abs(cz) < 1e-6)
                    continue; // no extent seen along z
                const glm::dvec3 n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, cz);
                // The normal is not normalized, so f grows with the triangle's area and the limit
                // below is not a pure angle. For d = (0, 0, 1), f is cz itself.
                const double f = n.x * d.x + n.y * d.y + n.z * d.z;
                if (f < 0.0 || std::abs(f) < 1e-6)
                    continue;
                // Reached only by triangles that passed every test, so skipped ones leave the box
                // alone.
                for (const glm::vec3& c : corner)
                    box.extend(c);
                const int i0 = tables.vertex(p0), i1 = tables.vertex(p1), i2 = tables.vertex(p2);
                tables.addEdge(i0, i1);
                tables.addEdge(i1, i2);
                tables.addEdge(i2, i0);
            }
        }
    }
    for (Mesh* child : mesh->children)
        collectFacing(child, d, toCoordinate, box, tables);
}

struct Edge
{
    // Indices into the vertex positions; `used` is set once a loop has taken the edge.
    int from = 0;
    int to = 0;
    bool used = false;
};

struct BoundaryGraph
{
    // The lists below hold indices into `edges`, so edges must not be reordered or removed once
    // the graph is built. `incident` ignores direction, while `outgoing` and `incoming` keep it.
    std::vector<Edge> edges;
    std::vector<std::vector<int>> incident;
    std::vector<std::vector<int>> outgoing;
    std::vector<int> incoming;
    std::vector<bool> simple;

    int other(int edge, int vertex) const
    {
        return edges[edge].from == vertex ? edges[edge].to : edges[edge].from;
    }
};

// The edges left uncancelled, mended where a corner lies on an edge.
BoundaryGraph buildGraph(const EdgeTables& tables)
{
    const std::size_t n = tables.positions.size();
    BoundaryGraph g;
    g.incident.resize(n);
    g.outgoing.resize(n);
    g.incoming.assign(n, 0);
    g.simple.assign(n, false);
    for (const auto& [from, to] : splitAtTJunctions(tables.positions, tables.edgeCount)) {
        const int e = static_cast<int>(g.edges.size());
        const int a = static_cast<int>(from), b = static_cast<int>(to);
        g.edges.push_back({a, b, false});
        g.incident[a].push_back(e);
        g.incident[b].push_back(e);
        g.outgoing[a].push_back(e);
        ++g.incoming[b];
    }
    return g;
}

// A component is a simple cycle when every vertex has one edge in and one out.
void markSimpleCycles(BoundaryGraph& g)
{
    const std::size_t n = g.incident.size();
    std::vector<bool> visited(n, false);
    for (std::size_t start = 0; start < n; ++start) {
        // Vertices whose edges all cancelled have nothing incident and stay marked as not simple.
        if (visited[start] || g.incident[start].empty())
            continue;
        std::vector<int> component;
        std::deque<int> queue{static_cast<int>(start)};
        visited[start] = true;
        while (!queue.empty()) {
            const int v = queue.front();
            queue.pop_front();
            component.push_back(v);
            // Incident edges are followed both ways, so a component is everything connected
            // regardless of edge direction.
            for (int e : g.incident[v]) {
                const int w = g.other(e, v);
                if (!visited[w]) {
                    visited[w] = true;
                    queue.push_back(w);
                }
            }
        }
        bool simple = true;
        // The verdict holds for the whole component: a single vertex where two outlines touch
        // sends all of its edges to searchLoop.
        for (int v : component)
            simple = simple && g.incoming[v] == 1 && g.outgoing[v].size() == 1;
        for (int v : component)
            g.simple[v] = simple;
    }
}

glm::dvec3 flat(const glm::dvec3& p)
{
    return {p.x, p.y, 0.0};
}

// Needs a start vertex marked simple; only then is there exactly one outgoing edge to take at each
// step.
Loop followCycle(BoundaryGraph& g, const std::vector<glm::dvec3>& positions, int start)
{
    Loop loop;
    int v = start;
    // A simple cycle returns to its start; the bound only guards the walk.
    for (std::size_t step = 0; step <= g.edges.size(); ++step) {
        loop.push_back(flat(positions[v]));
        const int e = g.outgoing[v].front();
        g.edges[e].used = true;
        v = g.edges[e].to;
        if (v == start)
            break;
    }
    return loop;
}

// The shortest way back from b to a without `start`, closed into a loop
// that runs a, b, ... back towards a; empty when there is none.
Loop searchLoop(BoundaryGraph& g, const std::vector<glm::dvec3>& positions, int start)
{
    const int a = g.edges[start].from, b = g.edges[start].to;
    const int none = static_cast<int>(g.edges.size());
    std::vector<bool> visited(positions.size(), false);
    std::vector<int> reachedBy(positions.size(), none);
    // Breadth first from b, so the first time a is reached the path has the fewest edges. Edges
    // are walked in either direction here, unlike in followCycle.
    std::deque<int> queue{b};
    visited[b] = true;
    while (!queue.empty() && !visited[a]) {
        const int v = queue.front();
        queue.pop_front();
        for (int e : g.incident[v]) {
            if (e == start || g.edges[e].used)
                continue;
            const int w = g.other(e, v);
            if (visited[w])
                continue;
            visited[w] = true;
            reachedBy[w] = e;
            queue.push_back(w);
            if (w == a)
                break;
        }
    }
    // Without a way back the edge belongs to no loop; the caller moves on to the next one.
    if (!visited[a])
        return {};
    Loop path{flat(positions[a])};
    std::vector<int> collected;
    // Walks the search backwards from a, so the path is first listed as a, x, y, b.
    for (int v = a; v != b;) {
        const int e = reachedBy[v];
        collected.push_back(e);
        v = g.other(e, v);
        if (v != b)
            path.push_back(flat(positions[v]));
    }
    path.push_back(flat(positions[b]));
    // Only a and b means that a second edge joins the same two vertices, which encloses no area.
    // Nothing is marked used in that case.
    if (path.size() <= 2)
        return {};
    // Turns a, x, y, b into a, b, y, x, so that the loop runs in the direction of its starting
    // edge.
    std::reverse(path.begin() + 1, path.end());
    g.edges[start].used = true;
    for (int e : collected)
        g.edges[e].used = true;
    return path;
}

} // namespace

std::vector<Loop> facingBoundaryLoops(Mesh* root, glm::AABB& box, const glm::vec3& direction,
                                      const glm::mat4* toCoordinate)
{
    const glm::dvec3 dir(direction);
    const double length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (!std::isfinite(length) || length <= 0.0)
        return {};
    const glm::dvec3 d = dir / length;

    EdgeTables tables;
    // Collecting into a copy keeps the caller's box unchanged when a bad index throws halfway
    // through the tree.
    glm::AABB grown = box;
    collectFacing(root, d, toCoordinate, grown, tables);
    box = grown;

    BoundaryGraph g = buildGraph(tables);
    markSimpleCycles(g);
    std::vector<Loop> loops;
    for (std::size_t e = 0; e < g.edges.size(); ++e) {
        if (g.edges[e].used)
            continue;
        const int a = g.edges[e].from;
        Loop loop = g.simple[a] ? followCycle(g, tables.positions, a)
                                : searchLoop(g, tables.positions, static_cast<int>(e));
        // followCycle does not check the length of what it returns, so loops too short to enclose
        // an area are dropped here.
        if (loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    return loops;
}

} // namespace MeshContours
