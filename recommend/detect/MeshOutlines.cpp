/*
 * Collects the world-space outlines of the drawings in a mesh list, leaving out other kinds and
 * those with fewer than three points.
 */
#include "MeshOutlines.h"

#include "Geometry.h"
#include "Mesh.h"
#include "MeshType.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace detect {

bool isDrawing(const Mesh* mesh)
{
    return mesh && mesh->geometry && mesh->kind == MeshType::Vector2D;
}

Clipper2Lib::PathD worldOutline(const Mesh& mesh)
{
    Clipper2Lib::PathD path;
    if (!mesh.geometry)
        return path;
    const std::vector<glm::vec3>& positions = mesh.geometry->position.data;
    path.reserve(positions.size());
    for (const glm::vec3& p : positions) {
        // Height is dropped after the transform, so a tilted drawing gives its projection onto the
        // xy plane.
        const glm::vec4 w = mesh.worldMatrix * glm::vec4(p, 1.0f);
        path.emplace_back(static_cast<double>(w.x), static_cast<double>(w.y));
    }
    return path;
}

std::vector<Clipper2Lib::PathD> drawingOutlines(const std::vector<Mesh*>& meshes)
{
    std::vector<Clipper2Lib::PathD> paths;
    for (const Mesh* mesh : meshes) {
        // Null entries are skipped here too, since isDrawing tests the pointer before the size is
        // read.
        if (!isDrawing(mesh) || mesh->geometry->position.data.size() < 3)
            continue;
        // Coordinates go out as computed, with no test that they are finite.
        paths.push_back(worldOutline(*mesh));
    }
    return paths;
}

} // namespace detect
