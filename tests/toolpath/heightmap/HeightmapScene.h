#pragma once
// Scenes of the height-map engine tests, made in code: a work coordinate
// system, a stock box named "grid" and model or curve meshes the scene
// owns. CPU data only.

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/support/EngineScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace heightmaptest {

inline Mesh* meshOf(const std::vector<glm::vec3>& corners, const std::vector<uint32_t>& indices,
                    int32_t kind)
{
    auto* geometry = new Geometry();
    geometry->position.data = corners;
    geometry->indices.data = indices;
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = kind;
    return mesh;
}

// A closed box from lo to hi, twelve triangles.
inline Mesh* boxMesh(const glm::vec3& lo, const glm::vec3& hi, int32_t kind = MeshType::Model)
{
    std::vector<glm::vec3> c;
    for (int k = 0; k < 8; ++k)
        c.emplace_back(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
    const std::vector<uint32_t> idx = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return meshOf(c, idx, kind);
}

// A flat rectangle at height z, two triangles.
inline Mesh* plateMesh(float x0, float y0, float x1, float y1, float z)
{
    return meshOf({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, {0, 1, 2, 0, 2, 3},
                  MeshType::Model);
}

// A curve mesh through the points in order (kind 2).
inline Mesh* curveMesh(const std::vector<glm::vec3>& points)
{
    return meshOf(points, {}, MeshType::Vector2D);
}

struct HeightmapScene : brenwick::test::EngineScene
{
    // The stock box; the scene owns it.
    Mesh* addStock(const glm::vec3& lo, const glm::vec3& hi)
    {
        Mesh* grid = boxMesh(lo, hi);
        grid->name = "grid";
        scene.add(grid);
        return grid;
    }
    // A mesh the scene owns, at the top level.
    Mesh* own(Mesh* mesh)
    {
        scene.add(mesh);
        return mesh;
    }
};

} // namespace heightmaptest
