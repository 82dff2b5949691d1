#pragma once
// Top shading as selection sees it: a vertical wall is not hidden merely
// because another wall or an adjacent blend is above it, and a horizontal
// plane facing down is always hidden. Callers run ensureTopShading first;
// the batch filter does so itself.

#include "cad/step/StepFaceCache.h"

#include <cstdint>
#include <vector>

class Mesh;

namespace StepFaceSelection {

// Current records by face id (entry 0 and ids without a record hold null).
// It reaches the largest id a record or a neighbour list carries: the
// stored face count comes from outside and never sizes it.
std::vector<const StepFaceRecord*> buildStepFaceTable(Mesh* mesh);

// Drops, in place and keeping the order of the rest, the faces hidden from
// above for selection; nothing when the option is off or the shading
// cannot be made valid.
void filterBatchSelectedFacesByTopShading(Mesh* mesh, std::vector<int>& faceIds);

bool isTopShadedForSelection(Mesh* mesh, const StepFaceRecord* face,
                             const std::vector<const StepFaceRecord*>& faceTable, bool enabled);

// Whether `shadingFace` does not count against the vertical wall `face`:
// it is a wall itself, or an adjacent round face or edge blend of a plane
// wall.
bool isShadingFaceExempt(Mesh* mesh, const StepFaceRecord& face, const StepFaceRecord& shadingFace);

} // namespace StepFaceSelection
