/*
 * Builds a flat-shaded quad from corners given in order around its edge.
 */
#include "scene/PlaneGeometry.h"

#include <glm/geometric.hpp>

PlaneGeometry::PlaneGeometry(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3)
{
    bounds = glm::AABB(p0, p1);
    bounds.extend(p2);
    bounds.extend(p3);
    // Winding sets the side: (0, 0, 0), (1, 0, 0), (1, 1, 0) give a normal of +Z.
    const glm::vec3 faceNormal = glm::normalize(glm::cross(p1 - p0, p2 - p0));
    position.setData({p0, p1, p2, p3});
    normal.setData(std::vector<glm::vec3>(4, faceNormal));
    uv.setData({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    // Both triangles share the p0-p2 diagonal.
    indices.setData({0, 1, 2, 0, 2, 3});
    generate(false, false);
}

Geometry* PlaneGeometry::clone() const
{
    auto* copy = new PlaneGeometry(*this);
    copy->generate(true, true);
    return copy;
}
