#pragma once
// What changes per patch when the terrain is drawn: where the unit grid
// goes (by the face the patch lies on), its size and morph range, the
// face's index for the shader and which of the two grids it uses.

#include <glm/vec3.hpp>

class Node;

struct PatchUniforms
{
    glm::vec3 translation{0.0f};
    float scale = 0.0f;
    float range = 0.0f;
    // 0 ... 5 for +x, +y, +z, -x, -y, -z; -1 for no direction.
    int planeDir = -1;
    // The 32 x 32 grid at full resolution, the 16 x 16 one otherwise.
    bool fineGrid = false;
};

PatchUniforms patchUniforms(const Node& node);
