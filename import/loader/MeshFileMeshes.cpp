/*
 * Turns the parts read from a mesh file into scene meshes: either one merged mesh with smooth
 * normals, or a group with a flat-shaded child per part. Both ways copy the parts into plain
 * arrays, shift them by one common centre if asked, fill a Geometry and hand it to the mesh with a
 * new material. Part indices are used unchecked, so they must already be below the part's vertex
 * count, as the reader ensures.
 */
#include "import/loader/MeshFileMeshes.h"

#include "geometry/Aabb.h"
#include "render/core/Geometry.h"
#include "render/core/MatcapMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<Mesh> newModelMesh(const std::string& name)
{
    auto mesh = std::make_unique<Mesh>(name, nullptr, MeshType::Model);
    return mesh;
}

// Hands the filled geometry to the mesh (which then owns it) with a fresh
// material.
void finishMesh(Mesh& mesh, std::unique_ptr<Geometry> geometry, const glm::vec3& colour,
                bool setColour)
{
    mesh.setGeometry(geometry.release());
    auto* material = new MatcapMaterial();
    mesh.material = material;
    // Otherwise the material keeps the colour it was constructed with; buildPartGroup then writes
    // its fixed colour itself.
    if (setColour)
        material->currentColor = colour;
}

// The middle of one box around all parts, not the mean of the vertices: x values 0, 1 and 10 give
// 5. Moving every part by this same point keeps their places relative to each other. Without
// vertices it is the origin, so the shift does nothing.
glm::vec3 boxCentre(const MeshFileContent& content)
{
    glm::AABB box;
    for (const MeshFilePart& part : content.parts)
        for (const glm::vec3& p : part.positions)
            box.extend(p);
    return box.isEmpty() ? glm::vec3(0.0f) : box.getCenter();
}

} // namespace

glm::vec3 triangleUnitNormal(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2)
{
    const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // The negated comparison also catches a NaN length. Corners 1e-12 apart land here too, as the
    // squares underflow to zero in float.
    if (!(length > 0.0f) || !std::isfinite(length))
        return {0.0f, 0.0f, 1.0f};
    return n * (1.0f / length);
}

Mesh* buildMergedMesh(const MeshFileContent& content, const std::string& name, bool centre)
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    for (const MeshFilePart& part : content.parts) {
        // Taken before this part's vertices are appended: after a part of 4 vertices, index 2 of
        // the next becomes 6.
        const auto base = static_cast<uint32_t>(positions.size());
        for (std::size_t i = 0; i < part.positions.size(); ++i) {
            positions.push_back(part.positions[i]);
            // Zero fills in for missing data, so the arrays stay equally long and the test for
            // usable normals below can tell.
            normals.push_back(part.normals.empty() ? glm::vec3(0.0f) : part.normals[i]);
            uvs.push_back(part.uvs.empty() ? glm::vec2(0.0f) : part.uvs[i]);
        }
        for (uint32_t index : part.indices)
            indices.push_back(index + base);
    }
    if (centre) {
        const glm::vec3 c = boxCentre(content);
        for (glm::vec3& p : positions)
            p -= c;
    }
    bool anyNormal = false;
    for (const glm::vec3& n : normals)
        anyNormal = anyNormal || glm::dot(n, n) > 0.0f;
    if (!anyNormal) {
        // Smooth normals: each vertex the normalised sum of its triangles'.
        std::vector<glm::vec3> sums(positions.size(), glm::vec3(0.0f));
        // Each triangle adds a unit vector, so a large one weighs no more than a small one. Only
        // shared indices blend: two vertices at one position with different indices keep separate
        // normals, so the result depends on whether the reader joined them.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const glm::vec3 n = glm::cross(positions[indices[t + 1]] - positions[indices[t]],
                                           positions[indices[t + 2]] - positions[indices[t]]);
            if (!(glm::dot(n, n) > 0.0f))
                continue; // a triangle without area has no direction to give
            const glm::vec3 unit = glm::normalize(n);
            for (int k = 0; k < 3; ++k)
                sums[indices[t + k]] += unit;
        }
        for (std::size_t i = 0; i < sums.size(); ++i) {
            const float length = glm::length(sums[i]);
            // A vertex without triangles, or whose triangles cancel out exactly, would otherwise
            // divide by zero.
            normals[i] = length > 0.0f ? sums[i] / length : glm::vec3(0.0f, 0.0f, 1.0f);
        }
    }
    auto geometry = std::make_unique<Geometry>();
    geometry->position.setData(positions);
    geometry->normal.setData(normals);
    geometry->uv.setData(uvs);
    geometry->indices.setData(indices);
    std::unique_ptr<Mesh> mesh = newModelMesh(name);
    finishMesh(*mesh, std::move(geometry), content.rootDiffuse, content.rootHasMeshes);
    return mesh.release();
}

Mesh* buildPartGroup(const MeshFileContent& content, const std::string& name, bool centre,
                     const std::optional<glm::vec3>& fixedColour, float opacity)
{
    const glm::vec3 c = centre ? boxCentre(content) : glm::vec3(0.0f);
    std::unique_ptr<Mesh> group = newModelMesh(name);
    for (const MeshFilePart& part : content.parts) {
        // Flat shading gives every triangle corner a vertex of its own, so
        // the per-corner normals match the vertices one to one.
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec2> uvs;
        std::vector<uint32_t> indices;
        for (std::size_t t = 0; t + 2 < part.indices.size(); t += 3) {
            glm::vec3 corner[3];
            for (int k = 0; k < 3; ++k) {
                const uint32_t index = part.indices[t + k];
                corner[k] = part.positions[index] - c;
                positions.push_back(corner[k]);
                uvs.push_back(part.uvs.empty() ? glm::vec2(0.0f) : part.uvs[index]);
                // Read before the push, the size is the number of the vertex just added, so
                // indices run 0, 1, 2 and on. Two triangles sharing an edge turn 4 vertices into
                // 6.
                indices.push_back(static_cast<uint32_t>(indices.size()));
            }
            const glm::vec3 n = triangleUnitNormal(corner[0], corner[1], corner[2]);
            normals.insert(normals.end(), 3, n);
        }
        auto geometry = std::make_unique<Geometry>();
        geometry->position.setData(positions);
        geometry->normal.setData(normals);
        geometry->uv.setData(uvs);
        geometry->indices.setData(indices);
        std::unique_ptr<Mesh> child = newModelMesh(part.name);
        finishMesh(*child, std::move(geometry), part.diffuse, !fixedColour);
        if (fixedColour) {
            child->material->setOpacity(opacity);
            // Set after setOpacity, so false stands whatever that call does to the flag.
            child->material->transparent = false;
            child->material->currentColor = *fixedColour;
        }
        group->add(child.release());
    }
    return group.release();
}
