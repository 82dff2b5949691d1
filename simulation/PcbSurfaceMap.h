#pragma once
// The top face of a circuit-board stock as a byte map: 1 where the cutter
// cut through the face over a cell's centre. Written by the simulation's
// worker between parallel cuts, read by the surface-update builder.

#include "simulation/ParsedProgram.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tridexel {

struct PcbSurfaceMap
{
    glm::dvec3 boundsMin{0.0};
    glm::dvec3 boundsMax{0.0};
    std::uint64_t countX = 1;
    std::uint64_t countY = 1;
    // At least 0.05 and large enough that no side needs much more than
    // 4096 cells.
    float cell = 0.05f;
    std::vector<std::uint8_t> cells; // x + y countX
    bool changed = true;             // since the surface-update builder copied it
};

// Every cell 0, changed.
PcbSurfaceMap makePcbSurfaceMap(const glm::dvec3& boundsMin, const glm::dvec3& boundsMax);

// Every cell back to 0, changed.
void clearPcbSurfaceMap(PcbSurfaceMap& map);

// Marks where the move's tool passes through the top face, down to its
// flute length below it.
void markPcbMove(PcbSurfaceMap& map, const ProgramMove& move, const MillingTool& tool);

} // namespace tridexel
