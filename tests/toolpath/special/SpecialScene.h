#pragma once
// Scenes and meshes of the special generator tests, made in code: a scene
// with an active work coordinate system, line meshes of outlines (segment
// pairs) and circles, and readers of a published preview.

#include "geometry/MathConstants.h"
#include "tests/support/EngineScene.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathVertex.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace specialtest {

constexpr int32_t kRapid = PathVertex::kRapid;
constexpr int32_t kCut = PathVertex::kCut;
constexpr int32_t kRamp = PathVertex::kRamp;

// A toolpath vertex of a move kind.
inline PathVertex vertex(double x, double y, double z, int32_t kind)
{
    PathVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.moveKind = kind;
    return v;
}

// A line mesh through the points as segment pairs p0 p1, p1 p2, ..., back
// to p0, at height z. The caller (or the scene it is added to) owns it.
inline Mesh* outlineMesh(const std::vector<glm::dvec2>& points, float z = 0.0f)
{
    auto* geometry = new Geometry();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::dvec2& a = points[i];
        const glm::dvec2& b = points[(i + 1) % n];
        geometry->position.data.emplace_back(a.x, a.y, z);
        geometry->position.data.emplace_back(b.x, b.y, z);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

inline Mesh* rectangleOutline(double x, double y, double w, double h, float z = 0.0f)
{
    return outlineMesh({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, z);
}

// A circle drawn with `segments` chords, counter-clockwise from angle 0.
inline std::vector<glm::dvec2> circlePoints(double cx, double cy, double r, int segments = 72)
{
    std::vector<glm::dvec2> points;
    for (int k = 0; k < segments; ++k) {
        const double a = 2.0 * Math::kPi * k / segments;
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

inline Mesh* circleOutline(double cx, double cy, double r, int segments = 72)
{
    return outlineMesh(circlePoints(cx, cy, r, segments));
}

// The scene's meshes of the ids listed under every key, in order.
inline std::vector<Mesh*> previewMeshes(Scene& scene,
                                        const std::map<int, std::vector<std::string>>& map)
{
    std::vector<Mesh*> meshes;
    for (const auto& entry : map)
        for (const std::string& id : entry.second)
            meshes.push_back(scene.getMeshById(id));
    return meshes;
}

inline GCodeGeometry* polylineOf(Mesh* mesh)
{
    return mesh ? dynamic_cast<GCodeGeometry*>(mesh->geometry.get()) : nullptr;
}

} // namespace specialtest
