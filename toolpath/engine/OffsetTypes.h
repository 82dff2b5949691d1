#pragma once
// Small value types of the offset engine (PathHelper and its free functions).

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

// Cutting order of the offset family. SetPathOrder maps an operation's
// order index 0, 1, 2, 3 to 1, 0, 2, 3 and any other index to 4.
enum PathOrders : int32_t {
    InsideToOutside = 0, // rings of a group innermost first
    OutsideToInside = 1, // rings of a group as generated
    BackToFront = 2,     // scan lines in reverse sweep order
    FrontToBack = 3,     // scan lines in sweep order
    KeepOrder = 4,
};

// Pass type of the offset family; for scan lines the value doubles as the
// line mode of unlinked lines.
enum PathMode : int32_t {
    ParallelOneWay = 0,
    ParallelZigzag = 1,
    OffsetPocket = 2,
    Contour = 3,
};

// The crossings of one swept segment with a region, ordered along the
// segment: points 0 and 1 bound the first inside stretch, 2 and 3 the
// second, and so on.
using ScanLine = std::vector<glm::dvec2>;
using PointList = std::vector<glm::dvec2>;
