#pragma once
// One pose of a finishing layer's move list, in planning coordinates, with the
// flags the exporter reads to decide how the move into it is checked.

#include <glm/vec3.hpp>

#include <cstdint>

namespace ToolCollision {

struct FinishLayerPose
{
    glm::vec3 position{0.0f};              // tool tip
    glm::vec3 direction{1.0f, 0.0f, 0.0f}; // unit, perpendicular to the rotary axis
    bool rapid = false;                    // the move into this pose is G0
    std::int32_t layer = 0;                // finishing layer index
    bool link = false;                     // a linking move: always checked on export
    bool continuousCheck = false;          // prove the move in by a continuous sweep
    bool straightFeed = false;             // fed, but the tip runs straight as on a rapid
};

} // namespace ToolCollision
