#pragma once
// A drawn part for end-to-end tests: a 200 x 150 plate outline with its
// corner at the origin of a work coordinate system (or at a given corner),
// and a round hole of radius 20 at (100, 75) from that corner, both as 2D
// line meshes under that system. Made in code; the scene owns the meshes.

#include "geometry/MathConstants.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace brenwick::test {

struct PlateWithHole
{
    std::string coordinate; // the work coordinate system, active
    Mesh* plate = nullptr;  // the outline, 200 x 150
    Mesh* hole = nullptr;   // the circle, radius 20 about corner + (100, 75)
    glm::vec3 corner{0.0f}; // the outline's first corner in the system

    static constexpr float kLength = 200.0f;
    static constexpr float kWidth = 150.0f;
    static constexpr float kHoleRadius = 20.0f;
    glm::vec3 holeCentre() const { return corner + glm::vec3(100.0f, 75.0f, 0.0f); }
};

// A closed outline of line segments through the points, as a 2D mesh.
inline Mesh* outlineMesh(const std::vector<glm::vec3>& points, const std::string& name)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    for (std::size_t i = 0; i < points.size(); ++i) {
        geometry->position.data.push_back(points[i]);
        geometry->position.data.push_back(points[(i + 1) % points.size()]);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    mesh->name = name;
    return mesh;
}

inline PlateWithHole addPlateWithHole(Scene& scene, const glm::vec3& corner = glm::vec3(0.0f))
{
    PlateWithHole part;
    part.corner = corner;
    part.coordinate = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                          glm::vec3(0.0f, 0.0f, 1.0f), "Work");
    scene.activateCoordinate(part.coordinate);
    part.plate = outlineMesh({corner, corner + glm::vec3(PlateWithHole::kLength, 0, 0),
                              corner + glm::vec3(PlateWithHole::kLength, PlateWithHole::kWidth, 0),
                              corner + glm::vec3(0, PlateWithHole::kWidth, 0)},
                             "plate");
    std::vector<glm::vec3> circle;
    const int steps = 72;
    for (int i = 0; i < steps; ++i) {
        const double a = 2.0 * Math::kPi * i / steps;
        circle.push_back(part.holeCentre() +
                         glm::vec3(static_cast<float>(PlateWithHole::kHoleRadius * std::cos(a)),
                                   static_cast<float>(PlateWithHole::kHoleRadius * std::sin(a)),
                                   0.0f));
    }
    part.hole = outlineMesh(circle, "hole");
    scene.addToCoordinate(part.plate);
    scene.addToCoordinate(part.hole);
    return part;
}

} // namespace brenwick::test
