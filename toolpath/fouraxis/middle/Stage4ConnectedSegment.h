#pragma once
// One motion of the connected middle-tool path, from the stage-4 connector
// to the program writer. Coordinates are planning coordinates (rotary axis =
// planning z); the tool direction lies in the planning xy plane.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace Path4d {

struct Stage4ConnectedSegment
{
    std::int32_t machiningRegionId = 0;
    std::int32_t directionGroupId = 0;
    std::int32_t sliceLayer = 0;
    std::int32_t passId = 0;
    // G0; false for feed moves (G1), the descents onto a pass entry
    // ("safe_approach", "short_approach") included
    bool rapid = false;
    // "cut", "zigzag_connect", "direct_layer_connect", "safe_approach",
    // "safe_final_retract", "safe_retract", "safe_transfer", "short_retract",
    // "short_retract_feed", "short_transfer", "short_approach",
    // "short_approach_feed"
    std::string motion;
    glm::dvec3 start{0.0};
    glm::dvec3 end{0.0};
    glm::dvec3 direction{1.0, 0.0, 0.0}; // unit, z 0
};

} // namespace Path4d
