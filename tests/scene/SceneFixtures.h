#pragma once
// Small scenes made in code for the registry, selection, coordinate-system
// and scene-file tests. No OpenGL context is needed.

#include "scene/AxisNodeMesh.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include "render/core/Camera.h"
#include "render/core/Material.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace scenetest {

// A model node holding a box between a and b.
inline Mesh* box(const std::string& name, glm::vec3 a = glm::vec3(0.0f),
                 glm::vec3 b = glm::vec3(1.0f), int kind = MeshType::Model)
{
    auto* node = new Mesh(new CubeGeometry(a, b), new Material(), MeshType::Model);
    node->name = name;
    node->kind = kind;
    return node;
}

// Installs a view with a camera and records the gizmo calls while alive.
struct ViewFixture
{
    Camera camera{800.0f, 600.0f};
    SceneView view;
    std::vector<std::vector<Mesh*>> gizmoBinds;
    std::vector<glm::vec3> axisOrigins;

    explicit ViewFixture(Scene* scene)
    {
        view.camera = &camera;
        view.mainScene = scene;
        view.bindGizmo = [this](const std::vector<Mesh*>& meshes) { gizmoBinds.push_back(meshes); };
        view.selectAxis = [this](const glm::vec3& origin) { axisOrigins.push_back(origin); };
        view.showAxis = [this](const glm::vec3& origin, const glm::vec3&, const glm::vec3&,
                               const glm::vec3&) { axisOrigins.push_back(origin); };
        SceneView::install(&view);
    }
    ~ViewFixture() { SceneView::install(nullptr); }
    ViewFixture(const ViewFixture&) = delete;
    ViewFixture& operator=(const ViewFixture&) = delete;
};

inline bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
{
    return glm::length(a - b) <= eps;
}

inline bool near(const glm::mat4& a, const glm::mat4& b, float eps = 1e-4f)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::fabs(a[c][r] - b[c][r]) > eps)
                return false;
    return true;
}

} // namespace scenetest
