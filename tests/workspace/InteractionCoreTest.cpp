// The facade itself: one instance bound once to a view, the painting of
// mesh trees, and the model layers it keeps for the undo commands through
// the hub's four signals.
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Sigs.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Builds a mesh of a single triangle, which is enough for layers and colours. Its typeText is the
// stem of the layer names expected below, as in cubeMesh1. The caller owns the mesh until it is
// added to a scene or to another mesh.
Mesh* coreCube(const std::string& name)
{
    auto* geometry = new Geometry();
    geometry->position.data = {glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f),
                               glm::vec3(0.0f, 1.0f, 0.0f)};
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(0.2f), ""), MeshType::Model);
    mesh->name = name;
    mesh->typeText = "cubeMesh";
    return mesh;
}

// Whether the mesh's base colour is `rgb`.
bool coloured(Mesh* mesh, const glm::vec3& rgb)
{
    // Compared with a tolerance, since components such as 51/255 have no exact float value.
    const glm::vec3 c = mesh->material->color;
    return std::abs(c.r - rgb.r) < 1e-6f && std::abs(c.g - rgb.g) < 1e-6f &&
           std::abs(c.b - rgb.b) < 1e-6f;
}

// Gives each test a fresh facade and a headless workspace. The facade is a process-wide instance,
// so it is reset before and after. It is created on the first facade() call and hears the hub only
// from then on, so tests that raise signals call facade() first.
class InteractionCore : public ::testing::Test
{
protected:
    void SetUp() override { resetFacadeState(); }
    void TearDown() override { resetFacadeState(); }

    ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    Interaction& facade() { return *Interaction::getInstance(); }

    // A layer in the project's model list with these uuids.
    Graphics* addLayer(int id, std::vector<std::string> uuids)
    {
        auto* layer = new Graphics();
        layer->setId(id);
        layer->setName(QString("L%1").arg(id));
        layer->setMeshesUuidList(std::move(uuids));
        // Only the list grows; nGraphihcessMaxNum, from which new ids are taken, stays as it was.
        project().lst3DModels.append(layer);
        return layer;
    }

    // Ids come in list order, so comparing the result checks the order of the layers as well as
    // which ones remain.
    std::vector<int> layerIds()
    {
        std::vector<int> ids;
        for (const Graphics* layer : project().lst3DModels)
            ids.push_back(layer->getId());
        return ids;
    }

    HeadlessWorkspace workspace;
};

} // namespace

TEST_F(InteractionCore, TheFirstViewIsBoundOnceAndKept)
{
    // The addresses of two ints serve as distinct view pointers. They may be compared but never
    // dereferenced, as no widget lies behind them.
    int first = 0, second = 0;
    auto* view = reinterpret_cast<MainWidget*>(&first);
    auto* other = reinterpret_cast<MainWidget*>(&second);
    // Asking with null creates the instance but leaves the view open, so the next call with a real
    // pointer can still bind it.
    Interaction* unbound = Interaction::getInstance(nullptr);
    EXPECT_EQ(unbound->getParentWidget(), nullptr);
    EXPECT_EQ(Interaction::getInstance(view), unbound);
    EXPECT_EQ(unbound->getParentWidget(), view);
    EXPECT_EQ(Interaction::getInstance(other), unbound);
    EXPECT_EQ(unbound->getParentWidget(), view);
    // A null argument does not clear a view that is already bound.
    EXPECT_EQ(Interaction::getInstance(nullptr)->getParentWidget(), view);
}

TEST_F(InteractionCore, CreatedCubesGetNumberedLayersWithAGroupNodeUnderTheCoordinateSystem)
{
    facade();
    // The counter holds the next free id: the two layers take 4 and 5 and leave it at 6.
    project().nGraphihcessMaxNum = 4;
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system) {
        system = new Coordinates();
        // The current system is looked up by the machining angle, so a new one has to be filed
        // under that key to count as current.
        project().lstCoordinate.insert(project().emCurMachiningAngle, system);
    }
    system->setOriginPoint(static_cast<OriginPoint>(12));

    Scene* scene = workspace.scene();
    Mesh* first = coreCube("a");
    Mesh* second = coreCube("b");
    Sigs::get()->sigModelCreated(first);
    Sigs::get()->sigModelCreated(second);

    ASSERT_EQ(project().lst3DModels.size(), 2);
    const Graphics* one = project().lst3DModels[0];
    const Graphics* two = project().lst3DModels[1];
    EXPECT_EQ(one->getName(), "cubeMesh1");
    EXPECT_EQ(two->getName(), "cubeMesh2");
    EXPECT_EQ(one->getId(), 4);
    EXPECT_EQ(two->getId(), 5);
    EXPECT_EQ(project().nGraphihcessMaxNum, 6);
    EXPECT_EQ(one->getColor(), QColor("#FBFDFD"));
    EXPECT_TRUE(one->getShowState());
    EXPECT_FALSE(one->getActiveState());
    EXPECT_TRUE(first->stockBoundaryEffect);
    // The cube takes over the origin point of the current coordinate system, set to 12 above.
    EXPECT_EQ(first->originPoint, 12);

    // Each layer holds its group node alone, under the active system; the
    // newest is the scene's current model layer.
    ASSERT_EQ(two->getMeshesUuidList().size(), 1u);
    // The layer lists the uuid of a new group node, not that of the cube, so the node has to be
    // fetched from the scene.
    Mesh* node = scene->getMeshById(two->getMeshesUuidList().front());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, MeshType::ModelLayer);
    EXPECT_EQ(node->name, "cubeMesh2");
    EXPECT_EQ(node->parent, static_cast<Mesh*>(scene->getCoordinateById(workspace.coordinateId)));
    EXPECT_EQ(scene->modelLayerId, node->uuid);
    // The red part of the default colour #FBFDFD is hex FB, which is 251 of 255.
    EXPECT_NEAR(scene->modelLayerColor.r, 251.0f / 255.0f, 1e-6);
    // The scene holds the group nodes, not these cubes, so the test frees them itself.
    delete first;
    delete second;
}

TEST_F(InteractionCore, ACreatedCubeSkipsNamesAlreadyTaken)
{
    facade();
    // Only the name matters here: the layer is renamed from L1 so that the first candidate,
    // cubeMesh1, is taken and the number moves on to 2.
    addLayer(1, {})->setName("cubeMesh1");
    Mesh* cube = coreCube("a");
    Sigs::get()->sigModelCreated(cube);
    ASSERT_EQ(project().lst3DModels.size(), 2);
    EXPECT_EQ(project().lst3DModels[1]->getName(), "cubeMesh2");
    delete cube;
}

TEST_F(InteractionCore, SetMeshColorPaintsTheTreeButNotSupportTriangles)
{
    Scene* scene = workspace.scene();
    Mesh* root = coreCube("root");
    Mesh* child = coreCube("child");
    Mesh* tab = coreCube("tab");
    tab->kind = MeshType::TabMarker;
    root->add(child);
    child->add(tab);
    ASSERT_NE(scene->addToCoordinate(root), nullptr);

    // The unknown uuid comes first to show that it is skipped and does not end the painting. The
    // child is not listed; it is reached through the root.
    facade().setMeshColor({"unknown", root->uuid}, QColor(255, 0, 51));
    const glm::vec3 red(1.0f, 0.0f, 51.0f / 255.0f);
    EXPECT_TRUE(coloured(root, red));
    EXPECT_TRUE(coloured(child, red));
    // The tab keeps its first grey although its parent was painted.
    EXPECT_TRUE(coloured(tab, glm::vec3(0.2f)));
}

TEST_F(InteractionCore, PastedAndMirroredCopiesGetALayerEach)
{
    facade();
    project().nGraphihcessMaxNum = 9;
    int changes = 0;
    // Declared after the counter, so the slot is disconnected before the int it refers to goes out
    // of scope.
    boost::signals2::scoped_connection counted =
        Sigs::get()->sigProjectObjectsChanged.connect([&] { ++changes; });
    Scene* scene = workspace.scene();

    struct Case
    {
        bool step;
        bool mirrored;
        // Whether the layer lists the copy itself, as for step models, or a new group node, as for
        // plain meshes.
        bool copyIsNode;
    };
    const Case cases[] = {
        {false, false, false},
        {false, true, false},
        {true, false, true},
        {true, true, true},
    };
    const std::string mirrorName = MeshHelper::makeMirrorCloneName("part");
    // Four cases starting at 9 use the ids 9 to 12, so the counter ends at 13.
    int expectedId = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " mirrored " << c.mirrored);
        Mesh* copy = coreCube("part");
        if (c.step) {
            copy->kind = MeshType::StepModel;
            copy->stepFaceCount = 3;
        }
        // The slot writes the new layer's id through this argument; -1 would show that nothing
        // answered.
        int layerId = -1;
        if (c.mirrored)
            Sigs::get()->sigModelMirrored(copy, layerId);
        else
            Sigs::get()->sigModelPasted(copy, layerId);
        EXPECT_EQ(layerId, expectedId++);
        const Graphics* layer = project().lst3DModels.back();
        // Only a mirrored step model gets the mirror name; a mirrored plain mesh keeps "part".
        EXPECT_EQ(layer->getName().toStdString(), c.step && c.mirrored ? mirrorName : "part");
        ASSERT_EQ(layer->getMeshesUuidList().size(), 1u);
        Mesh* node = scene->getMeshById(layer->getMeshesUuidList().front());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node == copy, c.copyIsNode);
        EXPECT_EQ(scene->modelLayerId, node->uuid);
        // A copy that is its own node now belongs to the scene and must not be deleted here.
        if (!c.copyIsNode)
            delete copy;
    }
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(project().nGraphihcessMaxNum, 13);
}

TEST_F(InteractionCore, RestoreFalseTakesTheMeshesOutAndDropsOnlyEmptiedLayers)
{
    facade();
    // Ids 0 to 6 equal the list positions. Layers 2 and 5 hold nothing but "m", so taking it out
    // empties them; the others also hold "keep".
    for (int id = 0; id < 7; ++id)
        addLayer(id, id == 2 || id == 5 ? std::vector<std::string>{"m"}
                                        : std::vector<std::string>{"m", "keep"});
    addLayer(20, {});
    int changes = 0;
    boost::signals2::scoped_connection counted =
        Sigs::get()->sigProjectObjectsChanged.connect([&] { ++changes; });

    // Positions 2 and 5 empty: both go, and nothing else.
    Sigs::get()->sigModelLayersChanged({{2, "L2"}, {5, "L5"}, {1, "L1"}}, {}, false, {"m"});
    // Once position 2 is gone, layer 5 sits at position 4, so removal by the old positions would
    // take layer 6 instead. Layer 20 is empty but not named in the call, so it stays.
    EXPECT_EQ(layerIds(), (std::vector<int>{0, 1, 3, 4, 6, 20}));
    EXPECT_EQ(project().lst3DModels[1]->getMeshesUuidList(), std::vector<std::string>{"keep"});
    // Layer 0 was not named either and keeps its "m".
    EXPECT_EQ(project().lst3DModels[0]->getMeshesUuidList(),
              (std::vector<std::string>{"m", "keep"}));

    // No uuids: only a named layer that is empty already goes.
    Sigs::get()->sigModelLayersChanged({{20, "L20"}, {0, "L0"}}, {}, false, {});
    // Layer 0 is named this time but still holds meshes, so only layer 20 goes.
    EXPECT_EQ(layerIds(), (std::vector<int>{0, 1, 3, 4, 6}));
    // One notice per call, however many layers it removed.
    EXPECT_EQ(changes, 2);

    // An empty map does nothing at all.
    Sigs::get()->sigModelLayersChanged({}, {}, false, {"m"});
    EXPECT_EQ(changes, 2);
}

TEST_F(InteractionCore, RestoreTrueAppendsLayersInIdOrderWithTheirColours)
{
    facade();
    project().nGraphihcessMaxNum = 30;
    Sigs::get()->sigModelLayersChanged({{12, "second"}, {3, "first"}, {20, "third"}},
                                       {glm::vec3(1.0f, 0.5f, 0.0f), glm::vec3(0.2f, 0.4f, 0.6f)},
                                       true, {"a", "b"});
    // The layers are given as 12, 3, 20 but appended by rising id, and the colours follow that
    // order: the first colour goes to layer 3, the second to layer 12.
    ASSERT_EQ(layerIds(), (std::vector<int>{3, 12, 20}));
    const QList<Graphics*>& layers = project().lst3DModels;
    EXPECT_EQ(layers[0]->getName(), "first");
    // The green part is 0.5 * 255 = 127.5, cut down to 127 and not rounded up.
    EXPECT_EQ(layers[0]->getColor(), QColor(255, 127, 0));
    EXPECT_EQ(layers[1]->getColor(), QColor(51, 102, 153));
    // A colour list shorter than the layers: the default colour.
    EXPECT_EQ(layers[2]->getColor(), QColor("#FBFDFD"));
    // The uuid list is not shared out among the layers: the last one still holds both.
    EXPECT_EQ(layers[2]->getMeshesUuidList(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(layers[2]->getShowState());
    // Restored layers bring their own ids, so the counter does not move from 30.
    EXPECT_EQ(project().nGraphihcessMaxNum, 30);
}

TEST_F(InteractionCore, AResetFacadeNoLongerAnswersTheHub)
{
    facade();
    Interaction::resetInstance();
    Mesh* cube = coreCube("a");
    Sigs::get()->sigModelCreated(cube);
    EXPECT_TRUE(project().lst3DModels.isEmpty());
    // A new facade answers again, once.
    facade();
    // The same cube can be sent again because nothing took it the first time. If the old facade
    // were still connected, two layers would appear instead of one.
    Sigs::get()->sigModelCreated(cube);
    EXPECT_EQ(project().lst3DModels.size(), 1);
    delete cube;
}
