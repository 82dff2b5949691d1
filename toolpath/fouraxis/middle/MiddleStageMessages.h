#pragma once
// The middle stage's messages, in one place. Entries with fields are fmt
// format strings.

namespace Path4d::MiddleStageMessages {

// Boundary A, the middle tool's layer paths assembled without retracts.
constexpr const char* BoundaryAEmpty =
    "Boundary A (the middle tool's no-retract combined MDS) is empty";
constexpr const char* BoundaryLayerWithoutSlice =
    "The middle tool's MDS has no matching slice outer contour at layer {}";
constexpr const char* BoundaryAUnclosed =
    "Boundary A has an unclosed slice; the rest-material boundary computation stops";

// The selection's collision gate.
constexpr const char* BasePathCollides =
    "The middle tool's base contour or offset path collides: base {}, offset {} (offset "
    "anomalies are discarded as rest regions), bridges {}; no machining program was generated";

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

} // namespace Path4d::MiddleStageMessages
