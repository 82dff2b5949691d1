#pragma once
// The 72 tool directions of the layer plane, 5 degrees apart, with their
// reach vectors. Each thread keeps one table per stage and rebuilds it only
// when asked for another reach length.

#include "toolpath/fouraxis/contours/DirectionArc.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace FourAxisContours {

struct ToolDirection
{
    float angle = 0.0f;        // i * pi/36 in single precision
    glm::vec3 direction{0.0f}; // (cos, sin, 0)
    glm::vec3 reach{0.0f};     // direction * reach length
};

using DirectionTable = std::array<ToolDirection, kToolDirectionCount>;

// This thread's middle-stage table for reachLength.
const DirectionTable& MiddleDirectionTable(float reachLength);
// This thread's finishing-stage table for reachLength.
const DirectionTable& FinishDirectionTable(float reachLength);

// How many times this thread has built either table.
std::uint64_t DirectionTableBuilds();

} // namespace FourAxisContours
