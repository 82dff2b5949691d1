#pragma once
// How the segments of one layer become one pose list: in contour order,
// each linked to the next (closed contours), or by the cheapest closed tour
// over all segment ends (Figure 9).

#include "toolpath/fouraxis/roughing/CoarseMdsSegments.h"
#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/EndpointTourSearch.h"
#include "toolpath/fouraxis/roughing/FinishingMoves.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace CoarsePath4d {

struct EndpointGraph
{
    std::int32_t SegmentCount = 0;
    std::vector<std::vector<ToolPose>> SegmentPoses; // node number -> its poses
    // (2n)^2 entries, row the leaving node, column the entered one.
    std::vector<std::optional<SegmentTransition>> Edges;

    const std::optional<SegmentTransition>& Edge(const TourNode& from, const TourNode& to) const;
};

// The searches of EndpointTourSearch.h over the graph's costs; the greedy
// start is drawn by a uniform distribution over a generator seeded with 0.
std::optional<EndpointTour>
SolveEndpointTspExhaustive(const EndpointGraph& graph,
                           std::uint64_t maxExpansions = kEndpointTourBudget);

std::optional<EndpointTour> SolveEndpointTspGreedy(const EndpointGraph& graph);

// The exhaustive search up to 30 segments, the greedy one above.
std::optional<EndpointTour> SolveEndpointTour(const EndpointGraph& graph);

// The order the closed-contour strategy walks the segments in: by contour,
// then by first piece, the list order kept on a tie.
std::vector<std::size_t>
ClosedContourOrder(const std::vector<FourAxisContours::MdsSegment>& segments);

// Contour order. A pair of segments that cannot be linked gives an empty
// list and a warning on the error stream.
std::vector<ToolPose>
ConnectClosedContours(const RoughingLayer& layer,
                      const std::vector<FourAxisContours::MdsSegment>& segments,
                      const RoughingPlannerParameters& parameters);

// The endpoint tour over the transfers at the retract distance; a layer
// they cannot tour is toured again with the lifted transfers round the
// rotary axis filling the ends they left unjoined. Throws "Unable to solve the Figure 9 endpoint
// TSP in layer <n>", "Figure 9 transfer edge became invalid during reconstruction" and "Unable to
// close the Figure 9 layer circuit".
std::vector<ToolPose> ConnectFigure9Tour(const RoughingLayer& layer,
                                         const std::vector<FourAxisContours::MdsSegment>& segments,
                                         const RoughingPlannerParameters& parameters);

// Every unwrapped angle of poses moved by one amount so that the first
// continues from last by the shortest turn.
void ShiftToFollow(std::vector<ToolPose>& poses, const ToolPose& last);

} // namespace CoarsePath4d
