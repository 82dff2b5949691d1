/*
 * Collects a wall's vertices and carries them into the active work frame. For indexed STEP meshes
 * the result depends on the faces selected on the mesh at the time of the call, so callers set the
 * selection first, as planThreadWalls does with selectUnit.
 */
#include "toolpath/special/ThreadWallPoints.h"

#include "toolpath/special/SpecialPreview.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/vec4.hpp>

#include <set>

namespace SpecialPaths {

std::vector<glm::vec3> threadWallPoints(Scene& scene, Mesh* mesh)
{
    std::vector<glm::vec3> points;
    if (mesh == nullptr || mesh->geometry == nullptr)
        return points;
    const Geometry& geometry = *mesh->geometry;
    const std::vector<glm::vec3>& positions = geometry.position.data;
    if (positions.empty())
        return points;

    const glm::mat4 toWork = toActiveFrame(scene) * mesh->worldMatrix;
    const auto take = [&](const glm::vec3& v) { points.emplace_back(toWork * glm::vec4(v, 1.0f)); };

    const std::vector<uint32_t>& indices = geometry.indices.data;
    if (mesh->kind != MeshType::StepModel || indices.empty()) {
        points.reserve(positions.size());
        for (const glm::vec3& v : positions)
            take(v);
        return points;
    }

    // The set merges duplicates, so a picked face that is also in the selection counts once.
    std::set<int> faces;
    for (int32_t id : mesh->selectedFaces)
        if (id >= 1)
            faces.insert(id);
    if (mesh->pickedFace >= 1)
        faces.insert(mesh->pickedFace);
    const std::vector<float>& faceIds = geometry.face_id.data;
    const bool filter = !faces.empty() && !faceIds.empty();
    points.reserve(indices.size());
    for (uint32_t index : indices) {
        // An index past the vertices (or past the face list when filtering)
        // names no vertex of the wall.
        if (index >= positions.size())
            continue;
        // Face ids are stored as floats and looked up by vertex index, not by triangle, so each
        // corner is kept or dropped on its own.
        if (filter &&
            (index >= faceIds.size() || faces.count(static_cast<int>(faceIds[index])) == 0))
            continue;
        take(positions[index]);
    }
    return points;
}

} // namespace SpecialPaths
