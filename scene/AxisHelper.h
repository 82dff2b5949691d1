#pragma once
// The axis-arrow helper node of the workspace (at most one per scene, named
// "axishelper"): the frame the user points out for a new or edited
// coordinate system. The scene reads its three axis vectors and its world
// position; the renderer builds and draws it.

#include "Mesh.h"

#include <glm/vec3.hpp>

class AxisHelper : public Mesh
{
public:
    AxisHelper() : Mesh("axishelper", nullptr, MeshType::Model) {}

    glm::vec3 firstAxis{0.0f};
    glm::vec3 secondAxis{0.0f};
    glm::vec3 thirdAxis{0.0f};
};
