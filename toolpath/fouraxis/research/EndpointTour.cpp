/*
 * Hands a graph's join lengths to the shared tour searches and returns just the tour's nodes, with
 * MaskedTourStart supplying the start draw to both searches.
 */
#include "toolpath/fouraxis/research/EndpointTour.h"

#include <random>

namespace FourAxisResearch {
namespace {

CoarsePath4d::EndpointCosts joinCosts(const EndpointGraph& graph)
{
    CoarsePath4d::EndpointCosts costs;
    costs.SegmentCount = std::int32_t(graph.component_count);
    costs.Costs.reserve(graph.edges.size());
    // An absent join stays in the list as an empty entry, since an edge's position encodes its row
    // and column.
    for (const std::optional<PoseJoin>& join : graph.edges)
        costs.Costs.push_back(join ? std::optional<float>(join->length_mm) : std::nullopt);
    return costs;
}

std::optional<std::vector<TourStep>> steps(const std::optional<CoarsePath4d::EndpointTour>& tour)
{
    if (!tour)
        return std::nullopt;
    return tour->Nodes;
}

} // namespace

std::int32_t MaskedTourStart(std::int32_t componentCount)
{
    if (componentCount <= 1)
        return 0;
    std::uint32_t bits = 0;
    while ((std::uint64_t(1) << bits) < std::uint64_t(componentCount))
        ++bits;
    // For 5 components bits is 3 and the mask 7, so draws of 5, 6 and 7 are rejected and redrawn.
    // A shift by 32 would be undefined, hence the separate case.
    const std::uint32_t mask = bits >= 32 ? ~0u : (1u << bits) - 1u;
    // Seeded afresh on each call, so equal counts give equal starts.
    std::mt19937 generator(0);
    while (true) {
        const std::uint32_t value = std::uint32_t(generator()) & mask;
        if (value < std::uint32_t(componentCount))
            return std::int32_t(value);
    }
}

std::optional<std::vector<TourStep>> SolveEndpointTspExhaustive(const EndpointGraph& graph)
{
    return steps(CoarsePath4d::SearchEndpointTourExhaustive(
        joinCosts(graph), CoarsePath4d::kEndpointTourBudget, &MaskedTourStart));
}

std::optional<std::vector<TourStep>> SolveEndpointTourGreedy(const EndpointGraph& graph)
{
    return steps(CoarsePath4d::SearchEndpointTourGreedy(joinCosts(graph), &MaskedTourStart));
}

} // namespace FourAxisResearch
