// Triangle meshes from arrays, and the flatness queries on them.
#include "geometry/MathConstants.h"
#include "scene/MeshHelper.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"

#include "render/core/MeshPhongMaterial.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Mean of the face normals of the triangles using each vertex; degenerate
// triangles (no normal) count for nothing, and unused vertices get (0, 1, 0).
std::vector<glm::vec3> meanFaceNormals(const std::vector<glm::vec3>& p,
                                       const std::vector<uint32_t>& indices)
{
    std::vector<glm::vec3> sum(p.size(), glm::vec3(0.0f));
    std::vector<int> uses(p.size(), 0);
    // Indices left over after the last full triple are ignored: 7 indices make two triangles. The
    // values are used unchecked, so they must be below p.size(), which createMeshFrom tests before
    // it calls this.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        const glm::vec3 cross = glm::cross(p[i1] - p[i0], p[i2] - p[i0]);
        const float length = glm::length(cross);
        // Written as a negation so that a NaN length, for which any comparison is false, is
        // skipped too.
        if (!(length > 0.0f) || !std::isfinite(length))
            continue;
        // Normalising before the sum gives a large and a small triangle the same weight.
        const glm::vec3 face = cross / length;
        for (uint32_t i : {i0, i1, i2}) {
            sum[i] += face;
            ++uses[i];
        }
    }
    // The mean is not scaled back to unit length: faces (1, 0, 0) and (0, 1, 0) give (0.5, 0.5,
    // 0).
    for (std::size_t i = 0; i < sum.size(); ++i)
        sum[i] = uses[i] > 0 ? sum[i] / static_cast<float>(uses[i]) : glm::vec3(0.0f, 1.0f, 0.0f);
    return sum;
}

} // namespace

// Returns null when there is nothing to draw or an index points past the positions. Normals and
// uvs are optional and count only if there is one per position.
Mesh* MeshHelper::createMeshFrom(const std::vector<glm::vec3>& positions,
                                 const std::vector<uint32_t>& indices,
                                 const std::vector<glm::vec3>& normals,
                                 const std::vector<glm::vec2>& uvs)
{
    if (positions.empty() || indices.empty())
        return nullptr;
    // Must follow the test for empty input, since max_element of an empty range returns end(),
    // which may not be read. With 4 positions the largest index allowed is 3.
    if (*std::max_element(indices.begin(), indices.end()) >= positions.size())
        return nullptr;
    auto geometry = std::make_unique<Geometry>();
    geometry->position.setData(positions);
    geometry->indices.setData(indices);
    if (normals.size() == positions.size())
        geometry->normal.setData(normals);
    else
        geometry->normal.setData(meanFaceNormals(positions, indices));
    if (uvs.size() == positions.size())
        geometry->uv.setData(uvs);
    // Made while geometry is still owned by its unique_ptr, so a throwing constructor here loses
    // nothing.
    auto material = std::make_unique<MeshPhongMaterial>();
    Geometry* g = geometry.release();
    return new Mesh(g, material.release(), MeshType::Model);
}

// The first three vertices define the plane and the remaining ones are measured against it. If
// those three coincide or lie on one line there is no normal and the test fails, whatever the rest
// looks like.
MeshPlaneInfo MeshHelper::isMeshOnPlane(Mesh* mesh, float tolerance)
{
    const MeshPlaneInfo failed;
    if (!mesh || !mesh->geometry)
        return failed;
    const std::vector<glm::vec3>& p = mesh->geometry->position.data;
    const std::vector<uint32_t>& index = mesh->geometry->indices.data;
    const bool indexed = !index.empty();
    const std::size_t count = indexed ? index.size() : p.size();
    if (count < 3)
        return failed;
    // Reads the k-th corner through the indices, or straight from the positions when there are
    // none. An index out of range makes the whole test fail instead of reading past the array.
    auto vertex = [&](std::size_t k, glm::vec3& out) {
        const std::size_t i = indexed ? index[k] : k;
        if (i >= p.size())
            return false;
        out = p[i];
        return true;
    };

    glm::vec3 p0, p1, p2;
    if (!vertex(0, p0) || !vertex(1, p1) || !vertex(2, p2))
        return failed;
    const glm::vec3 cross = glm::cross(p1 - p0, p2 - p0);
    const float length = glm::length(cross);
    if (!(length > 0.0f) || !std::isfinite(length))
        return failed;
    const glm::vec3 n = cross / length;
    for (std::size_t k = 3; k < count; ++k) {
        glm::vec3 q;
        if (!vertex(k, q) || glm::dot(q - p0, n) > tolerance)
            return failed;
    }
    return {true, p0, n};
}

// The angle is in degrees between the normals: 0 when they agree, 90 for perpendicular planes, 180
// when they are opposed. Failure also gives 0, so the flag must be read first.
std::pair<bool, float> MeshHelper::checkTwoPlaneMeshAngle(Mesh* first, Mesh* second)
{
    const MeshPlaneInfo a = isMeshOnPlane(first, 0.001f);
    if (!a.onPlane)
        return {false, 0.0f};
    const MeshPlaneInfo b = isMeshOnPlane(second, 0.001f);
    if (!b.onPlane)
        return {false, 0.0f};
    // Two unit normals can give a dot product a rounding step beyond +-1.
    const float cosine = std::clamp(glm::dot(a.normal, b.normal), -1.0f, 1.0f);
    return {true, std::acos(cosine) * Math::kDegPerRadF};
}
