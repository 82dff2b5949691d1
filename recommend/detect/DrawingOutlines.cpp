/*
 * Turns the drawings among scene meshes into flat world-space paths for the detectors. Each mesh
 * is filtered by kind and point count, carried through its world matrix, and kept only if its
 * whole path is finite.
 */
#include "recommend/detect/DrawingOutlines.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cmath>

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
        // The fourth coordinate 1 lets the matrix's translation apply. The product is in single
        // precision; widening it to double adds no accuracy.
        const glm::vec4 w = mesh.worldMatrix * glm::vec4(p, 1.0f);
        path.emplace_back(static_cast<double>(w.x), static_cast<double>(w.y));
    }
    return path;
}

bool allFinite(const Clipper2Lib::PathD& path)
{
    for (const Clipper2Lib::PointD& p : path)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    // An empty path passes, having no coordinate to fail.
    return true;
}

std::vector<Clipper2Lib::PathD> drawingOutlines(const std::vector<Mesh*>& meshes)
{
    std::vector<Clipper2Lib::PathD> paths;
    for (const Mesh* mesh : meshes) {
        // isDrawing must come first: it rules out the null mesh or geometry dereferenced next.
        if (!isDrawing(mesh) || mesh->geometry->position.data.size() < 3)
            continue;
        Clipper2Lib::PathD path = worldOutline(*mesh);
        // One bad point drops the whole path, so a result's index need not match its mesh's.
        if (allFinite(path))
            paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace detect
