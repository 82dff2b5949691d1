#pragma once
// Meshes the driver tests read outlines and triangles from, made in code:
// line meshes (a contour as segment pairs) and triangle meshes. CPU data
// only; no test needs a display.

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace enginetest {

// A line mesh through the points as segment pairs p0 p1, p1 p2, ...; with
// `closed` a last pair runs back to p0. The caller (or the scene it is
// added to) owns it.
inline Mesh* lineMesh(const std::vector<glm::dvec2>& points, bool closed = true)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments && n > 1; ++i) {
        const glm::dvec2& a = points[i];
        const glm::dvec2& b = points[(i + 1) % n];
        geometry->position.data.emplace_back(a.x, a.y, 0.0);
        geometry->position.data.emplace_back(b.x, b.y, 0.0);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

// An axis-aligned rectangle outline from (x, y), counter-clockwise.
inline Mesh* rectangleMesh(double x, double y, double width, double height)
{
    return lineMesh({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
}

// A triangle mesh of `kind` with the given corners and index triples;
// `faces` gives each vertex its face number when not empty.
inline Mesh* triangleMesh(const std::vector<glm::vec3>& corners,
                          const std::vector<uint32_t>& indices, int32_t kind,
                          const std::vector<float>& faces = {})
{
    auto* geometry = new Geometry();
    geometry->position.data = corners;
    geometry->indices.data = indices;
    geometry->face_id.data = faces;
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = kind;
    return mesh;
}

} // namespace enginetest
