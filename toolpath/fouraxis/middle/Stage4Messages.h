/*
 * Supplies the fixed texts that the stage-4 code puts into its exceptions, grouped by the step
 * that raises them. Each is a constexpr pointer at namespace scope and so has internal linkage,
 * which lets several sources include the header without clashing definitions.
 */
#pragma once
// The stage-4 connector's and the middle-tool program's messages, in one
// place. Entries ending in ": " are followed by the path they name.

namespace Path4d::Stage4Messages {

// Connection settings, checked in this order.
constexpr const char* SameDirectionTolerance =
    "The same-direction region tolerance must be between 1 and 180 degrees";
// CheckStage4Settings also raises this for a NaN or infinite margin.
constexpr const char* SafetyMargin = "The safety-cylinder margin must be positive";
// The lower bound is exclusive and the upper one inclusive: 0 is refused and 0.05 is accepted.
constexpr const char* SweepStep = "The connection sweep check step must be between 0 and 0.05 mm";
constexpr const char* MaxDirectLinkLength =
    "The maximum length of a connection without retract must be a finite positive number";

// The connector.
constexpr const char* NoPasses = "The stage-4 regions contain no toolpath that could be connected";
constexpr const char* AllPassesCollide =
    "All machining regions of the middle tool collide with the model; program generation stopped";
// Raised when a layer's first pass is not at its outermost recorded level, or its last not at the
// innermost.
constexpr const char* OutsideInOrder =
    "The region-layer toolpaths did not keep the outside-to-inside machining order";
// Raised when a pass has a larger offset level than the one before it in the same layer; equal
// levels are accepted.
constexpr const char* OffsetOrderFallsBack =
    "The offset order of the region-layer toolpaths fell back from inside to outside";
constexpr const char* PassCountCheck = "The region-layer path count check failed";
// Raised during assembly when neighbouring passes of one layer differ in polygon or share an
// offset level.
constexpr const char* RepeatedLayerPaths =
    "One machining region contains, in one layer, repeated paths that cannot be made continuous";
// Decided from the offset levels recorded during planning, not from the geometry.
constexpr const char* CrossLayerLink = "The cross-layer link does not run from the innermost "
                                       "path of the current layer to the outermost of the next";
// The length compared is the tool's overallLength, against the distance from the cylinder point to
// the first entry.
constexpr const char* FirstApproachTooLong =
    "The first approach exceeds the validated shank length of the middle tool";
constexpr const char* FinalRetractTooLong =
    "The final retract exceeds the validated shank length of the middle tool";
constexpr const char* TransferTooLong = "The transfer outside the model would need more than the "
                                        "validated shank length of the middle tool";

// The middle-tool program.
constexpr const char* FeedRate = "The G-code feed rate must be a positive number";
constexpr const char* EmptyPath = "The stage-4 connected path is empty";
constexpr const char* NonFinitePath =
    "The stage-4 connected path contains non-finite values; G-code export refused";
constexpr const char* ShortTransferNeedsSimultaneous =
    "The short-retract transfer needs simultaneous XYZ/A export";
constexpr const char* DiscontinuousPath =
    "The stage-4 connected path is not continuous; G-code export refused";
constexpr const char* CannotWriteProgram = "Cannot write the G-code: ";
constexpr const char* ProgramWriteFailed = "Writing the G-code failed: ";

// The exchange files.
constexpr const char* CannotWriteConnectedPath = "Cannot write the stage-4 connected path";
// Covers both a file that cannot be opened and a read that breaks off midway.
constexpr const char* CannotReadRegions = "Cannot read middle regions";
constexpr const char* InvalidRegionsHeader = "Invalid middle regions header";
constexpr const char* CannotReadConnectedPath = "Cannot read connected middle path";
constexpr const char* InvalidConnectedPathHeader = "Invalid connected middle path header";
// Concerns the number of fields only; a malformed number in a row raises the parser's own
// exception.
constexpr const char* InvalidConnectedPathRow = "Invalid connected middle path row";

} // namespace Path4d::Stage4Messages
