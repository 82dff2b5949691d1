// Coordinate systems, layer nodes and the stock boundary through the
// facade, over a headless workspace.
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

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// The facade and the project manager are singletons that outlive a test, so their state is reset
// on both sides of each one. The workspace is a member: every test gets its own, and it still
// exists while TearDown runs, because the fixture is destroyed after that.
class WorkLayers : public ::testing::Test
{
protected:
    void SetUp() override { resetFacadeState(); }
    void TearDown() override { resetFacadeState(); }

    ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    Interaction& facade() { return facadeWorkingWith(*Interaction::getInstance(), &workspace); }
    Scene& scene() { return *workspace.scene(); }
    // The node is looked up anew on each call, by the id of the workspace's own coordinate system
    // and not by the scene's current one.
    Mesh* coordinateNode() { return scene().getCoordinateById(workspace.coordinateId); }

    // The current coordinate system of the project, made on first use.
    Coordinates& system()
    {
        // The new system is stored under the project's current angle, so that the lookup in the
        // next statement finds it.
        if (!ProjectManager::getInstance().getCurCoordinates())
            project().lstCoordinate.insert(project().emCurMachiningAngle, new Coordinates());
        return *ProjectManager::getInstance().getCurCoordinates();
    }

    // Changes a copy of the layer list and writes it back whole. The new layer goes to the end, so
    // the order of the calls is the layer order that updateLayersOrder is tested against.
    Graphics* systemLayer(int id, const char* name)
    {
        auto* layer = new Graphics();
        layer->setId(id);
        layer->setName(name);
        QList<Graphics*> list = system().getGraphics();
        list.append(layer);
        system().setGraphics(list);
        return layer;
    }

    HeadlessWorkspace workspace;
};

// Makes a single triangle with a plain material. The tests use it where just the mesh's kind
// matters.
Mesh* layersPlainMesh(int kind)
{
    auto* geometry = new Geometry();
    geometry->position.data = {glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f),
                               glm::vec3(0.0f, 1.0f, 0.0f)};
    return new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), kind);
}

} // namespace

TEST_F(WorkLayers, StockRecordBecomesTheBoundaryShapeInTheGridFrame)
{
    struct Case
    {
        StockShapeType shape;
        double length, width, height, diameter;
        int wantShape;
        glm::vec3 wantHalf;
        float wantRadius;
    };
    // The bar takes its cross-section from the diameter: 40 gives half sizes and a radius of 20,
    // although width and height are 0. The blocks carry the same diameter, which must be ignored
    // and leave the radius at 0.
    const Case cases[] = {
        {RoundBar, 100, 0, 0, 40, StockBoundaryShape::Cylinder, {50, 20, 20}, 20},
        {Square, 100, 60, 20, 40, StockBoundaryShape::Box, {50, 30, 10}, 0},
        // Any value but the bar is measured as a block.
        {static_cast<StockShapeType>(7), 10, 6, 2, 40, StockBoundaryShape::Box, {5, 3, 1}, 0},
    };
    Mesh* grid = scene().getMeshByName("grid");
    // The grid is moved by +5 in x so that the frame shows in the result. worldToLocal goes the
    // opposite way, and glm keeps the translation in column 3, hence the -5 checked in the loop.
    grid->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 0.0f, 0.0f)), false);
    for (const Case& c : cases) {
        StockInfo& stock = project().stStockInfo;
        stock.StockShape = c.shape;
        stock.length = c.length;
        stock.width = c.width;
        stock.height = c.height;
        stock.diameter = c.diameter;
        facade().updateStockBoundaryRendering();
        const StockBoundaryRenderState& state = scene().stockBoundary;
        EXPECT_EQ(state.shape, c.wantShape);
        EXPECT_EQ(state.halfSize, c.wantHalf);
        EXPECT_FLOAT_EQ(state.radius, c.wantRadius);
        EXPECT_FLOAT_EQ(state.outsideOpacity, 0.35f);
        EXPECT_FLOAT_EQ(state.worldToLocal[3].x, -5.0f);
    }

    // Without a grid the boundary sits in the world frame.
    scene().remove(grid);
    // The grid is taken out of the scene before it is deleted, so the update that follows can't
    // find a freed mesh by name.
    delete grid;
    facade().updateStockBoundaryRendering();
    EXPECT_EQ(scene().stockBoundary.worldToLocal, glm::mat4(1.0f));
}

TEST_F(WorkLayers, OnlyModelLayersKeepTheStockBoundaryEffect)
{
    Mesh* drawing = layersPlainMesh(MeshType::Vector2D);
    Mesh* model = layersPlainMesh(MeshType::Model);
    // The effect is switched on for the drawing first, so the test sees it being cleared and not
    // merely left off.
    drawing->setStockBoundaryEffect(true);
    scene().add("drawings", drawing);
    scene().add("models", model);
    auto* layer = new Graphics();
    layer->setType(static_cast<GraphicsType>(3));
    // The second id matches no mesh. The sync has to pass over it and still mark the model listed
    // beside it.
    layer->setMeshesUuidList({model->uuid, "gone"});
    project().lst3DModels.append(layer);

    facade().syncStockBoundaryModels();
    EXPECT_FALSE(drawing->stockBoundaryEffect);
    EXPECT_TRUE(model->stockBoundaryEffect);
}

TEST_F(WorkLayers, LayerNodesFollowTheLayerOrderOnlyWhenTheyAreAllTheChildren)
{
    Graphics* a = systemLayer(1, "A");
    Graphics* b = systemLayer(2, "B");
    // Nodes made in the other order.
    ASSERT_TRUE(facade().addNewLayertoCoordinate(b));
    ASSERT_TRUE(facade().addNewLayertoCoordinate(a));
    Mesh* node = coordinateNode();
    ASSERT_EQ(node->children.size(), 2u);
    EXPECT_EQ(node->children[0]->name, "B");
    EXPECT_EQ(node->children[0]->kind, MeshType::ModelLayer);
    // Adding a layer to the system stores the new node's uuid as the sole entry in the layer's
    // mesh list. That is how a layer is tied to its node.
    EXPECT_EQ(b->getMeshesUuidList(), std::vector<std::string>{node->children[0]->uuid});

    facade().updateLayersOrder();
    EXPECT_EQ(node->children[0]->name, "A");
    EXPECT_EQ(node->children[1]->name, "B");

    // A model among the children: the order stays as it is.
    systemLayer(3, "C");
    // Puts the children back to B, A, the reverse of the layer order. A reordering that should not
    // happen would then show up as A in first place.
    std::swap(node->children[0], node->children[1]);
    Mesh* model = layersPlainMesh(MeshType::Model);
    scene().addToCoordinate(model);
    facade().updateLayersOrder();
    EXPECT_EQ(node->children[0]->name, "B");
    EXPECT_EQ(node->children[2], model);
}

TEST_F(WorkLayers, ALayerWithoutAnActiveCoordinateSystemIsLeftAlone)
{
    // The workspace is still bound, but no system is current. The call then reports true and
    // leaves the layer's mesh list as it was, whereas without a workspace it reports false.
    scene().currentCoordinateId.clear();
    Graphics* layer = systemLayer(1, "A");
    layer->setMeshesUuidList({"old"});
    EXPECT_TRUE(facade().addNewLayertoCoordinate(layer));
    EXPECT_EQ(layer->getMeshesUuidList(), std::vector<std::string>{"old"});
}

TEST_F(WorkLayers, ActivatingLayersAndCoordinateSystems)
{
    Graphics* layer = systemLayer(4, "A");
    layer->setMeshesUuidList({"first", "second"});
    systemLayer(5, "empty");

    // No layer has id 9. The active layer id is then empty and the colour is white, not the red
    // that was passed in.
    facade().activateLayer(&system(), 9, QColor(255, 0, 0));
    EXPECT_TRUE(scene().activeLayerId.empty());
    EXPECT_EQ(scene().activeLayerColor, glm::vec3(1.0f));

    // Of the layer's two meshes the first one gives the active id. The colour is scaled from
    // 0..255 to 0..1, so red 255 becomes 1.0.
    facade().activateLayer(&system(), 4, QColor(255, 0, 0));
    EXPECT_EQ(scene().activeLayerId, "first");
    EXPECT_EQ(scene().activeLayerColor, glm::vec3(1.0f, 0.0f, 0.0f));
    // A layer without meshes has to clear the id set by the previous call, or "first" would stay
    // active for the wrong layer.
    facade().activateLayer(&system(), 5, QColor(0, 0, 255));
    EXPECT_EQ(scene().activeLayerId, "");

    const std::string other = facade().addCoordinateSystem(
        glm::vec3(5.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    ASSERT_FALSE(other.empty());
    // The workspace's own system is activated explicitly, so the check does not depend on what
    // adding a system does to the current one. The empty id after it must be ignored and not clear
    // the selection.
    facade().activeCoordinateSystem(workspace.coordinateId);
    facade().activeCoordinateSystem("");
    EXPECT_EQ(scene().currentCoordinateId, workspace.coordinateId);
    facade().activeCoordinateSystem(other);
    EXPECT_EQ(scene().currentCoordinateId, other);
}

TEST_F(WorkLayers, SettingsAndClearingTheScene)
{
    facade().setOpenglWidgetBackgroundColor(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(workspace.background, glm::vec3(0.1f, 0.2f, 0.3f));

    Mesh* model = layersPlainMesh(MeshType::Model);
    scene().addToCoordinate(model);
    // Clearing takes out the meshes below the coordinate system but keeps the grid, which later
    // work such as the stock boundary's frame looks up by name.
    facade().clearScene();
    EXPECT_EQ(scene().getMeshById(model->uuid), nullptr);
    EXPECT_NE(scene().getMeshByName("grid"), nullptr);
}

// This test does not use the fixture, since its facade() would bind a workspace, so it resets the
// state itself. The check of isBound() makes sure that the calls below really meet the unbound
// case.
TEST(WorkLayersUnbound, EveryOperationEndsQuietlyWithoutAWorkspace)
{
    resetFacadeState();
    ASSERT_FALSE(WorkspaceServices::isBound());
    Interaction& facade = *Interaction::getInstance();
    facade.updateStockBoundaryRendering();
    facade.syncStockBoundaryModels();
    facade.updateLayersOrder();
    facade.clearScene();
    facade.changeGrid(100, 100, 10, true, true);
    Graphics layer;
    layer.setMeshesUuidList({"kept"});
    EXPECT_FALSE(facade.addNewLayertoCoordinate(&layer));
    EXPECT_EQ(layer.getMeshesUuidList(), std::vector<std::string>{"kept"});
    // An empty id is how the caller learns that no system was made.
    EXPECT_TRUE(facade.addCoordinateSystem({}, {0, 1, 0}, {0, 0, 1}).empty());
    resetFacadeState();
}
