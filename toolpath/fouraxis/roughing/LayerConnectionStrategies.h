#pragma once
// How the segments of one layer become one pose list: in contour order,
// each linked to the next (closed contours), or by the cheapest closed tour
// over all segment ends (Figure 9).

#include "toolpath/fouraxis/roughing/CoarseMdsSegments.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/FinishingMoves.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <cstdint>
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

struct EndpointGraph
{
    std::int32_t SegmentCount = 0;
    std::vector<std::vector<ToolPose>> SegmentPoses; // node number -> its poses
    // (2n)^2 entries, row the leaving node, column the entered one.
    std::vector<std::optional<SegmentTransition>> Edges;

    const std::optional<SegmentTransition>& Edge(const TourNode& from, const TourNode& to) const;
};

struct EndpointTour
{
    std::vector<TourNode> Nodes;
    float Cost = 0.0f; // the closing edge included
};

// Depth-first branch and bound from segment 0, the first tour found kept
// on a tie. Past maxExpansions searched nodes it stops and answers the
// greedy tour, or the best tour found when that is cheaper.
constexpr std::uint64_t kEndpointTourBudget = 2000000;
std::optional<EndpointTour>
SolveEndpointTspExhaustive(const EndpointGraph& graph,
                           std::uint64_t maxExpansions = kEndpointTourBudget);

// The better of two double-ended nearest-neighbour tours from one segment
// drawn by a generator seeded with 0.
std::optional<EndpointTour> SolveEndpointTspGreedy(const EndpointGraph& graph);

// The exhaustive search up to 30 segments, the greedy one above.
std::optional<EndpointTour> SolveEndpointTour(const EndpointGraph& graph);

// The order the closed-contour strategy walks the segments in: by contour,
// then by first piece, the list order kept on a tie.
std::vector<std::size_t> ClosedContourOrder(const std::vector<MdsSegment>& segments);

// Contour order. A pair of segments that cannot be linked gives an empty
// list and a warning on the error stream.
std::vector<ToolPose> ConnectClosedContours(const RoughingLayer& layer,
                                            const std::vector<MdsSegment>& segments,
                                            const PlannerParameters& parameters);

// The endpoint tour. Throws "Unable to solve the Figure 9 endpoint TSP in
// layer <n>", "Figure 9 transfer edge became invalid during reconstruction"
// and "Unable to close the Figure 9 layer circuit".
std::vector<ToolPose> ConnectFigure9Tour(const RoughingLayer& layer,
                                         const std::vector<MdsSegment>& segments,
                                         const PlannerParameters& parameters);

// Every unwrapped angle of poses moved by one amount so that the first
// continues from last by the shortest turn.
void ShiftToFollow(std::vector<ToolPose>& poses, const ToolPose& last);

} // namespace CoarsePath4d
