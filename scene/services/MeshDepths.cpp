#include "scene/services/MeshDepths.h"

#include "geometry/FramePoint.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <glm/matrix.hpp>

namespace meshdepths {

double common(const std::vector<double>& depths)
{
    if (depths.empty())
        return kNoDepth;
    for (double d : depths)
        if (d != depths.front())
            return kDifferentDepths;
    return depths.front();
}

AxisNodeMesh* activeFrame(Scene* scene)
{
    return scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
}

double belowActiveFrame(Scene* scene, const std::vector<std::string>& ids)
{
    AxisNodeMesh* node = activeFrame(scene);
    if (ids.empty() || !node)
        return kNoDepth;
    const glm::mat4 inverse = glm::inverse(node->worldMatrix);
    std::vector<double> depths;
    for (const std::string& id : ids) {
        Mesh* mesh = scene->getMeshById(id);
        if (!mesh)
            continue;
        const glm::AABB world = mesh->getWorldBounds();
        if (world.isEmpty())
            continue;
        depths.push_back(-double(transformPoint(inverse, world.min).z));
    }
    return common(depths);
}

} // namespace meshdepths
