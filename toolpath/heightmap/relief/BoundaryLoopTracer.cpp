/*
 * Turns loose triangles into flat closed outlines. Triangles go in first: their corners are
 * numbered, and their directed edges are gathered so that shared ones cancel out. The loops are
 * then built on request from the edges left, without changing the tracer, so more triangles may
 * follow and the loops be asked for again. Corners are told apart by x, y and z, and z is dropped
 * only as points are written out, so edges stacked at different heights do not cancel each other.
 */
#include "toolpath/heightmap/relief/BoundaryLoopTracer.h"

#include "toolpath/engine/BoundaryEdges.h"

#include <algorithm>
#include <cstddef>
#include <deque>

namespace relief {

namespace {

struct EdgeRecord
{
    // Both are indexes into vertices. An edge is known by its position in records, so two edges
    // between the same vertices stay distinct.
    uint64_t from = 0;
    uint64_t to = 0;
};

} // namespace

// Gives equal points one number, which is also the point's index in vertices; the map and the
// vector must therefore grow together. The match is exact, so corners that differ by a rounding
// error become separate vertices and their edges do not cancel.
uint64_t BoundaryLoopTracer::vertexOf(const glm::dvec3& p)
{
    const auto found = vertexNumbers.find(p);
    if (found != vertexNumbers.end())
        return found->second;
    const auto number = uint64_t(vertices.size());
    vertexNumbers.emplace(p, number);
    vertices.push_back(p);
    return number;
}

// Triangles 0,1,2 and 2,1,3 share an edge as 1->2 and 2->1, which cancel; 0->1, 1->3, 3->2 and
// 2->0 remain as the outline. This needs neighbours wound the same way.
void BoundaryLoopTracer::addTriangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c)
{
    const uint64_t ia = vertexOf(a);
    const uint64_t ib = vertexOf(b);
    const uint64_t ic = vertexOf(c);
    MeshContours::addCancellingEdge(edges, ia, ib);
    MeshContours::addCancellingEdge(edges, ib, ic);
    MeshContours::addCancellingEdge(edges, ic, ia);
}

std::vector<std::vector<glm::dvec3>> BoundaryLoopTracer::loops() const
{
    const std::size_t vertexCount = vertices.size();
    std::vector<EdgeRecord> records;
    // One slot for each numbered vertex, so the split edges may name only vertices that already
    // exist.
    std::vector<std::vector<std::size_t>> incident(vertexCount);
    std::vector<std::vector<std::size_t>> outgoing(vertexCount);
    std::vector<int> inDegree(vertexCount, 0);
    // Mended where a corner lies on an edge (a T-junction): else the slit
    // joins the outline to its holes and cuts it into wedges.
    for (const auto& [from, to] : MeshContours::splitAtTJunctions(vertices, edges)) {
        const std::size_t r = records.size();
        records.push_back({from, to});
        incident[from].push_back(r);
        incident[to].push_back(r);
        outgoing[from].push_back(r);
        ++inDegree[to];
    }
    const auto otherEnd = [&records](std::size_t r, uint64_t v) {
        return records[r].from == v ? records[r].to : records[r].from;
    };

    // Components where every vertex has one edge in and one out are plain
    // rings: they are walked along their edges without a search.
    std::vector<bool> visited(vertexCount, false);
    std::vector<bool> simple(vertexCount, false);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        if (visited[v] || incident[v].empty())
            continue;
        std::vector<uint64_t> component;
        std::deque<uint64_t> queue{v};
        visited[v] = true;
        // Gathers everything connected to v, ignoring edge directions.
        while (!queue.empty()) {
            const uint64_t u = queue.front();
            queue.pop_front();
            component.push_back(u);
            for (std::size_t r : incident[u]) {
                const uint64_t w = otherEnd(r, u);
                if (!visited[w]) {
                    visited[w] = true;
                    queue.push_back(w);
                }
            }
        }
        // One branching vertex makes the whole component not simple. Two rings touching at a
        // corner give it two edges in and two out, so both go through the search below.
        const bool isSimple = std::all_of(component.begin(), component.end(), [&](uint64_t u) {
            return inDegree[u] == 1 && outgoing[u].size() == 1;
        });
        for (uint64_t u : component)
            simple[u] = isSimple;
    }

    const auto pointOf = [this](uint64_t v) {
        return glm::dvec3(vertices[v].x, vertices[v].y, 0.0);
    };
    std::vector<bool> used(records.size(), false);
    std::vector<std::vector<glm::dvec3>> result;
    constexpr std::size_t kNone = ~std::size_t(0);
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (used[r])
            continue;
        const uint64_t s = records[r].from;
        const uint64_t t = records[r].to;
        std::vector<glm::dvec3> loop;
        if (simple[s]) {
            uint64_t current = s;
            // With one edge in and one out at each vertex the walk cannot branch or stick, so it
            // must come back to s.
            do {
                loop.push_back(pointOf(current));
                const std::size_t next = outgoing[current].front();
                used[next] = true;
                current = records[next].to;
            } while (current != s);
        } else {
            // Breadth first from t back to s over free edges other than r,
            // in either direction; r then closes the loop in its own sense.
            std::vector<std::size_t> reachedBy(vertexCount, kNone);
            std::vector<bool> seen(vertexCount, false);
            std::deque<uint64_t> queue{t};
            seen[t] = true;
            bool found = false;
            while (!queue.empty() && !found) {
                const uint64_t u = queue.front();
                queue.pop_front();
                for (std::size_t e : incident[u]) {
                    if (e == r || used[e])
                        continue;
                    const uint64_t w = otherEnd(e, u);
                    if (seen[w])
                        continue;
                    seen[w] = true;
                    // Remembers the edge that first reached w, from which the path is read back.
                    // Breadth first makes that path the one with the fewest edges.
                    reachedBy[w] = e;
                    if (w == s) {
                        found = true;
                        break;
                    }
                    queue.push_back(w);
                }
            }
            // r stays unused here, so a later search may still take it as part of its path.
            if (!found)
                continue;
            std::vector<std::size_t> path;
            uint64_t v = s;
            loop.push_back(pointOf(v));
            // Walks from s back to t, so the points must be reversed to start at t and end at s.
            // For r = 0->1 with a path over 3 and 2, the list 0,2,3,1 becomes 1,3,2,0, and the
            // implied closing edge 0->1 is r itself.
            while (v != t) {
                const std::size_t e = reachedBy[v];
                path.push_back(e);
                v = otherEnd(e, v);
                loop.push_back(pointOf(v));
            }
            std::reverse(loop.begin(), loop.end());
            // Two points mean a second edge between the same vertices, which encloses nothing.
            // Leaving before the marking keeps both edges free for other loops.
            if (loop.size() <= 2)
                continue;
            used[r] = true;
            for (std::size_t e : path)
                used[e] = true;
        }
        if (loop.size() > 2)
            result.push_back(std::move(loop));
    }
    return result;
}

} // namespace relief
