#pragma once
// The grid operations of the volume: segment subtraction, placing a tool
// map (whole grid or a window of rows), recording collisions and the angle
// key under which tool maps are filed.
#include "cutsim/CompressVolume.h"

namespace cutsim {

// Removes the tool dexel, raised by z, from the stock dexel: every tool
// segment from every stock segment it overlaps. A split in a full dexel
// drops its topmost segment (the format holds 20).
void SubtractDexel(Dexel& stock, const Dexel& tool, float z);

// Subtracts every tool dexel from the stock dexel it lands on and, when its
// centre lies within 0.3 of a cell edge, from the neighbour across that edge
// in X and in Y.
void StampTool(CompressVolume& volume, const Tool& tool, const glm::vec3& position);
// The same, writing only stock rows in [firstRow, endRow) (clamped).
void StampToolRows(CompressVolume& volume, const Tool& tool, const glm::vec3& position,
                   std::int64_t firstRow, std::int64_t endRow);

// Records where a non-cutting part overlaps the stock, in the row window;
// the stock is not changed. Nothing happens for an untracked kind.
void RecordCollisions(CompressVolume& volume, const Tool& part, const glm::vec3& position,
                      std::int64_t firstRow, std::int64_t endRow, CollisionKind kind);

} // namespace cutsim
