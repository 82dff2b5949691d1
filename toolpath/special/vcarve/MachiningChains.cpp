/*
 * Joins medial polylines into chains and puts the chains in cutting order. Polyline ends that lie
 * close together become one graph node, and each polyline becomes an edge. Walks through the graph
 * use up each edge once and break at free ends and junctions. The chains are then turned by radius
 * and ordered greedily, each next one preferably touching the one just placed. Coordinate
 * comparisons settle near ties, so the order does not rest on distance alone.
 */
#include "toolpath/special/vcarve/ToolPathPlanner.h"

#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

using segment_voronoi::MedialPoint;
using segment_voronoi::MedialPolyline;
using Chain = ToolPathPlanner::MachiningChain;

struct ChainNode
{
    double x, y;
    // Indices into the graph's edge list; their number is the node's degree, which decides where a
    // chain ends.
    std::vector<int32_t> edges;
    int32_t component = -1;
};

struct ChainEdge
{
    int32_t a, b;
    // Points into the caller's polylines, which must stay in place as long as the graph is used.
    const MedialPolyline* line;
    bool used = false;
};

class ChainGraph
{
public:
    explicit ChainGraph(double merge) : merge_(merge) {}

    // Returns the first node found within the merge distance, not the nearest. A node keeps the
    // position of the point that created it, so later points join it without moving it.
    int32_t findOrAddNode(const MedialPoint& p)
    {
        // Cells are as wide as the merge distance, so a match can lie in this cell or a
        // neighbouring one. With a distance of 0.08, x = 0.079 falls in cell 0 and x = 0.081 in
        // cell 1, although they are only 0.002 apart.
        const int64_t cx = static_cast<int64_t>(std::floor(p.x / merge_));
        const int64_t cy = static_cast<int64_t>(std::floor(p.y / merge_));
        for (int64_t i = -1; i <= 1; ++i)
            for (int64_t j = -1; j <= 1; ++j) {
                const auto cell = grid_.find({cx + i, cy + j});
                if (cell == grid_.end())
                    continue;
                for (int32_t n : cell->second)
                    if (std::hypot(nodes[n].x - p.x, nodes[n].y - p.y) <= merge_)
                        return n;
            }
        nodes.push_back({p.x, p.y, {}, -1});
        const auto index = static_cast<int32_t>(nodes.size() - 1);
        grid_[{cx, cy}].push_back(index);
        return index;
    }

    void addEdge(const MedialPolyline& line)
    {
        const int32_t a = findOrAddNode(line.front());
        const int32_t b = findOrAddNode(line.back());
        edges.push_back({a, b, &line, false});
        const auto e = static_cast<int32_t>(edges.size() - 1);
        nodes[a].edges.push_back(e);
        // A polyline whose two ends merge lists its edge twice on the same node. A loop standing
        // alone therefore has degree two, like a node in the middle of a chain.
        nodes[b].edges.push_back(e);
    }

    // Breadth-first components; returns each component's nodes in visit order.
    std::vector<std::vector<int32_t>> components()
    {
        std::vector<std::vector<int32_t>> out;
        for (size_t start = 0; start < nodes.size(); ++start) {
            if (nodes[start].component != -1)
                continue;
            const auto c = static_cast<int32_t>(out.size());
            out.emplace_back();
            std::deque<int32_t> queue{static_cast<int32_t>(start)};
            nodes[start].component = c;
            while (!queue.empty()) {
                const int32_t u = queue.front();
                queue.pop_front();
                out.back().push_back(u);
                for (int32_t e : nodes[u].edges) {
                    const int32_t v = edges[e].a == u ? edges[e].b : edges[e].a;
                    if (nodes[v].component == -1) {
                        // Marked when queued rather than when visited, so a node reachable over
                        // two edges enters the queue once.
                        nodes[v].component = c;
                        queue.push_back(v);
                    }
                }
            }
        }
        return out;
    }

    // Follows unused edges from node u, starting with e, and appends their points in walking
    // direction. It passes through nodes of degree two and stops at a free end, a junction or the
    // end of a loop. The edges it takes are marked used, so later walks cannot cut them again.
    Chain walkChain(int32_t u, int32_t e, uint64_t component)
    {
        Chain chain;
        chain.component = component;
        while (true) {
            if (edges[e].used)
                break;
            edges[e].used = true;
            const MedialPolyline& line = *edges[e].line;
            const bool forward = edges[e].a == u;
            // Later polylines begin at the node where the previous one ended, so their first point
            // is dropped to avoid a near duplicate.
            const size_t skip = chain.points.empty() ? 0 : 1;
            for (size_t k = skip; k < line.size(); ++k)
                chain.points.push_back(forward ? line[k] : line[line.size() - 1 - k]);
            const int32_t v = forward ? edges[e].b : edges[e].a;
            // Degree one is a free end and three or more is a junction; both end the chain.
            if (nodes[v].edges.size() != 2)
                break;
            int32_t next = -1;
            for (int32_t candidate : nodes[v].edges)
                if (!edges[candidate].used) {
                    next = candidate;
                    break;
                }
            // Both edges of the node are used once a loop has come back to its start.
            if (next == -1)
                break;
            e = next;
            u = v;
        }
        // This test is much tighter than the merge distance: ends that share a node but lie 0.05
        // apart leave the chain open. Three points are needed so that two coinciding points do not
        // count as a loop.
        chain.closed = chain.points.size() >= 3 &&
                       std::hypot(chain.points.front().x - chain.points.back().x,
                                  chain.points.front().y - chain.points.back().y) <= 1e-9;
        return chain;
    }

    std::vector<ChainNode> nodes;
    std::vector<ChainEdge> edges;

private:
    double merge_;
    std::map<std::pair<int64_t, int64_t>, std::vector<int32_t>> grid_;
};

// Orders by x, then by y, giving a fixed choice where distances do not decide.
bool smallerPoint(const MedialPoint& a, const MedialPoint& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

double pointDistance(const MedialPoint& a, const MedialPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Greedy ordering, where m is how close two ends must be to count as touching and o is the
// difference below which two distances count as equal. Every chain needs at least one point,
// because both ends are read.
std::vector<Chain> orderChains(std::vector<Chain> chains, double m, double o)
{
    std::vector<Chain> result;
    if (chains.empty())
        return result;
    std::vector<bool> placed(chains.size(), false);
    const double inf = std::numeric_limits<double>::infinity();

    // Cutting starts at the smallest chain end of all, and the chain is reversed when that end is
    // its last point.
    MedialPoint best{inf, inf, 0};
    size_t first = 0;
    bool reverseFirst = false;
    for (size_t i = 0; i < chains.size(); ++i) {
        if (smallerPoint(chains[i].points.front(), best)) {
            best = chains[i].points.front();
            first = i;
            reverseFirst = false;
        }
        if (smallerPoint(chains[i].points.back(), best)) {
            best = chains[i].points.back();
            first = i;
            reverseFirst = true;
        }
    }
    auto place = [&](size_t i, bool reversed) {
        placed[i] = true;
        if (reversed)
            std::reverse(chains[i].points.begin(), chains[i].points.end());
        result.push_back(chains[i]);
    };
    place(first, reverseFirst);

    while (result.size() < chains.size()) {
        // The tool stops at p1. A chain touching p0 is also a candidate, since it may branch off
        // where the previous chain began.
        const MedialPoint p0 = result.back().points.front();
        const MedialPoint p1 = result.back().points.back();
        double bestDist = inf;
        MedialPoint bestF{inf, inf, 0};
        size_t pick = chains.size();
        bool pickReversed = false;
        for (size_t i = 0; i < chains.size(); ++i) {
            if (placed[i])
                continue;
            const MedialPoint& f = chains[i].points.front();
            const MedialPoint& l = chains[i].points.back();
            const bool fNear = pointDistance(f, p0) <= m || pointDistance(f, p1) <= m;
            const bool lNear = pointDistance(l, p0) <= m || pointDistance(l, p1) <= m;
            if (!fNear && !lNear)
                continue;
            // An end that touches neither p0 nor p1 gets an infinite distance, so the chain is
            // entered from its touching end.
            const double dF = fNear ? pointDistance(p1, f) : inf;
            const double dL = lNear ? pointDistance(p1, l) : inf;
            bool fromLast;
            // With o = 5, distances dF = 12 and dL = 4 choose the last point because 4 is below 7.
            // With dF = 6 and dL = 4 they count as equal, and the smaller point is chosen.
            if (dL < dF - o)
                fromLast = true;
            else if (std::abs(dL - dF) > o)
                fromLast = false;
            else
                fromLast = smallerPoint(l, f);
            const double dist = pointDistance(p1, fromLast ? l : f);
            // The first candidate always wins against the infinite start value. After that, a
            // chain must be nearer by more than o, or about as near with a smaller front point.
            if (dist < bestDist - o || (std::abs(dist - bestDist) <= o && smallerPoint(f, bestF))) {
                bestDist = dist;
                bestF = f;
                pick = i;
                pickReversed = fromLast;
            }
        }
        // No remaining chain touches the previous one, so work jumps to the one with the smallest
        // front point and keeps its direction.
        if (pick == chains.size()) {
            pickReversed = false;
            for (size_t i = 0; i < chains.size(); ++i)
                if (!placed[i] &&
                    (pick == chains.size() ||
                     smallerPoint(chains[i].points.front(), chains[pick].points.front())))
                    pick = i;
        }
        place(pick, pickReversed);
    }
    return result;
}

} // namespace

std::vector<ToolPathPlanner::MachiningChain>
ToolPathPlanner::buildMachiningChains(const std::vector<segment_voronoi::MedialPolyline>& polylines,
                                      const Options& options)
{
    // Written as a negation so that NaN is rejected too; the value later divides coordinates in
    // the grid.
    if (!(options.node_merge_tolerance > 0))
        throw std::invalid_argument("node_merge_tolerance must be positive");
    ChainGraph graph(options.node_merge_tolerance);
    for (const MedialPolyline& line : polylines)
        if (line.size() >= 2)
            graph.addEdge(line);
    const double o = options.ordering_distance_tolerance;
    if (!(std::isfinite(o) && o >= 0))
        throw std::invalid_argument("ordering_distance_tolerance must be finite and non-negative");

    std::vector<MachiningChain> chains;
    const auto components = graph.components();
    for (size_t c = 0; c < components.size(); ++c) {
        // Ends and junctions are walked first so that chains break only there. Three polylines
        // meeting in one point give three chains.
        for (int32_t u : components[c]) {
            const auto& edges = graph.nodes[u].edges;
            if (edges.empty() || edges.size() == 2)
                continue;
            for (size_t k = 0; k < graph.nodes[u].edges.size(); ++k) {
                const int32_t e = graph.nodes[u].edges[k];
                if (!graph.edges[e].used)
                    chains.push_back(graph.walkChain(u, e, c));
            }
        }
        // What is left are loops in which every node has degree two, so any node can serve as the
        // start.
        for (int32_t u : components[c])
            for (size_t k = 0; k < graph.nodes[u].edges.size(); ++k) {
                const int32_t e = graph.nodes[u].edges[k];
                if (!graph.edges[e].used)
                    chains.push_back(graph.walkChain(u, e, c));
            }
    }
    // An open chain is turned to begin at its narrow end when the radii differ by more than the
    // tolerance. With 0.02, a chain from 1.5 to 0.3 is turned and one from 0.31 to 0.30 is not.
    // This has to precede the ordering, which may still reverse a chain to enter it from the
    // nearer end.
    for (MachiningChain& chain : chains)
        if (chain.points.size() >= 2 && !chain.closed &&
            chain.points.front().radius >
                options.direction_radius_tolerance + chain.points.back().radius)
            std::reverse(chain.points.begin(), chain.points.end());
    return orderChains(std::move(chains), options.node_merge_tolerance, o);
}
