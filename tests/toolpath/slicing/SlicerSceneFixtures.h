#pragma once
// Headless scenes for the slicer: a scene installed as the view's main
// scene, box and flat meshes made in code, and captured standard output.

#include "render/core/Geometry.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace slicingtest {

inline Mesh* boxMesh(glm::vec3 a, glm::vec3 b)
{
    return new Mesh(new CubeGeometry(a, b), nullptr, MeshType::Model);
}

// A mesh of the given triangles (three vertices each), without indices.
inline Mesh* soupMesh(const std::vector<glm::vec3>& vertices)
{
    auto* geometry = new Geometry();
    geometry->position.setData(vertices);
    return new Mesh(geometry, nullptr, MeshType::Model);
}

// The scene installed as the view's main scene while the fixture lives;
// the meshes added to it are the scene's.
class SlicerSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    void TearDown() override { SceneView::install(nullptr); }

    // Makes an active coordinate system at the origin, axes unturned.
    void activateCoordinate(glm::vec3 origin)
    {
        scene.currentCoordinateId =
            scene.addCoordinate(origin, glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Work");
    }

    // The preview meshes added to the scene so far.
    std::vector<Mesh*> previews()
    {
        std::vector<Mesh*> out;
        for (Mesh* m : scene.layers["_unnamed_"])
            if (m->name == "gcode_polyline")
                out.push_back(m);
        return out;
    }

    // Keeps the scene's own meshes (e.g. the models) alive with it.
    Mesh* own(Mesh* mesh)
    {
        scene.add("models", mesh);
        return mesh;
    }

    Scene scene;
    SceneView view;
};

} // namespace slicingtest
