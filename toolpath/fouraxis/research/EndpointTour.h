#pragma once
// The graph the Figure 9 connection of a research layer searches: each
// segment's poses cut forward and reversed, and the joins from every
// oriented end to every other segment's oriented start. The searches are
// the ones every four-axis planner shares (roughing/EndpointTourSearch.h);
// these planners draw the greedy start by masked rejection.

#include "toolpath/fouraxis/research/PoseTransfers.h"
#include "toolpath/fouraxis/roughing/EndpointTourSearch.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace FourAxisResearch {

struct OrientedPoses
{
    std::vector<FourAxisContours::MdsPose> forward;  // atom order
    std::vector<FourAxisContours::MdsPose> reversed; // against it
};

// A tour step: the component (`Segment`) and whether it is cut reversed
// (`Direction` 1).
using TourStep = CoarsePath4d::TourNode;

struct EndpointGraph
{
    std::uint64_t component_count = 0;
    std::vector<OrientedPoses> component_poses;
    // (2n)^2 entries, row 2k + r (leaving component k in orientation r),
    // column 2l + q (entering l in orientation q); only joins found.
    std::vector<std::optional<PoseJoin>> edges;
};

// The start draw of the greedy search: MT19937 seeded 0, each output masked
// to its lowest ceil(log2 n) bits until the value is below n.
std::int32_t MaskedTourStart(std::int32_t componentCount);

// The exact search (up to its budget) and the greedy tour over the graph's
// join lengths; no tour when none closes through every component.
std::optional<std::vector<TourStep>> SolveEndpointTspExhaustive(const EndpointGraph& graph);
std::optional<std::vector<TourStep>> SolveEndpointTourGreedy(const EndpointGraph& graph);

} // namespace FourAxisResearch
