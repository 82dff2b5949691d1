#pragma once
// The outline rings the mesh-contour operations start from: a mesh's
// boundary loops facing up, or, for a mesh with none, facing down, in the
// XY plane of the active coordinate system.

#include "toolpath/engine/ContourRings.h"

#include "geometry/Aabb.h"

#include <vector>

class Mesh;
class PathGenerator;

namespace MeshContours {

// Appends the mesh's loops to `rings`; `box` grows by the facing triangles.
void appendUpOrDownFacingRings(PathGenerator& generator, Mesh* mesh, glm::AABB& box,
                               std::vector<Ring2>& rings);

} // namespace MeshContours
