#pragma once
// A workspace made in code for the facade's scene tests: an active work
// coordinate system at the origin and meshes of any kind with a box-sized
// geometry, owned by the scene.

#include "model/Graphics.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Application.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace facadetest {

struct FacadeScene
{
    FacadeScene()
    {
        coordinateId = scene()->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                              glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene()->activateCoordinate(coordinateId);
    }

    Scene* scene() { return app.getScene(); }

    // A node of the kind whose geometry spans the box from `low` to `high`;
    // under `parent`, else under the work coordinate system.
    Mesh* box(int kind, glm::vec3 low = glm::vec3(0.0f), glm::vec3 high = glm::vec3(1.0f),
              Mesh* parent = nullptr)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {low, high};
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Model);
        mesh->kind = kind;
        attach(mesh, parent);
        return mesh;
    }

    // A node without geometry (a layer group or a STEP model root).
    Mesh* group(int kind, Mesh* parent = nullptr)
    {
        auto* node = new Mesh("group", nullptr, kind);
        attach(node, parent);
        return node;
    }

    void attach(Mesh* mesh, Mesh* parent)
    {
        if (parent)
            parent->add(mesh);
        else
            scene()->addToCoordinate(mesh);
        mesh->updateBoundingBox();
    }

    static std::vector<std::string> ids(const std::vector<Mesh*>& meshes)
    {
        std::vector<std::string> uuids;
        for (const Mesh* mesh : meshes)
            uuids.push_back(mesh->uuid);
        return uuids;
    }

    Application app{800, 600};
    std::string coordinateId;
};

} // namespace facadetest
