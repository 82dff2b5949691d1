/*
 * Measures a drawn circle, copies a thread record into the shape the pass builders take, and
 * empties the path helper before a new toolpath. Nothing is kept between calls: results go into
 * the caller's references or the return value.
 */
#include "toolpath/special/ThreadCircles.h"

#include "toolpath/engine/CircleFit.h"

#include "toolpath/engine/PathHelper.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include <glm/vec4.hpp>

#include <cmath>

namespace SpecialPaths {

namespace {

// One body serves both record types, so each must have every field read here under the same name.
template <typename Para> ThreadShape shapeOf(const Para& param)
{
    ThreadShape shape;
    shape.toolRadius = param.toolRadius;
    shape.nominalDiameter = param.threadSpecification;
    shape.pitch = param.pitch;
    shape.startDepth = param.startDepth;
    shape.endDepth = param.endDepth;
    shape.startZ = param.startZ;
    // An unlayered record gives one layer, whatever its layerCount holds.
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
    // Guards the division by the count and v.front() below; on false, circle is left untouched.
    if (v.empty())
        return false;
    float sumX = 0.0f, sumY = 0.0f;
    for (const glm::vec3& p : v) {
        sumX += p.x;
        sumY += p.y;
    }
    const float count = static_cast<float>(v.size());
    glm::vec2 middle(sumX / count, sumY / count);
    // The vertices' mean is the centre only where they lie evenly round
    // the circle; a drawing's bulged arcs of unequal spans put more of them
    // on one side, and the helix would be off the hole's axis.
    if (v.size() >= 3) {
        std::vector<double> xs, ys;
        for (const glm::vec3& p : v) {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        Data points(static_cast<int>(v.size()), xs.data(), ys.data());
        // For (1,0), (0,1), (-1,0) the mean is (0, 0.33) but the fitted centre (0, 0). A fit that
        // is not finite leaves the mean in place.
        const Circle fitted = fitCircleHyper(points);
        if (std::isfinite(fitted.centerX) && std::isfinite(fitted.centerY))
            middle =
                glm::vec2(static_cast<float>(fitted.centerX), static_cast<float>(fitted.centerY));
    }
    const glm::vec4 centre = mesh->localMatrix * glm::vec4(middle, 0.0f, 1.0f);
    const glm::vec4 first = mesh->localMatrix * glm::vec4(v.front(), 1.0f);
    // Measured after the matrix, so its scale counts: radius 5 under scale 2 gives 10.
    const float dx = first.x - centre.x, dy = first.y - centre.y;
    circle.centre = glm::vec3(centre);
    circle.wallRadius = std::hypot(double(dx), double(dy));
    circle.radius = round2f(static_cast<float>(circle.wallRadius));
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
    // An existing helper is emptied, not replaced, so other holders of the pointer still share it.
    if (!helper)
        helper = std::make_shared<PathHelper>();
    helper->vertices.clear();
    helper->gcodeLines.clear();
    helper->supports.clear();
}

} // namespace SpecialPaths
