#pragma once
// The single-height research plan of both contour planners and its length
// classes.

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FourAxisResearch {

// Only the layer nearest `height` (mesh coordinates along the rotary axis;
// the lower layer on a tie) is planned; at most 256 segments are sorted into
// short (dropped), medium (spliced into the links of the long ones' path)
// and long (connected) by segment_length_low_mm and segment_length_high_mm,
// more go through the short-cluster filter. The flag is the connector's
// cross-contour flag. Throws std::runtime_error "Mesh slicing produced no
// valid contours" or the connection's errors.
FourAxisContours::PlanningResult
ConnectMdsSegmentsAtHeight(const FourAxisContours::MiddlePlanner& planner,
                           const FourAxisContours::TriangleMesh& mesh, float height,
                           bool allowCrossContour);

FourAxisContours::PlanningResult
ConnectMdsSegmentsAtHeight(const FourAxisContours::FinishPlanner& planner,
                           const FourAxisContours::TriangleMesh& mesh, float height,
                           bool allowCrossContour);

// Layers of more segments than this skip the length classes and the medium
// join, whose passes grow with the segment count, for the short-cluster
// filter.
constexpr std::size_t kSingleHeightClassLimit = 256;

// The summed chord lengths of the atoms (indices outside the contour
// count nothing).
float SegmentCutLength(const FourAxisContours::LayerAtoms& layer, std::int32_t contour,
                       const std::vector<std::int32_t>& atoms);

} // namespace FourAxisResearch
