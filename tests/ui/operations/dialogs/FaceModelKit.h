#pragma once
// STEP models with face data made in code, for the dialogs that read the
// faces picked on an operation's models: each face is one triangle whose
// lowest corners lie at `low` and its highest at `high`, so its box spans
// exactly those heights.

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace facemodels {

struct Face
{
    int id = 1;
    float low = 0.0f;
    float high = 0.0f;
};

// A STEP model of `faces` in the scene's active coordinate system.
inline Mesh* stepModel(Scene& scene, const std::string& uuid, const std::vector<Face>& faces)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kTriangles;
    float x = 0.0f;
    for (const Face& face : faces) {
        const auto first = static_cast<uint32_t>(geometry->position.data.size());
        geometry->position.data.insert(geometry->position.data.end(),
                                       {glm::vec3(x, 0.0f, face.low),
                                        glm::vec3(x + 1.0f, 0.0f, face.low),
                                        glm::vec3(x, 1.0f, face.high)});
        geometry->indices.data.insert(geometry->indices.data.end(), {first, first + 1, first + 2});
        geometry->face_id.data.insert(geometry->face_id.data.end(), 3, float(face.id));
        x += 2.0f;
    }
    geometry->indices.enabled = true;
    geometry->face_id.enabled = true;
    auto* mesh =
        new Mesh(geometry, new MeshBasicMaterial(glm::vec3(0.5f), ""), MeshType::StepModel);
    mesh->kind = MeshType::StepModel;
    mesh->uuid = uuid;
    scene.addToCoordinate(mesh);
    mesh->updateBoundingBox();
    return mesh;
}

inline bool isSelected(const Scene& scene, const Mesh* mesh)
{
    const std::vector<Mesh*>& now = scene.selectedMeshes;
    return std::find(now.begin(), now.end(), mesh) != now.end();
}

} // namespace facemodels
