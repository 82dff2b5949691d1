#pragma once
// The closed tour over a layer's segment ends that the Figure 9 connections
// of every four-axis planner search: each segment once, walked one way or
// the other, the transfer costs of the tour (its closing one included) as
// small as the search finds. The searches read only the edge costs, so one
// body serves every planner's graph; a planner chooses how the greedy
// search draws its start segment.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace CoarsePath4d {

// A node is segment s walked in direction d (0 stored order, 1 reversed),
// numbered 2s + d.
struct TourNode
{
    std::int32_t Segment = 0;
    std::int32_t Direction = 0;
};

inline std::size_t NodeNumber(const TourNode& node)
{
    return 2 * std::size_t(node.Segment) + std::size_t(node.Direction);
}

struct EndpointTour
{
    std::vector<TourNode> Nodes;
    float Cost = 0.0f; // the closing edge included
};

// The costs of the moves from one node's end to another node's start, (2n)^2
// entries with the leaving node as the row; an empty entry is no move.
struct EndpointCosts
{
    std::int32_t SegmentCount = 0;
    std::vector<std::optional<float>> Costs;

    const std::optional<float>& Cost(const TourNode& from, const TourNode& to) const;
};

// The greedy search's start segment for a graph of n segments, in [0, n).
using TourStartDraw = std::function<std::int32_t(std::int32_t segmentCount)>;

// Searched nodes after which the exhaustive search gives up: (n - 1)! 2^n
// orders cannot all be tried.
constexpr std::uint64_t kEndpointTourBudget = 2000000;

// Depth-first branch and bound from segment 0 (forward, then reversed),
// segments in ascending order, forward before reversed; a tour replaces the
// best only when strictly cheaper, so the first found wins a tie. Past
// maxExpansions searched nodes it answers the greedy tour, or the best tour
// found when that is cheaper.
std::optional<EndpointTour> SearchEndpointTourExhaustive(const EndpointCosts& costs,
                                                         std::uint64_t maxExpansions,
                                                         const TourStartDraw& greedyStart);

// Two double-ended nearest-neighbour tours from the drawn segment, forward
// and reversed; for each unvisited segment in ascending order the moves
// forward-append, forward-prepend, reversed-append, reversed-prepend, the
// strictly cheapest taken. A tour without its closing edge is dropped; the
// second stands only when strictly cheaper.
std::optional<EndpointTour> SearchEndpointTourGreedy(const EndpointCosts& costs,
                                                     const TourStartDraw& start);

} // namespace CoarsePath4d
