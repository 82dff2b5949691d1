#pragma once
// Scene meshes for the feature detectors, made in code: 2D drawings (kind
// 2) from point rings, and triangle meshes from positions and indices. The
// caller owns what these return (DetectorMeshList deletes its meshes).

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace brenwick::test::shapes {

// A drawing whose positions are the ring's points once each, in order.
inline Mesh* drawingMesh(const std::vector<glm::dvec2>& ring, const glm::mat4& world = glm::mat4(1))
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    for (const glm::dvec2& p : ring)
        geometry->position.data.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y),
                                             0.0f);
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    mesh->worldMatrix = world;
    mesh->localMatrix = world;
    return mesh;
}

// A triangle mesh of the given kind.
inline Mesh* triangleMesh(std::vector<glm::vec3> positions, std::vector<uint32_t> indices,
                          int kind = MeshType::Model)
{
    auto* geometry = new Geometry();
    geometry->position.data = std::move(positions);
    geometry->indices.data = std::move(indices);
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = kind;
    return mesh;
}

// Owns the meshes of one test and hands out the plain pointer list the
// detectors take.
struct DetectorMeshList
{
    std::vector<std::unique_ptr<Mesh>> owned;
    std::vector<Mesh*> list;

    Mesh* add(Mesh* mesh)
    {
        owned.emplace_back(mesh);
        list.push_back(mesh);
        return mesh;
    }
};

} // namespace brenwick::test::shapes
