#pragma once
// The middle stage's messages, in one place. Entries with fields are fmt
// format strings.

namespace cpu_pathplan::MiddleStageMessages {

// The rest boundaries.
constexpr const char* NoUsableLayer = "The middle tool's MDS has no usable layer";
constexpr const char* MissingSliceContour =
    "The middle tool's MDS has no matching slice outer contour at layer {}, MDS height {:g} mm";
constexpr const char* NoClosedContour =
    "The middle tool's MDS has no valid closed contour at layer {}";
constexpr const char* DegenerateContour =
    "The middle tool's MDS closed contour is degenerate at layer {}";
constexpr const char* NoMaterialRegion =
    "The middle tool's MDS produced no valid material region at layer {}";

} // namespace cpu_pathplan::MiddleStageMessages
