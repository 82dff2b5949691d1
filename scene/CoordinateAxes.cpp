/*
 * Tests axis vectors and recovers them from a node's matrix. independent() runs usable() on both
 * vectors before it normalises them.
 */
#include "scene/CoordinateAxes.h"

#include "scene/AxisNodeMesh.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace CoordinateAxes {

bool usable(const glm::vec3& v)
{
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return false;
    // The squares can underflow: a vector about 1e-23 long gives 0 and counts as having no length.
    return glm::dot(v, v) > 0.0f;
}

bool independent(const glm::vec3& u, const glm::vec3& v)
{
    if (!usable(u) || !usable(v))
        return false;
    // Relative test: the sine of the angle between them above 1e-6.
    const glm::vec3 c = glm::cross(glm::normalize(u), glm::normalize(v));
    return glm::length(c) > 1e-6f;
}

void readBack(AxisNodeMesh& node)
{
    const glm::mat4& m = node.localMatrix;
    if (node.name.rfind("userdefined_coordinate", 0) == 0) {
        // glm indexes a matrix by column first, so m[2] is a whole column, while the m[0][0],
        // m[1][0], m[2][0] below is a row.
        node.xAxis = glm::vec3(m[2]);
        node.yAxis = glm::vec3(m[0]);
        node.zAxis = glm::vec3(m[1]);
        return;
    }
    node.xAxis = glm::vec3(m[0][0], m[1][0], m[2][0]);
    node.yAxis = glm::vec3(m[0][1], m[1][1], m[2][1]);
    node.zAxis = glm::vec3(m[0][2], m[1][2], m[2][2]);
}

} // namespace CoordinateAxes
