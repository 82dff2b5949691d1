#pragma once
// The last step of a layer's decomposition: segments shorter than the
// planner's min_mds_segment_length_mm go, but only on contours that also
// have a longer one; a contour of short segments keeps them all.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <cstdint>
#include <vector>

namespace FourAxisContours {
class MiddlePlanner;
} // namespace FourAxisContours
namespace FourAxisContours {
class FinishPlanner;

template <typename Segment> struct BasicMdsFilterResult
{
    std::vector<Segment> kept; // copies, in input order
    std::uint64_t droppedCount = 0;
    float droppedLength = 0.0f; // mm
};

using MdsFilterResult = BasicMdsFilterResult<MdsSegment>;

// Marks the dropped segments' atoms filteredShort. A segment whose contour
// is not in the layer throws std::runtime_error "MDS segment references an
// invalid contour" before any atom is marked; result is then left empty.
void FilterShortMdsSegments(MdsFilterResult& result, LayerAtoms& layer,
                            const std::vector<MdsSegment>& segments, const MiddlePlanner& planner);

using MdsFilterResult = FourAxisContours::BasicMdsFilterResult<MdsSegment>;

void FilterShortMdsSegments(MdsFilterResult& result, FourAxisContours::LayerAtoms& layer,
                            const std::vector<MdsSegment>& segments, const FinishPlanner& planner);

} // namespace FourAxisContours
