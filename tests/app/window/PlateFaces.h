#pragma once
// The faces of the STEP plates the choosing roads write, as the scene
// holds them once the loader has put them in.

#include "cad/step/StepFaceCache.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace plateface {

// The STEP face mesh of the plate (not its group, which has the same
// kind), once the loader has put it in the scene.
inline Mesh* stepFacesOf(Scene& scene)
{
    Mesh* found = nullptr;
    for (auto& layer : scene.layers)
        for (Mesh* root : layer.second)
            if (root)
                root->traverse([&](Mesh* node) {
                    if (!found && node->kind == MeshType::StepModel &&
                        !node->stepFaceCache->stepFaceRecords.empty())
                        found = node;
                });
    return found;
}

// A plane at 45 degrees: the plates' chamfer.
inline bool isChamferFace(const StepFaceRecord& r)
{
    const float length = glm::length(r.axis);
    return r.surfaceKind == 0 && length > 0 &&
           std::abs(std::abs(r.axis.z) / length - 0.7071f) < 0.01f;
}

} // namespace plateface
