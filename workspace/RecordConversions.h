#pragma once
// The operation-to-record conversions the generation operations share. A
// value outside the known ones leaves the record's default.

#include <QList>

#include <cstdint>

namespace RecordConversions {

// The engine's machining patterns (ContourParam::contourType).
constexpr int32_t kContourInside = 0;
constexpr int32_t kContourOutside = 1;
constexpr int32_t kParallelClearing = 3;
constexpr int32_t kOffsetClearing = 4;
constexpr int32_t kDrilling = 5;
constexpr int32_t kOnTheOutline = 6;

// ContourParam::offsetDirection of the runs that follow the outline itself
// (contours, chamfers): no clearing direction, so the passes keep the
// order the offsets make them in.
constexpr int32_t kOffsetOrderKept = 4;

// Contour position (0 outside, 1 inside, 2 on the line) to the engine's
// machining pattern.
inline int32_t contourMachiningType(int32_t position, int32_t fallback)
{
    switch (position) {
    case 0:
        return kContourOutside;
    case 1:
        return kContourInside;
    case 2:
        return kOnTheOutline;
    default:
        return fallback;
    }
}

// Pocket strategy (0 offset, 1 parallel) to the engine's clearing pattern.
inline int32_t pocketMachiningType(int32_t strategy, int32_t fallback)
{
    switch (strategy) {
    case 0:
        return kOffsetClearing;
    case 1:
        return kParallelClearing;
    default:
        return fallback;
    }
}

// Clearing direction (0 front to back, 1 back to front, 2 inside out, 3
// outside in) to the engine's scan direction code.
inline int32_t clearingDirection(int32_t direction, int32_t fallback)
{
    switch (direction) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 0;
    default:
        return fallback;
    }
}

// A code copied when it lies in [low, high].
inline int32_t copiedIn(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return value >= low && value <= high ? value : fallback;
}

// An entry of a per-cutter list, or `fallback` when the list is short.
template <typename T> T entryAt(const QList<T>& list, int index, T fallback)
{
    return index >= 0 && index < list.size() ? list[index] : fallback;
}

} // namespace RecordConversions
