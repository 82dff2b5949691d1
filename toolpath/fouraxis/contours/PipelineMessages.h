/*
 * Holds fixed error texts and no logic. Each constant points to a string literal, which lives as
 * long as the program, so the pointer can be stored freely. Compare them by content, since
 * equality of two const char pointers only compares addresses. Most are complete sentences, but
 * kInvalidCoordinate is a prefix and kEngagementTooDeep is a format pattern that needs arguments.
 */
#pragma once
// The four-axis pipeline's error sentences, in one place: the callers and
// tests use these constants rather than retyping the text.

namespace FourAxisContours::messages {

inline constexpr const char* kCombineNeedsSafety =
    "The combined program needs a safe height and a transition check";
inline constexpr const char* kCombineNeedsSection = "Tick at least one generated toolpath";
inline constexpr const char* kToolNumberNotPositive = "Tool numbers must be positive";
// Ends in a colon and a space so that the detail can be appended directly; trimming it would run
// the two together.
inline constexpr const char* kInvalidCoordinate = "The toolpath contains an invalid coordinate: ";
inline constexpr const char* kFirstMotionNotFullRapid =
    "Every operation must begin with a complete absolute XYZA rapid";
inline constexpr const char* kBlockTurnsTooFar =
    "A single source toolpath block turns A by more than 180 degrees; the merge is refused";
inline constexpr const char* kHandoffRefused =
    "Four-axis tool handoff failed its continuous collision check";

inline constexpr const char* kIncompleteTriangles =
    "Four-axis planning requires complete mesh triangles";
inline constexpr const char* kNoStage = "Select at least one four-axis stage";
// Worded without "finite", unlike kMiddleSizesNotPositive, so the two texts are not
// interchangeable.
inline constexpr const char* kSpacingNotPositive =
    "Four-axis sampling and layer height must be positive";
inline constexpr const char* kToolNumbersAndFeeds =
    "Four-axis tool numbers and feeds must be positive";
inline constexpr const char* kToolNumbersNotDistinct =
    "Rough, middle and finish require different tool numbers";
inline constexpr const char* kRoughMiddleShape =
    "Rough and middle cutters must be flat-end or ball-nose";
inline constexpr const char* kNonFiniteModel = "Non-finite model coordinate";
inline constexpr const char* kUnsupportedShape = "Unsupported four-axis cutter shape";
inline constexpr const char* kWorkDirectory = "Cannot create four-axis working directory";
inline constexpr const char* kStockTooSmall =
    "The stock radius is smaller than the model's largest radial size";
inline constexpr const char* kNoRoughing = "Roughing produced no toolpath";
inline constexpr const char* kMiddleNoContours = "Middle slicing produced no contours";
// Paired with the next text: this one speaks of a stage that cannot be read, the next of a read
// that could not be completed.
inline constexpr const char* kCannotReadStage = "Cannot read generated four-axis stage";
inline constexpr const char* kCannotFinishReadingStage = "Cannot finish reading four-axis stage";
inline constexpr const char* kMiddleSizesNotPositive =
    "Tool sizes, stepovers, sampling spacings and feeds must be finite positive numbers";
// The wording rules out negative values only, so zero remains acceptable, in contrast to the
// "positive" messages above. The pattern that follows takes seven arguments in a fixed order:
// stage, depth, limit, X, A, radius and move count. Reordering its placeholders means reordering
// the arguments wherever it is formatted.
inline constexpr const char* kStockNegative = "The stock radius and allowances cannot be negative";
// The stage, the depth and the limit (mm), then the region: program X,
// A (degrees) and the tip's radius, and how many feed moves went too deep.
inline constexpr const char* kEngagementTooDeep =
    "{}: the tool would engage {:.1f} mm of uncut stock (limit {:.1f} mm) near X {:.1f} "
    "A {:.0f}\u00b0 radius {:.1f}; {} feed moves go deeper than the tool can cut";
// Equal diameters are within this wording; only a larger rest tool is excluded.
inline constexpr const char* kRestToolTooLarge =
    "The rest tool's diameter cannot be larger than the roughing tool's";

} // namespace FourAxisContours::messages
