#pragma once
// How a research pose is reached from the one before it (the pose's
// `motion`), and how a layer's segments are joined (the planner's
// `connection_strategy`). Both are stored as plain int32 in the records, so
// any value may arrive; the words below name the unknown ones too.

#include <cstdint>

namespace FourAxisResearch {

enum class MotionKind : std::int32_t {
    Cut = 0,      // at the cutting feed
    Transfer = 1, // rapid, also the first pose of a chain
    Retract = 2   // rapid, away from the part along the tool
};

constexpr std::int32_t kCut = std::int32_t(MotionKind::Cut);
constexpr std::int32_t kTransfer = std::int32_t(MotionKind::Transfer);
constexpr std::int32_t kRetract = std::int32_t(MotionKind::Retract);

enum class ConnectionStrategy : std::int32_t {
    Figure9EndpointTsp = 0,
    Path4dClosedContours = 1,
    PcPath4dClosedContours = 2
};

// "cut", "transfer", "retract", else "unknown".
const char* MotionWord(std::int32_t motion);

// The summary's word; the Path4d planner has no third strategy, so there
// any value but 1 reads "figure9_endpoint_tsp".
const char* ConnectionStrategyWord(std::int32_t strategy, bool withPcStrategy);

} // namespace FourAxisResearch
