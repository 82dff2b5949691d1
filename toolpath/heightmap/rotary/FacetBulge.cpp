#include "toolpath/heightmap/rotary/FacetBulge.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace rotary {

namespace {

double meshBulge(const Mesh& mesh)
{
    if (!mesh.geometry)
        return 0.0;
    const std::vector<glm::vec3>& positions = mesh.geometry->position.data;
    const std::vector<glm::vec3>& normals = mesh.geometry->normal.data;
    const std::vector<uint32_t>& indices = mesh.geometry->indices.data;
    if (normals.size() != positions.size())
        return 0.0;
    const glm::mat3 linear(mesh.worldMatrix);
    double most = 0.0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = indices[t + k], b = indices[t + (k + 1) % 3];
            if (a >= positions.size() || b >= positions.size())
                continue;
            const glm::vec3 na = normals[a], nb = normals[b];
            const float la = glm::length(na), lb = glm::length(nb);
            if (!(la > 0.0f) || !(lb > 0.0f))
                continue;
            const double cosine = std::clamp(double(glm::dot(na, nb)) / (la * lb), -1.0, 1.0);
            const double angle = std::acos(cosine);
            if (!(angle > 0.0) || angle > kCreaseRadians)
                continue;
            // The normals turn only with the edge's part across the
            // curvature (a cylinder's normals do not turn along its axis):
            // that part c, turned through by the angle c / R, stands
            // c^2 / 8R off the chord, which is the edge dotted with the
            // normals' difference, over 8.
            const glm::vec3 edge = linear * (positions[b] - positions[a]);
            const double across = std::fabs(double(glm::dot(edge, nb / lb - na / la)));
            if (std::isfinite(across))
                most = std::max(most, across / 8.0);
        }
    return most;
}

} // namespace

double facetBulge(const std::vector<Mesh*>& meshes)
{
    double most = 0.0;
    for (const Mesh* mesh : meshes)
        if (mesh && (mesh->kind & (MeshType::Model | MeshType::StepModel)) != 0)
            most = std::max(most, meshBulge(*mesh));
    return most;
}

} // namespace rotary
