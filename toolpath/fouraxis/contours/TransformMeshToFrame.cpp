/*
 * Turns a mesh by a rotation and shifts it so it stands centred over the origin, in two passes:
 * the first measures the turned points, the second applies the rotation and the shift found from
 * them.
 */
#include "toolpath/fouraxis/contours/TransformMeshToFrame.h"

#include <algorithm>
#include <limits>

namespace FourAxisContours {

TriangleMesh TransformMeshToFrame(const TriangleMesh& mesh, const glm::mat3& rotation,
                                  glm::vec3& translation)
{
    constexpr float kHuge = std::numeric_limits<float>::max();
    glm::vec3 lo(kHuge), hi(-kHuge);
    bool any = false;
    const auto widen = [&](const glm::vec3& p) {
        const glm::vec3 turned = rotation * p;
        lo =
            glm::vec3(std::min(lo.x, turned.x), std::min(lo.y, turned.y), std::min(lo.z, turned.z));
        // hi.z stays at -kHuge because only the lowest z enters the shift.
        hi = glm::vec3(std::max(hi.x, turned.x), std::max(hi.y, turned.y), hi.z);
        any = true;
    };
    for (const glm::vec3& v : mesh.vertices)
        widen(v);
    if (mesh.vertices.empty())
        for (const auto& t : mesh.triangles) {
            widen(t.v0);
            widen(t.v1);
            widen(t.v2);
        }
    // Turned x from 2 to 6 gives a shift of -4 in x, and a lowest z of -3 gives +3 in z.
    translation =
        any ? glm::vec3(-(lo.x + hi.x) / 2.0f, -(lo.y + hi.y) / 2.0f, -lo.z) : glm::vec3(0.0f);

    TriangleMesh out;
    out.vertices.reserve(mesh.vertices.size());
    for (const glm::vec3& v : mesh.vertices)
        out.vertices.push_back(rotation * v + translation);
    out.triangles.reserve(mesh.triangles.size());
    for (const auto& t : mesh.triangles)
        out.triangles.push_back({rotation * t.v0 + translation, rotation * t.v1 + translation,
                                 rotation * t.v2 + translation});
    return out;
}

} // namespace FourAxisContours
