#pragma once
// The length classes of the single-height research plan (the plan itself
// is the planners' ConnectMdsSegmentsAtHeight member).

#include "toolpath/fouraxis/contours/LayerAtoms.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FourAxis::research {

// Layers of more segments than this skip the length classes and the medium
// join, whose passes grow with the segment count, for the short-cluster
// filter.
constexpr std::size_t kSingleHeightClassLimit = 256;

// The summed chord lengths of the atoms (indices outside the contour
// count nothing).
float SegmentCutLength(const LayerAtoms& layer, std::int32_t contour,
                       const std::vector<std::int32_t>& atoms);

} // namespace FourAxis::research

namespace FinishPath4d::research {
using FourAxis::research::kSingleHeightClassLimit;
using FourAxis::research::SegmentCutLength;
} // namespace FinishPath4d::research
