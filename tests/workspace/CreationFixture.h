#pragma once
// A headless workspace for the facade's creation, array, mirror, trace and
// visibility tests: a fresh facade, history and project with a current
// coordinate system record, a drawing layer node that is the scene's
// current layer, and boxes of any kind made in code. The scene owns the
// meshes it holds; commands never destroy the ones they take out.

#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace creationtest {

class CreationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetFacadeState();
        ProjectInfo& info = project();
        coordinates = new Coordinates();
        info.lstCoordinate.insert(info.emCurMachiningAngle, coordinates);
        drawingLayer = new Mesh("drawings", nullptr, MeshType::ModelLayer);
        system()->add(drawingLayer);
        scene()->activeLayerId = drawingLayer->uuid;
        scene()->activeLayerColor = glm::vec3(0.0f, 0.0f, 1.0f);
    }
    void TearDown() override { resetFacadeState(); }

    ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    Interaction& facade() { return facadeWorkingWith(*Interaction::getInstance(), &workspace); }
    Scene* scene() { return workspace.mainScene.get(); }
    AxisNodeMesh* system() { return scene()->getCoordinateById(workspace.coordinateId); }
    CommandManager& history() { return *CommandManager::instance(); }

    // Moves the work coordinate system to `origin` (no turn).
    void moveSystem(const glm::vec3& origin)
    {
        system()->setTransform(glm::translate(glm::mat4(1.0f), origin), false);
        system()->traverse([](Mesh* node) { node->syncTransform(); });
    }

    // A node of `kind` with a line geometry spanning `low` to `high` (in
    // its own frame), under `parent` or else the work coordinate system.
    Mesh* box(int kind, const glm::vec3& low, const glm::vec3& high, Mesh* parent = nullptr)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {low, high};
        auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(0.5f), ""), kind);
        mesh->kind = kind;
        (parent ? parent : static_cast<Mesh*>(system()))->add(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    // A group node without geometry under `parent` or the system.
    Mesh* group(int kind, const std::string& name, Mesh* parent = nullptr)
    {
        auto* node = new Mesh(name, nullptr, kind);
        (parent ? parent : static_cast<Mesh*>(system()))->add(node);
        return node;
    }

    // A STEP model as a STEP file gives it: a group that picks its children
    // one by one, with a face mesh and an edge mesh.
    Mesh* stepModel(const std::string& name, const glm::vec3& low, const glm::vec3& high)
    {
        Mesh* root = group(MeshType::StepModel, name);
        root->childPick = true;
        Mesh* faces = box(MeshType::StepModel, low, high, root);
        faces->name = "Faces";
        faces->stepFaceCount = 6;
        Mesh* edges = box(MeshType::StepEdges, low, high, root);
        edges->name = "Edges";
        return root;
    }

    // A 3D-model layer record listing `uuids`.
    Graphics* modelLayer(int id, const std::string& name, std::vector<std::string> uuids)
    {
        auto* layer = new Graphics();
        layer->setType(static_cast<GraphicsType>(3));
        layer->setId(id);
        layer->setName(QString::fromStdString(name));
        layer->setMeshesUuidList(std::move(uuids));
        project().lst3DModels.append(layer);
        return layer;
    }

    // A layer record of the current coordinate system.
    Graphics* systemLayer(int type, const std::string& name, std::vector<std::string> uuids)
    {
        auto* layer = new Graphics();
        layer->setType(static_cast<GraphicsType>(type));
        layer->setName(QString::fromStdString(name));
        layer->setMeshesUuidList(std::move(uuids));
        layer->setShowState(true);
        QList<Graphics*> layers = coordinates->getGraphics();
        layers.append(layer);
        coordinates->setGraphics(layers);
        return layer;
    }

    std::vector<int> modelLayerIds()
    {
        std::vector<int> ids;
        for (const Graphics* layer : project().lst3DModels)
            ids.push_back(layer->getId());
        return ids;
    }

    HeadlessWorkspace workspace;
    Coordinates* coordinates = nullptr;
    Mesh* drawingLayer = nullptr;
};

inline void expectVecNear(const glm::vec3& actual, const glm::vec3& expected,
                          float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected,
                             float tolerance = 1e-4f)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "column " << c << " row " << r;
}

} // namespace creationtest
