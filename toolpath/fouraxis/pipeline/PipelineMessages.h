#pragma once
// The four-axis pipeline's error sentences, in one place: the callers and
// tests use these constants rather than retyping the text.

namespace cpu_pathplan::messages {

inline constexpr const char* kCombineNeedsSafety =
    "The combined program needs a safe height and a transition check";
inline constexpr const char* kCombineNeedsSection = "Tick at least one generated toolpath";
inline constexpr const char* kToolNumberNotPositive = "Tool numbers must be positive";
inline constexpr const char* kInvalidCoordinate = "The toolpath contains an invalid coordinate: ";
inline constexpr const char* kFirstMotionNotFullRapid =
    "Every operation must begin with a complete absolute XYZA rapid";
inline constexpr const char* kBlockTurnsTooFar =
    "A single source toolpath block turns A by more than 180 degrees; the merge is refused";
inline constexpr const char* kHandoffRefused =
    "Four-axis tool handoff failed its continuous collision check";

} // namespace cpu_pathplan::messages
