// The selection, the mouse selection by ray and boxes, and mesh groups.
#include "tests/scene/SceneFixtures.h"

#include "scene/Sigs.h"

#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

using scenetest::box;

namespace {

// Records every sigSelectEndMeshes while alive.
struct SelectEndSpy
{
    // Declared before the connection, so the connection is cut before the list it writes to is
    // destroyed.
    std::vector<std::vector<Mesh*>> lists;
    boost::signals2::scoped_connection link = Sigs::get()->sigSelectEndMeshes.connect(
        [this](std::vector<Mesh*> meshes) { lists.push_back(std::move(meshes)); });
};

} // namespace

TEST(Selection, SelectMeshAddsOnceButTheLayerFormAppendsAgain)
{
    Scene scene;
    Mesh* a = box("a");
    scene.add("models", a);
    scene.selectMesh(a, false);
    scene.selectMesh(a, false);
    EXPECT_EQ(scene.selectedMeshes.size(), 1u);
    // Selecting by layer and index does not look for an existing entry, so the same mesh is now
    // listed twice.
    scene.selectMesh("models", 0, false);
    EXPECT_EQ(scene.selectedMeshes.size(), 2u);
    // Missing layers and indices select nothing.
    scene.selectMesh("models", 1, false);
    scene.selectMesh("none", 0, false);
    scene.selectMesh("models", -1, false);
    EXPECT_EQ(scene.selectedMeshes.size(), 2u);
    // With true the list is emptied first, so both entries make way for a single new one.
    scene.selectMesh("models", 0, true);
    EXPECT_EQ(scene.selectedMeshes.size(), 1u);
}

TEST(Selection, SelectMeshesListsDuplicatesCentresAndReports)
{
    Scene scene;
    scenetest::ViewFixture view(&scene);
    SelectEndSpy spy;
    Mesh* a = box("a", {0, 0, 0}, {2, 2, 2});
    Mesh* b = box("b", {10, 0, 0}, {12, 2, 2});
    scene.add("m", a);
    scene.add("m", b);

    scene.selectMeshes({a}, true);
    // The centre of the box from 0 to 2 on each axis.
    EXPECT_TRUE(scenetest::near(view.camera.rotationCenter, {1, 1, 1}));
    scene.selectMeshes({a, b}, false);
    ASSERT_EQ(scene.selectedMeshes.size(), 3u);
    // The list is now a, a, b. The centre is that of the joint bounds, 0 to 12 in x, which gives
    // 6. A mean over the entries would give (1 + 1 + 11) / 3, about 4.3, so the duplicate must not
    // pull it.
    EXPECT_TRUE(scenetest::near(view.camera.rotationCenter, {6, 1, 1}));
    ASSERT_FALSE(view.gizmoBinds.empty());
    EXPECT_EQ(view.gizmoBinds.back().size(), 3u);

    // An empty list with clearFirst empties, unbinds and still reports.
    scene.selectMeshes({}, true);
    EXPECT_TRUE(scene.selectedMeshes.empty());
    EXPECT_TRUE(view.gizmoBinds.back().empty());
    // One report for each of the three selectMeshes calls, the empty one included.
    ASSERT_EQ(spy.lists.size(), 3u);
    EXPECT_TRUE(spy.lists.back().empty());
}

TEST(Selection, ReselectingAStepModelKeepsItsFaceState)
{
    Scene scene;
    Mesh* step = box("step", {0, 0, 0}, {1, 1, 1}, MeshType::StepModel);
    scene.add("m", step);
    scene.selectMeshes({step}, true);
    // Set by hand after the first selection. The second call clears the list before adding the
    // mesh again, and that must not reset the picked faces.
    step->pickedFace = 4;
    step->selectedFaces = {4, 7};
    scene.selectMeshes({step}, true);
    EXPECT_EQ(step->pickedFace, 4);
    EXPECT_EQ(step->selectedFaces, (std::vector<int32_t>{4, 7}));
}

TEST(Selection, UnselectEmitsNothingAndHidesTheSelectionBox)
{
    Scene scene;
    scenetest::ViewFixture view(&scene);
    SelectEndSpy spy;
    Mesh* a = box("a");
    // The test adds this box itself, so that unselecting has a node to hide.
    Mesh* highlight = box("highlightbox");
    scene.add("m", a);
    scene.addNoSave(highlight);
    scene.selectMesh(a, true);
    scene.unselectMeshes();
    EXPECT_TRUE(scene.selectedMeshes.empty());
    EXPECT_FALSE(highlight->visibility());
    // Covers both calls above: neither selectMesh nor unselectMeshes sends the end-of-selection
    // signal.
    EXPECT_TRUE(spy.lists.empty());
    EXPECT_TRUE(view.gizmoBinds.back().empty());
}

TEST(Selection, Bind2MeshMovesTheFirstSelectedMeshByTheTranslationDifference)
{
    Scene scene;
    Mesh* a = box("a");
    Mesh* b = box("b");
    scene.add("m", a);
    scene.add("m", b);
    scene.selectMeshes({a, b}, true);
    glm::mat4 from = glm::translate(glm::mat4(1.0f), glm::vec3(1, 1, 1));
    glm::mat4 to = glm::translate(glm::mat4(1.0f), glm::vec3(4, 3, 1));
    // The step is (4, 3, 1) minus (1, 1, 1), so a moves from the origin to (3, 2, 0). b is
    // selected as well but comes second and stays where it is.
    scene.bind2Mesh(from, to);
    EXPECT_TRUE(scenetest::near(a->getPosWorld(), {3, 2, 0}));
    EXPECT_TRUE(scenetest::near(b->getPosWorld(), {0, 0, 0}));
}

TEST(Selection, MouseSelectionSkipsUnpickableMeshesAndHitsFromInside)
{
    Scene scene;
    // Orthographic view looking down -Y: the cursor ray goes straight down.
    Camera camera(800.0f, 600.0f);
    camera.eye = {0, 1000, 0};
    camera.target = {0, 0, 0};
    // The view runs along Y, so the up vector must lie on another axis; one parallel to the view
    // would leave the camera without a defined orientation.
    camera.up = {0, 0, -1};
    camera.curX = 400;
    camera.curY = 299;
    Mesh* hidden = box("hidden", {-5, -5, -5}, {5, 5, 5});
    // It comes first in the layer and fills the same space as the other box, so without the flag
    // it would be hit at index 0.
    hidden->pickable = false;
    Mesh* hit = box("hit", {-5, -5, -5}, {5, 5, 5});
    scene.add("layer", hidden);
    scene.add("layer", hit);

    std::string layer;
    int index = -1;
    EXPECT_TRUE(scene.checkMouseSelectMesh(&camera, 0, 0, "layer", layer, index));
    EXPECT_EQ(layer, "layer");
    // The index counts positions in the layer, skipped meshes included.
    EXPECT_EQ(index, 1);
    // The form without a layer name returns the mesh and also selects it.
    EXPECT_EQ(scene.checkMouseSelectMesh(&camera, 0, 0), hit);
    ASSERT_EQ(scene.selectedMeshes.size(), 1u);

    // A ray starting inside the box hits it.
    camera.eye = {0, 1, 0};
    camera.target = {0, -1, 0};
    // The eye at y = 1 lies within the box, which reaches from -5 to 5.
    EXPECT_EQ(scene.checkMouseSelectMesh(&camera, 0, 0), hit);

    // Nothing under the cursor unselects everything.
    camera.curX = 0;
    EXPECT_EQ(scene.checkMouseSelectMesh(&camera, 0, 0), nullptr);
    EXPECT_TRUE(scene.selectedMeshes.empty());
    EXPECT_FALSE(scene.checkMouseSelectMesh(&camera, 0, 0, "missing", layer, index));
}

TEST(Selection, ChildPickReportsTheChildThroughTheSelectSignal)
{
    Scene scene;
    Camera camera(800.0f, 600.0f);
    camera.eye = {0, 1000, 0};
    camera.up = {0, 0, -1};
    camera.curX = 400;
    camera.curY = 299;
    Mesh* group = new Mesh("group", nullptr, MeshType::Model);
    group->childPick = true;
    // Added first but well off the ray, so simply taking the first child would report the wrong
    // mesh.
    Mesh* far = box("far", {50, -1, 50}, {51, 1, 51});
    Mesh* near = box("near", {-1, -1, -1}, {1, 1, 1});
    group->add(far);
    group->add(near);
    scene.add("layer", group);
    std::vector<Mesh*> reported;
    boost::signals2::scoped_connection link =
        Sigs::get()->sigSelectMeshes.connect([&](std::vector<Mesh*> meshes) { reported = meshes; });
    // The call returns the top mesh, while the signal carries the child that was hit.
    EXPECT_EQ(scene.checkMouseSelectMesh(&camera, 0, 0), group);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.front(), near);
}

TEST(SelectionGroups, SlotsAreReusedAndDeletionCanBeUndone)
{
    Scene scene;
    Mesh* a = box("a");
    Mesh* b = box("b");
    Mesh* c = box("c");
    scene.add("m", std::vector<Mesh*>{a, b, c});
    EXPECT_EQ(scene.makeGroup({a, b}, -1), 0);
    EXPECT_EQ(scene.makeGroup({c}, -1), 1);
    scene.deleteGroup(0);
    EXPECT_EQ(a->groupId, -1);
    // The emptied slot stays in place, so c keeps its id of 1 and that id still matches its index.
    EXPECT_EQ(scene.meshGroups.size(), 2u);
    EXPECT_TRUE(scene.meshGroups[0].empty());
    // The lowest free slot comes back.
    EXPECT_EQ(scene.makeGroup({b}, -1), 0);
    EXPECT_EQ(b->groupId, 0);

    // Undoing a deletion refills the old slot.
    scene.deleteGroup(1);
    // Passing the old id instead of -1 asks for that very slot, so the mesh gets back the id it
    // had.
    EXPECT_EQ(scene.makeGroup({c}, 1), 1);
    EXPECT_EQ(c->groupId, 1);
    ASSERT_EQ(scene.meshGroups[1].size(), 1u);

    // With two slots the valid ids are 0 and 1. One below, one just past the end and one far past
    // it must change nothing.
    for (int bad : {-1, 2, 100})
        scene.deleteGroup(bad);
    EXPECT_EQ(scene.meshGroups.size(), 2u);
    // An id past the slots makes that slot (no caller passes one).
    EXPECT_EQ(scene.makeGroup({a}, 3), 3);
    // The list grows from 2 slots to 4: slot 3 for the group and slot 2 to fill the gap before it.
    EXPECT_EQ(scene.meshGroups.size(), 4u);
}
