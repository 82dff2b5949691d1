/*
 * Gives the middle and finishing stages one call name per layer step, with the planner's type
 * choosing the overload at compile time. One LayerAtoms passes through the steps by reference: it
 * is filled from the contours, goes through reachability, is turned into segments, and goes with
 * them into the filter. The Stage functions only forward their arguments; RecordSegmentCounts then
 * copies the outcome into a statistics row.
 */
#pragma once
// The per-layer steps of both stages under one set of names, so the drivers
// that both stages share can be written once.

#include "toolpath/fouraxis/contours/AtomReachability.h"
#include "toolpath/fouraxis/contours/ContourAtoms.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/MdsFilter.h"
#include "toolpath/fouraxis/contours/MdsSegments.h"

namespace FourAxisContours::detail {

inline void StageLayerAtoms(LayerAtoms& result, std::int32_t layer,
                            const LayerContourMap::mapped_type& contours,
                            const MiddlePlanner& planner, double* sampling, double* mapping)
{
    BuildLayerAtoms(result, layer, contours, planner, sampling, mapping);
}

inline void StageLayerAtoms(LayerAtoms& result, std::int32_t layer,
                            const LayerContourMap::mapped_type& contours,
                            const FourAxisContours::FinishPlanner& planner, double* sampling,
                            double* mapping)
{
    FourAxisContours::BuildLayerAtoms(result, layer, contours, planner, sampling, mapping);
}

inline void StageReachability(LayerAtoms& layer, const MiddlePlanner& planner)
{
    ComputeAtomReachability(layer, planner);
}

inline void StageReachability(LayerAtoms& layer, const FourAxisContours::FinishPlanner& planner)
{
    FourAxisContours::ComputeAtomReachability(layer, planner);
}

// Needs no planner, so a single function serves both stages.
inline void StageSegments(std::vector<MdsSegment>& segments, LayerAtoms& layer,
                          std::uint64_t& unmachinable)
{
    BuildMdsSegments(segments, layer, unmachinable);
}

// Takes the list StageSegments filled and leaves it unchanged; the outcome goes into result, from
// which RecordSegmentCounts takes the kept and dropped figures.
inline void StageFilter(MdsFilterResult& result, LayerAtoms& layer,
                        const std::vector<MdsSegment>& segments, const MiddlePlanner& planner)
{
    FilterShortMdsSegments(result, layer, segments, planner);
}

inline void StageFilter(FourAxisContours::MdsFilterResult& result, LayerAtoms& layer,
                        const std::vector<FourAxisContours::MdsSegment>& segments,
                        const FourAxisContours::FinishPlanner& planner)
{
    FourAxisContours::FilterShortMdsSegments(result, layer, segments, planner);
}

// The counts of a layer's statistics row that come from its atoms and
// segments, in either stage's row.
template <typename Statistics, typename Segment>
void RecordSegmentCounts(Statistics& stats, const LayerAtoms& layer, std::uint64_t unmachinable,
                         std::size_t rawSegments, const BasicMdsFilterResult<Segment>& filtered)
{
    stats.layer = layer.layer;
    stats.contours = layer.contours.size();
    // This count is added to the row while the others are assigned, so atomic_segments must be 0
    // on entry: contours of 3 and 5 atoms then give 8.
    for (const auto& contour : layer.contours)
        stats.atomic_segments += contour.size();
    stats.unmachinable = unmachinable;
    stats.path_segments = filtered.kept.size();
    // The number before filtering has to come from the caller, since it is not read from the
    // filter result.
    stats.raw_path_segments = rawSegments;
    stats.filtered_short_segments = filtered.droppedCount;
    stats.filtered_short_cut_length_mm = filtered.droppedLength;
}

} // namespace FourAxisContours::detail
