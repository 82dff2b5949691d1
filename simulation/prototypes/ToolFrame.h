#pragma once
// Places a tool model: its tip at a position, its axis along a direction.

#include "simulation/prototypes/VoxelFormats.h"

#include <glm/vec3.hpp>

namespace voxel {

void toolFrameFromDirection(ToolModel& tool, const glm::vec3& position, const glm::vec3& direction);

} // namespace voxel
