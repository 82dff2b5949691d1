#pragma once
// The per-layer counters of the roughing planner's per-layer work; layers it
// does not process keep a zero row. Not the contour planner's
// FourAxis::LayerStatistics.

#include <cstdint>

namespace CoarsePath4d {

struct LayerStatistics
{
    std::int32_t Layer = 0;
    std::uint64_t Contours = 0;
    std::uint64_t AtomicSegments = 0;
    std::uint64_t Unmachinable = 0;
    std::uint64_t PathSegments = 0;
    std::uint64_t Transfers = 0;
    std::uint64_t Retracts = 0;
    std::uint64_t SideSwitches = 0;
    float TransferLength = 0.0f; // mm
    float RotaryTravel = 0.0f;   // radians
    double Seconds = 0.0;        // wall time of the layer's work
};

} // namespace CoarsePath4d

namespace Path4d {
using CoarsePath4d::LayerStatistics;
} // namespace Path4d
