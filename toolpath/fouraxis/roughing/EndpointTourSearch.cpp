/*
 * Looks for a cheap closed tour through segments that may each be walked either way. The
 * exhaustive search extends a partial tour recursively, prunes against the best closed tour so far
 * and falls back on the greedy search when its budget runs out. Both searches read the same cost
 * table, in which an empty entry forbids the move. An empty answer means that no closed tour was
 * found, which after a greedy search does not prove that none exists.
 */
#include "toolpath/fouraxis/roughing/EndpointTourSearch.h"

#include <limits>

namespace CoarsePath4d {
namespace {

// The tour's cost with its closing edge; none when an edge is missing.
std::optional<float> tourCost(const EndpointCosts& costs, const std::vector<TourNode>& nodes)
{
    float cost = 0.0f;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const auto& edge = costs.Cost(nodes[k], nodes[(k + 1) % nodes.size()]);
        if (!edge)
            return std::nullopt;
        cost += *edge;
    }
    return cost;
}

// Partial and Visited act as a stack shared by all recursion levels: each level undoes its own
// step after the call. Best and BestCost survive, as do the expansion count and the budget flag.
// The costs are held by reference and must outlive the search.
struct TourSearch
{
    TourSearch(const EndpointCosts& costs, std::uint64_t budget) : Costs(costs), Budget(budget) {}

    const EndpointCosts& Costs;
    std::uint64_t Budget;
    std::uint64_t Expansions = 0;
    bool OutOfBudget = false;
    std::vector<TourNode> Partial;
    std::vector<bool> Visited;
    float BestCost = std::numeric_limits<float>::infinity();
    std::vector<TourNode> Best;

    void search(float cost)
    {
        // Counted on entry, so a budget of 3 allows three calls and the fourth sets the flag. Once
        // set, the flag makes every level return without trying more nodes.
        if (OutOfBudget || ++Expansions > Budget) {
            OutOfBudget = true;
            return;
        }
        // Cutting here loses no better tour as long as edge costs are not negative, because a
        // partial cost can then only grow. The negated comparison also stops on a NaN cost.
        if (!(cost < BestCost))
            return;
        const std::int32_t n = Costs.SegmentCount;
        if (std::int32_t(Partial.size()) == n) {
            // With a single segment, back and front are the same node, so the table's entry from
            // that node to itself decides whether a tour exists.
            const auto& closing = Costs.Cost(Partial.back(), Partial.front());
            if (closing && cost + *closing < BestCost) {
                BestCost = cost + *closing;
                Best = Partial;
            }
            return;
        }
        // Segment 0 is fixed at the front of the tour, which loses nothing because a closed tour
        // can be read from any of its segments.
        for (std::int32_t s = 1; s < n; ++s) {
            if (Visited[std::size_t(s)])
                continue;
            for (std::int32_t d = 0; d < 2; ++d) {
                const TourNode next{s, d};
                const auto& edge = Costs.Cost(Partial.back(), next);
                if (!edge)
                    continue;
                Visited[std::size_t(s)] = true;
                Partial.push_back(next);
                search(cost + *edge);
                Partial.pop_back();
                Visited[std::size_t(s)] = false;
                if (OutOfBudget)
                    return;
            }
        }
    }
};

// Grows the tour at whichever end has the cheapest move and never backtracks, so a dead end yields
// no tour even where another order would work.
std::optional<EndpointTour> greedyTrial(const EndpointCosts& costs, TourNode start)
{
    const std::int32_t n = costs.SegmentCount;
    std::vector<TourNode> tour{start};
    std::vector<bool> visited(std::size_t(n), false);
    visited[std::size_t(start.Segment)] = true;
    while (std::int32_t(tour.size()) < n) {
        const TourNode tail = tour.back();
        const TourNode head = tour.front();
        bool found = false, prepend = false;
        TourNode chosen;
        float best = 0.0f;
        for (std::int32_t s = 0; s < n; ++s) {
            if (visited[std::size_t(s)])
                continue;
            for (std::int32_t d = 0; d < 2; ++d) {
                const TourNode node{s, d};
                // Side 0 appends the node after the tail, side 1 puts it before the head. The
                // pointers refer to entries of the cost table, which does not change during the
                // search.
                const std::optional<float>* candidates[2] = {&costs.Cost(tail, node),
                                                             &costs.Cost(node, head)};
                for (int side = 0; side < 2; ++side) {
                    const auto& edge = *candidates[side];
                    if (edge && (!found || *edge < best)) {
                        found = true;
                        best = *edge;
                        chosen = node;
                        prepend = side == 1;
                    }
                }
            }
        }
        if (!found)
            return std::nullopt;
        if (prepend)
            tour.insert(tour.begin(), chosen);
        else
            tour.push_back(chosen);
        visited[std::size_t(chosen.Segment)] = true;
    }
    // The closing edge is known only once both ends are final. For a tour A, B, C the sum is A to
    // B, B to C and C to A.
    const auto cost = tourCost(costs, tour);
    if (!cost)
        return std::nullopt;
    return EndpointTour{tour, *cost};
}

} // namespace

const std::optional<float>& EndpointCosts::Cost(const TourNode& from, const TourNode& to) const
{
    // Rows are leaving nodes. With 3 segments, going from segment 1 reversed (node 3) to segment 2
    // forward (node 4) reads entry 3 * 6 + 4 = 22. Nothing checks the range here.
    return Costs[NodeNumber(from) * 2 * std::size_t(SegmentCount) + NodeNumber(to)];
}

std::optional<EndpointTour> SearchEndpointTourExhaustive(const EndpointCosts& costs,
                                                         std::uint64_t maxExpansions,
                                                         const TourStartDraw& greedyStart)
{
    if (costs.SegmentCount <= 0)
        return std::nullopt;
    TourSearch search(costs, maxExpansions);
    search.Visited.assign(std::size_t(costs.SegmentCount), false);
    search.Visited[0] = true;
    // Both start directions share one budget and one best cost, so the reversed start is pruned
    // against what the forward start found.
    for (std::int32_t d = 0; d < 2 && !search.OutOfBudget; ++d) {
        search.Partial = {TourNode{0, d}};
        search.search(0.0f);
    }
    std::optional<EndpointTour> best;
    if (!search.Best.empty())
        best = EndpointTour{search.Best, search.BestCost};
    // A search that ran to its end needs no greedy tour, so the start segment is drawn only when
    // the budget ran out.
    if (!search.OutOfBudget)
        return best;
    // Cut short: the greedy tour unless the search already found a cheaper one.
    const std::optional<EndpointTour> greedy = SearchEndpointTourGreedy(costs, greedyStart);
    if (best && (!greedy || best->Cost < greedy->Cost))
        return best;
    return greedy;
}

std::optional<EndpointTour> SearchEndpointTourGreedy(const EndpointCosts& costs,
                                                     const TourStartDraw& start)
{
    const std::int32_t n = costs.SegmentCount;
    if (n <= 0)
        return std::nullopt;
    // Drawn once for both directions. The value indexes the visited flags unchecked, so it must
    // lie in [0, n).
    const std::int32_t s0 = start(n);
    std::optional<EndpointTour> best;
    for (std::int32_t d = 0; d < 2; ++d) {
        const auto trial = greedyTrial(costs, TourNode{s0, d});
        if (trial && (!best || trial->Cost < best->Cost))
            best = trial;
    }
    return best;
}

} // namespace CoarsePath4d
