#pragma once
// A headless workspace with the facade and a fresh project, for the delete,
// clipboard and group tests: models with a colour, layer nodes, STEP models
// and the project's 3D-model layers, made in code.

#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"

#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace clipboardtest {

// A layer as the undo steps must give it back: name and uuid list.
using LayerState = std::map<int, std::pair<std::string, std::vector<std::string>>>;

class ClipboardScene
{
public:
    ClipboardScene() { resetFacadeState(); }
    ~ClipboardScene() { resetFacadeState(); }
    ClipboardScene(const ClipboardScene&) = delete;
    ClipboardScene& operator=(const ClipboardScene&) = delete;

    Interaction& facade() { return facadeWorkingWith(*Interaction::getInstance(), &workspace); }
    Scene& scene() { return *workspace.scene(); }
    ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    Mesh* system() { return scene().getCoordinateById(workspace.coordinateId); }

    // A node of `kind` with a small box geometry in `colour`; under
    // `parent`, else under the work coordinate system.
    Mesh* node(int kind, const std::string& name, Mesh* parent = nullptr,
               glm::vec3 colour = glm::vec3(0.5f))
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {glm::vec3(0.0f), glm::vec3(10.0f, 20.0f, 1.0f)};
        auto* mesh = new Mesh(geometry, new MeshBasicMaterial(colour, ""), kind);
        mesh->name = name;
        (parent ? parent : system())->add(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    // A layer or group node without geometry.
    Mesh* layerNode(const std::string& name, Mesh* parent = nullptr)
    {
        auto* mesh = new Mesh(name, nullptr, MeshType::ModelLayer);
        (parent ? parent : system())->add(mesh);
        return mesh;
    }

    Graphics* addLayer(int id, const std::string& name, std::vector<std::string> uuids)
    {
        auto* layer = new Graphics();
        layer->setType(static_cast<GraphicsType>(3));
        layer->setId(id);
        layer->setName(QString::fromStdString(name));
        layer->setMeshesUuidList(std::move(uuids));
        project().lst3DModels.append(layer);
        project().nGraphihcessMaxNum = std::max(project().nGraphihcessMaxNum, id + 1);
        return layer;
    }

    LayerState layers()
    {
        LayerState state;
        for (const Graphics* layer : project().lst3DModels)
            state[layer->getId()] = {layer->getName().toStdString(), layer->getMeshesUuidList()};
        return state;
    }

    void select(const std::vector<Mesh*>& meshes) { scene().selectMeshes(meshes, true); }

    // Whether the mesh is reachable from the scene's layers.
    bool inScene(const Mesh* mesh) { return scene().getMeshById(mesh->uuid) == mesh; }

    std::size_t undoDepth() const { return CommandManager::instance()->undoStack.size(); }

    HeadlessWorkspace workspace;
};

} // namespace clipboardtest
