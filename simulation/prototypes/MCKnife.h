#pragma once
// The box knife of the voxel world: pos is the centre of the box's bottom
// face, the box spans pos.xy -/+ size.xy / 2 and pos.z .. pos.z + size.z.

#include <glm/vec3.hpp>

class PrimitiveBatch;

struct MCKnife
{
    glm::vec3 size{2.0f, 2.0f, 4.0f};
    glm::vec3 pos{0.0f};

    // The twelve edges in red, in world units.
    void draw(PrimitiveBatch& batch) const;
};
