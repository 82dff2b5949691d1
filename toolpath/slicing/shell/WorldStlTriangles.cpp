// STL triangles in world coordinates from a triangle list.

#include "toolpath/slicing/shell/WorldStlTriangles.h"

#include <glm/vec4.hpp>

namespace {

Point3D worldPoint(const glm::vec3& p, const glm::mat4& world)
{
    const glm::vec4 w = world * glm::vec4(p, 1.0f);
    return Point3D(w.x, w.y, w.z);
}

} // namespace

namespace WorldStlTriangles {

void appendTriangles(const std::vector<glm::vec3>& corners, const glm::mat4& world,
                     std::vector<Triangle_T>& out)
{
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        const Point3D p1 = worldPoint(corners[t], world);
        const Point3D p2 = worldPoint(corners[t + 1], world);
        const Point3D p3 = worldPoint(corners[t + 2], world);
        const Vector3D cross = p1.pointTo(p2).crossProduct(p2.pointTo(p3));
        // Normalising a zero vector divides by zero: such a triangle faces up.
        const Vector3D normal = cross.isZeroVector() ? Vector3D(0.0, 0.0, 1.0) : cross.normalized();
        out.emplace_back(p1, p2, p3, normal);
    }
}

} // namespace WorldStlTriangles
