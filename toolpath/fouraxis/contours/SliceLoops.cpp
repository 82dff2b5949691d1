/*
 * Builds closed loops from index pairs into a shared vertex array, judging turns in x and y alone.
 * ChainClosedLoops works on directed edges as they are; the other route starts with
 * MakeUndirectedEdges, can let CloseGaps add bridging edges to that graph, and ends with
 * StraightestWalkLoops. Both walkers use an edge at most once and, where several unused edges
 * leave a vertex, take the one that bends least. The graph's incident lists must stay in step with
 * its edge list, because the later steps navigate by them.
 */
#include "toolpath/fouraxis/contours/SliceLoops.h"

#include <cmath>
#include <unordered_map>

namespace FourAxisContours {

namespace {

struct Planar
{
    double x = 0.0;
    double y = 0.0;
    double length() const { return std::hypot(x, y); }
};

Planar planarDelta(const glm::vec3& from, const glm::vec3& to)
{
    return {double(to.x) - double(from.x), double(to.y) - double(from.y)};
}

// How straight the turn from incoming into outgoing is: the cosine, or 0 when
// either is too short to have a direction.
double straightness(const Planar& incoming, const Planar& outgoing)
{
    const double li = incoming.length(), lo = outgoing.length();
    if (li <= 1e-12 || lo <= 1e-12)
        return 0.0;
    return (incoming.x * outgoing.x + incoming.y * outgoing.y) / (li * lo);
}

// The first index fills the upper 32 bits, so (1, 2) and (2, 1) give different keys; the caller
// sorts the pair to make both directions one key.
std::uint64_t edgeKey(std::uint32_t a, std::uint32_t b)
{
    return (std::uint64_t(a) << 32) | b;
}

} // namespace

std::vector<SliceLoop> ChainClosedLoops(const std::vector<glm::vec3>& vertices,
                                        const std::vector<SliceEdge>& edges)
{
    std::vector<std::vector<std::uint32_t>> outgoing(vertices.size());
    for (std::uint32_t e = 0; e < edges.size(); ++e)
        outgoing[edges[e].first].push_back(e);
    std::vector<char> used(edges.size(), 0);
    std::vector<SliceLoop> loops;
    // A walk that runs into a dead end keeps its edges marked as used, so later starts cannot pass
    // through them again.
    for (std::uint32_t e0 = 0; e0 < edges.size(); ++e0) {
        if (used[e0])
            continue;
        const std::uint32_t start = edges[e0].first;
        SliceLoop loop;
        std::uint32_t e = e0;
        for (std::size_t steps = 0;; ++steps) {
            used[e] = 1;
            loop.push_back(vertices[edges[e].first]);
            const std::uint32_t w = edges[e].second;
            // Closure is tested before any branch is weighed, so a loop ends at its first return
            // to the start vertex. A figure of eight entered at its crossing therefore comes out
            // as two loops.
            if (w == start) {
                loop.push_back(vertices[start]);
                // The repeated first point counts: a triangle has 4 points and passes, while an
                // edge and its reverse give 3 and are dropped.
                if (loop.size() >= 4)
                    loops.push_back(std::move(loop));
                break;
            }
            const Planar incoming = planarDelta(vertices[edges[e].first], vertices[w]);
            bool found = false;
            std::uint32_t next = 0;
            double best = 0.0;
            for (const std::uint32_t c : outgoing[w]) {
                if (used[c])
                    continue;
                const double score =
                    straightness(incoming, planarDelta(vertices[w], vertices[edges[c].second]));
                // The first unused edge is taken whatever its score, so even a reversal can be
                // followed when nothing else is left. Coming in along +x, an edge going on along
                // +x scores 1, one along +y 0 and one back along -x -1; a tie keeps the earlier
                // edge.
                if (!found || score > best) {
                    found = true;
                    best = score;
                    next = c;
                }
            }
            // Each pass uses up one edge, so the walk ends by itself; the step limit is only a
            // backstop.
            if (!found || steps + 1 >= edges.size() + 2)
                break;
            e = next;
        }
    }
    return loops;
}

UndirectedEdges MakeUndirectedEdges(std::size_t vertexCount, const std::vector<SliceEdge>& directed)
{
    UndirectedEdges graph;
    graph.incident.resize(vertexCount);
    std::unordered_map<std::uint64_t, std::uint32_t> seen;
    seen.reserve(directed.size() * 2);
    for (const SliceEdge& d : directed) {
        const std::uint32_t lo = std::min(d.first, d.second), hi = std::max(d.first, d.second);
        // Edges from a vertex to itself are skipped before they reach the map, and a failed
        // emplace marks a pair already seen: (3, 5) and (5, 3) leave one edge.
        if (lo == hi || !seen.emplace(edgeKey(lo, hi), std::uint32_t(graph.edges.size())).second)
            continue;
        graph.incident[lo].push_back(std::uint32_t(graph.edges.size()));
        graph.incident[hi].push_back(std::uint32_t(graph.edges.size()));
        graph.edges.emplace_back(lo, hi);
    }
    return graph;
}

void CloseGaps(const std::vector<glm::vec3>& vertices, UndirectedEdges& graph, double gap)
{
    std::vector<char> joined(vertices.size(), 0);
    // The direction out of the chain at a free end, or false when it has none.
    const auto outward = [&](std::uint32_t v, Planar& d) {
        // Reads the first incident edge unchecked, so the callers below test for exactly one
        // incident edge earlier in the same condition.
        const SliceEdge& e = graph.edges[graph.incident[v][0]];
        const std::uint32_t other = e.first == v ? e.second : e.first;
        d = planarDelta(vertices[other], vertices[v]);
        const double l = d.length();
        if (l <= 1e-12)
            return false;
        d.x /= l;
        d.y /= l;
        return true;
    };
    // Each pass adds the one nearest facing pair and then searches again; since that takes away
    // two free ends, the passes run out.
    for (;;) {
        bool found = false;
        std::uint32_t bi = 0, bj = 0;
        double bestDist = gap;
        for (std::uint32_t i = 0; i < vertices.size(); ++i) {
            Planar di;
            if (graph.incident[i].size() != 1 || joined[i] || !outward(i, di))
                continue;
            for (std::uint32_t j = i + 1; j < vertices.size(); ++j) {
                Planar dj;
                if (graph.incident[j].size() != 1 || joined[j] || !outward(j, dj))
                    continue;
                const Planar g = planarDelta(vertices[i], vertices[j]);
                const double dist = g.length();
                // Coincident ends have no direction between them to test, and a pair exactly gap
                // apart is not joined.
                if (!(dist > 1e-6) || !(dist < bestDist))
                    continue;
                // 0.5 is the cosine of 60 degrees, and both ends must point into the gap. With i
                // at (0, 0) heading +x and j at (1, 0) heading -x both values are 1; if j heads +x
                // its value is -1 and the pair is refused.
                if ((di.x * g.x + di.y * g.y) / dist >= 0.5 &&
                    -(dj.x * g.x + dj.y * g.y) / dist >= 0.5) {
                    found = true;
                    bi = i;
                    bj = j;
                    bestDist = dist;
                }
            }
        }
        if (!found)
            return;
        const auto index = std::uint32_t(graph.edges.size());
        // As j starts above i, the bridge keeps the (lo, hi) order of the other edges.
        graph.edges.emplace_back(bi, bj);
        graph.incident[bi].push_back(index);
        graph.incident[bj].push_back(index);
        joined[bi] = joined[bj] = 1;
    }
}

std::vector<SliceLoop> StraightestWalkLoops(const std::vector<glm::vec3>& vertices,
                                            const UndirectedEdges& graph)
{
    std::vector<char> used(graph.edges.size(), 0);
    std::vector<SliceLoop> loops;
    for (std::uint32_t e0 = 0; e0 < graph.edges.size(); ++e0) {
        if (used[e0])
            continue;
        used[e0] = 1;
        const auto [lo, hi] = graph.edges[e0];
        SliceLoop poly{vertices[lo], vertices[hi]};
        std::uint32_t prev = lo, cur = hi;
        bool closed = false;
        // The walk grows from the hi end only; edges on the far side of lo are left for a later
        // start.
        for (std::size_t step = 0; step < graph.edges.size() + 2; ++step) {
            if (cur == lo) {
                closed = true;
                break;
            }
            const Planar incoming = planarDelta(vertices[prev], vertices[cur]);
            bool found = false;
            std::uint32_t chosen = 0, to = 0;
            double best = 0.0;
            for (const std::uint32_t c : graph.incident[cur]) {
                if (used[c])
                    continue;
                const std::uint32_t o =
                    graph.edges[c].first == cur ? graph.edges[c].second : graph.edges[c].first;
                const double score =
                    straightness(incoming, planarDelta(vertices[cur], vertices[o]));
                if (!found || score > best) {
                    found = true;
                    best = score;
                    chosen = c;
                    to = o;
                }
            }
            if (!found)
                break;
            used[chosen] = 1;
            poly.push_back(vertices[to]);
            prev = cur;
            cur = to;
        }
        // On a closed walk the last point added was already the start vertex, so nothing needs
        // repeating.
        if (closed) {
            if (poly.size() >= 4)
                loops.push_back(std::move(poly));
            continue;
        }
        if (poly.size() < 3)
            continue;
        const glm::vec3 d = poly.front() - poly.back();
        // Ends within 1e-6 of each other, here measured in all three coordinates, count as
        // meeting. An open walk of three separate points gains a fourth and is kept as a triangle;
        // if its ends meet, it stays at three and is dropped.
        if (double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z > 1e-12)
            poly.push_back(poly.front());
        if (poly.size() >= 4)
            loops.push_back(std::move(poly));
    }
    return loops;
}

} // namespace FourAxisContours
