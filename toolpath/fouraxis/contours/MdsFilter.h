#pragma once
// The last step of a layer's decomposition: segments shorter than the
// planner's min_mds_segment_length_mm go, but only on contours that also
// have a longer one; a contour of short segments keeps them all.

#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include <cstdint>
#include <vector>

namespace FourAxis {
class MiddlePlanner;
}
namespace FinishPath4d {
class FinishPlanner;
}

namespace FourAxis {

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

} // namespace FourAxis

namespace FinishPath4d {

using MdsFilterResult = FourAxis::BasicMdsFilterResult<MdsSegment>;

void FilterShortMdsSegments(MdsFilterResult& result, FourAxis::LayerAtoms& layer,
                            const std::vector<MdsSegment>& segments, const FinishPlanner& planner);

} // namespace FinishPath4d
