#include "toolpath/special/ThreadCircles.h"

#include "toolpath/engine/PathHelper.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <glm/vec4.hpp>

#include <cmath>

namespace SpecialPaths {

namespace {

template <typename Para> ThreadShape shapeOf(const Para& param)
{
    ThreadShape shape;
    shape.toolRadius = param.toolRadius;
    shape.nominalDiameter = param.threadSpecification;
    shape.pitch = param.pitch;
    shape.startDepth = param.startDepth;
    shape.endDepth = param.endDepth;
    shape.startZ = param.startZ;
    shape.layers = param.layered ? param.layerCount : 1;
    shape.leftHand = param.leftHand;
    shape.offsetXY = param.offsetXY;
    return shape;
}

} // namespace

bool measureThreadCircle(Mesh* mesh, ThreadCircle& circle)
{
    if (mesh == nullptr || mesh->geometry == nullptr)
        return false;
    const std::vector<glm::vec3>& v = mesh->geometry->position.data;
    if (v.empty())
        return false;
    float sumX = 0.0f, sumY = 0.0f;
    for (const glm::vec3& p : v) {
        sumX += p.x;
        sumY += p.y;
    }
    const float count = static_cast<float>(v.size());
    const glm::vec4 centre = mesh->localMatrix * glm::vec4(sumX / count, sumY / count, 0.0f, 1.0f);
    const glm::vec4 first = mesh->localMatrix * glm::vec4(v.front(), 1.0f);
    const float dx = first.x - centre.x, dy = first.y - centre.y;
    circle.centre = glm::vec3(centre);
    circle.radius = round2f(std::sqrt(dx * dx + dy * dy));
    circle.mesh = mesh;
    return true;
}

ThreadShape threadShape(const Screw2DPara& param, bool)
{
    return shapeOf(param);
}

ThreadShape threadShape(const Thread3DPara& param, bool)
{
    return shapeOf(param);
}

void resetThreadHelper(std::shared_ptr<PathHelper>& helper)
{
    if (!helper)
        helper = std::make_shared<PathHelper>();
    helper->vertices.clear();
    helper->gcodeLines.clear();
    helper->supports.clear();
}

} // namespace SpecialPaths
