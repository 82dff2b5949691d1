/*
 * Asks the path generator for a mesh's boundary loops along +z, tries -z only when there are none,
 * and appends them as 2D rings.
 */
#include "toolpath/engine/FacingRings.h"

#include "toolpath/engine/PathGenerator.h"

namespace MeshContours {

void appendUpOrDownFacingRings(PathGenerator& generator, Mesh* mesh, glm::AABB& box,
                               std::vector<Ring2>& rings)
{
    auto loops = generator.getPositiveTriangleBoundaryPoints(mesh, box, {0.0f, 0.0f, 1.0f}, true);
    if (loops.empty())
        loops = generator.getPositiveTriangleBoundaryPoints(mesh, box, {0.0f, 0.0f, -1.0f}, true);
    for (const auto& loop : loops) {
        // Rings already in the list stay, so several meshes can gather into one.
        Ring2 ring;
        for (const glm::dvec3& p : loop)
            ring.emplace_back(p.x, p.y);
        rings.push_back(std::move(ring));
    }
}

} // namespace MeshContours
