/*
 * Holds the stage's error texts as compile-time C strings, some plain and some with fields to
 * fill. The number and order of the fields are a contract with the code that formats them.
 */
#pragma once
// The finishing stage's messages, in one place. Entries with fields are fmt
// format strings; coordinates in them are written with five decimals.

namespace FourAxisFinishing::FinishStageMessages {

// The stage.
constexpr const char* SlicesEmpty = "The finishing slices are empty";
// The comment on RunFinishStage quotes this text, so the two change together.
constexpr const char* NoMaterialBoundary = "The closed MDS produced no valid material boundary";
constexpr const char* NoExportableToolpath = "The closed MDS produced no exportable toolpath";

// The export's checks, before anything is written.
constexpr const char* ResultIncomplete = "The current MDS result is not complete";
constexpr const char* DirectLinkLimits =
    "The adjacent-layer direct-link distance and angle parameters are invalid";
constexpr const char* SafetyMargin =
    "The dynamic safety radius margin must be a finite positive number";
// The limit is spelled out in the text, not passed in, so it must be kept in step with the check.
constexpr const char* ChordTolerance = "The in-layer G1 chord error must lie between 0 and 0.01 mm";
constexpr const char* NeedsModel = "A finishing program needs a model to place the tool.";
constexpr const char* NoExportablePoses =
    "The displayed result has no exportable combined MDS tool positions";

// The program text and its validation.
constexpr const char* CannotWrite = "Cannot write the G-code: {}";
constexpr const char* WriteFailed = "An error occurred while writing the G-code: {}";
constexpr const char* UnwritablePose =
    "The finishing route has a pose that cannot be written as machine blocks: route pose {}";
constexpr const char* FeedRate = "The finishing feed rate must be a finite positive number";
// Start and end take one argument each here, whereas MeshSweepFailed spreads its start over four
// numbers.
constexpr const char* EndPointCollision =
    "Finishing export end-point collision: layer {}, nominal move {}, start {}, end {}";
constexpr const char* MotionMismatch =
    "The finishing parallel re-check motion differs from the exported motion";
constexpr const char* VerdictsUnconsumed =
    "The finishing parallel re-check results were not fully consumed";
// Takes fourteen arguments, the third without a label. The .5f fields need floating-point values,
// as fmt rejects integers there; 1.5 prints as 1.50000.
constexpr const char* MeshSweepFailed =
    "Finishing mesh sweep re-check failed: layer {}, output move {}, {} X{:.5f} Y{:.5f} Z{:.5f} "
    "A{:.5f}, start {:.5f},{:.5f},{:.5f},{:.5f}, subdivision depth={}, continuous check={}, end "
    "collision={}";

} // namespace FourAxisFinishing::FinishStageMessages
