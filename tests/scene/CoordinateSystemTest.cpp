// User coordinate systems: adding, naming, axes and their read-back,
// activation, refusals, and the clean-up and model queries over them.
#include "tests/scene/SceneFixtures.h"

#include "scene/AxisHelper.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using scenetest::box;
using scenetest::near;

namespace {

const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// A node that records its own destruction by name.
struct EndRecorder : Mesh
{
    // The parameter hides the member of the same name, so the initializer binds the reference
    // member to the caller's map.
    EndRecorder(const std::string& name, std::map<std::string, int>& ends)
        : Mesh(name, nullptr, MeshType::Model), ends(ends)
    {
    }
    // This body runs before the Mesh base is destroyed, so the name can still be read. Counting,
    // rather than setting a flag, lets a test notice a second destruction.
    ~EndRecorder() override { ++ends[name]; }
    // Held by reference, so the map must outlive every recorder. Tests declare it before the scene
    // that owns the nodes.
    std::map<std::string, int>& ends;
};

// Removed nodes belong to the caller.
void dropRemoved(std::vector<Mesh*>& removed)
{
    for (Mesh* mesh : removed)
        delete mesh;
    // Clearing drops the dangling pointers, so a second call would delete nothing.
    removed.clear();
}

} // namespace

// An unnamed system is numbered by how many systems exist when it is added, so names can repeat
// after a removal and only the id identifies a system. With two systems and one removed, the next
// is "Coordinate1", the number the second one was given.
TEST(CoordinateSystem, NamesCountEntriesAndANamedAdditionEmptiesTheLayer)
{
    Scene scene;
    const std::string first = scene.addCoordinate({0, 0, 0}, kY, kZ, "");
    scene.addCoordinate({1, 0, 0}, kY, kZ, "");
    EXPECT_EQ(scene.getCoordinateById(first)->name, "Coordinate0");
    // The pointer is fetched before the removal because removeCoordinate detaches the node without
    // deleting it. Without this copy the test could not free it.
    std::vector<Mesh*> removed{scene.getCoordinateById(first)};
    scene.removeCoordinate(first);
    // After a removal, the current id is that of the last system left in the list.
    EXPECT_EQ(scene.currentCoordinateId, scene.getCoordinates().back()->uuid);
    const std::string third = scene.addCoordinate({2, 0, 0}, kY, kZ, "");
    EXPECT_EQ(scene.getCoordinateById(third)->name, "Coordinate1");
    EXPECT_EQ(scene.getCoordinateCount(), 2);

    // A non-empty name clears the layer before adding, so the count goes from 2 to 1 rather than
    // to 3.
    const std::string named = scene.addCoordinate({0, 0, 0}, kY, kZ, "Work");
    EXPECT_EQ(scene.getCoordinateCount(), 1);
    EXPECT_EQ(scene.getCoordinateById(named)->name, "Work");
    EXPECT_EQ(scene.currentCoordinateId, named);
    dropRemoved(removed);
}

TEST(CoordinateSystem, ANamedAdditionRetiresTheSystemsItDrops)
{
    // Declared outside the inner block so that it outlives the scene and can still be read after
    // the scene's destructor has run.
    std::map<std::string, int> ends;
    {
        Scene scene;
        AxisNodeMesh* first = scene.getCoordinateById(scene.addCoordinate({0, 0, 0}, kY, kZ, ""));
        AxisNodeMesh* second = scene.getCoordinateById(scene.addCoordinate({1, 0, 0}, kY, kZ, ""));
        first->add(new EndRecorder("free", ends));
        auto* selected = new EndRecorder("selected", ends);
        second->add(selected);
        // Selecting a child, not the system itself, shows that the release looks through the whole
        // subtree for selected nodes.
        scene.selectedMeshes.push_back(selected);

        scene.addCoordinate({0, 0, 0}, kY, kZ, "Work");
        // Dropped systems are queued in layer order and stay alive, so the raw pointers first and
        // second are still valid here.
        EXPECT_EQ(scene.retiredMeshes, (std::vector<Mesh*>{first, second}));
        EXPECT_TRUE(ends.empty()) << "the dropped systems may still be pointed at";

        // A system stays while something in it is still selected.
        scene.releaseRetiredMeshes();
        // The first system holds nothing selected, so it is destroyed and takes its child with it.
        // The second is kept whole for a later call.
        EXPECT_EQ(ends, (std::map<std::string, int>{{"free", 1}}));
        scene.selectedMeshes.clear();
        scene.releaseRetiredMeshes();
        EXPECT_EQ(ends, (std::map<std::string, int>{{"free", 1}, {"selected", 1}}));
        EXPECT_TRUE(scene.retiredMeshes.empty());
        EXPECT_EQ(scene.getCoordinateCount(), 1);
    }
    // The counts are unchanged after the scene's own destruction, so no released node is deleted
    // twice.
    EXPECT_EQ(ends, (std::map<std::string, int>{{"free", 1}, {"selected", 1}}));
}

// The expected x axis is y cross z: y x z = x, y x -z = -x, and z x x = y. Only the case whose z
// axis points down is on the back side. The third case has a z axis lying flat, which counts as
// front.
TEST(CoordinateSystem, AxesReadBackAsWrittenOnActivation)
{
    struct Case
    {
        glm::vec3 y, z;
        glm::vec3 x;
        bool backSide;
    };
    const Case cases[] = {
        {kY, kZ, kX, false},
        {kY, -kZ, -kX, true},
        // Rotated: the axes live in the matrix's rows and come back so.
        {kZ, kX, kY, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the current system and the camera state of one case from
        // leaking into the next.
        Scene scene;
        scenetest::ViewFixture view(&scene);
        const std::string id = scene.addCoordinate({0, 0, 5}, c.y, c.z, "");
        AxisNodeMesh* node = scene.getCoordinateById(id);
        // The x axis is checked before and after activation, because activation reads the axes
        // back from the matrix and a row and column mix-up would show up only then.
        EXPECT_TRUE(near(node->xAxis, c.x));
        EXPECT_EQ(node->isOnBackSide(), c.backSide);
        ASSERT_TRUE(scene.activateCoordinate(id));
        EXPECT_TRUE(near(node->xAxis, c.x));
        EXPECT_TRUE(near(node->yAxis, c.y));
        EXPECT_TRUE(near(node->zAxis, c.z));
        EXPECT_EQ(node->active, 1);
        // Straight above its own target, looking down from above.
        EXPECT_TRUE(near(view.camera.eye - view.camera.target, {0, 0, 500}));
        EXPECT_TRUE(view.camera.viewFromAbove);
        // The view is also told the system's origin. Only the latest entry matters, since earlier
        // ones may have been recorded on the way.
        EXPECT_TRUE(near(view.axisOrigins.back(), {0, 0, 5}));
    }
}

// The normal becomes the y axis. For a normal along z the z axis is z x x = y, and the x axis
// follows as y axis cross z axis: z x y = -x.
TEST(CoordinateSystem, UserDefinedFromANormal)
{
    Scene scene;
    scenetest::ViewFixture view(&scene);
    const std::string id = scene.addUserDefinedCoordinate({0, 0, 0}, kZ, 0.0f, false);
    AxisNodeMesh* node = scene.getCoordinateById(id);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the number after it open.
    EXPECT_EQ(node->name.rfind("userdefined_coordinate", 0), 0u);
    EXPECT_TRUE(near(node->yAxis, kZ));
    EXPECT_TRUE(near(node->zAxis, kY));
    EXPECT_TRUE(near(node->xAxis, -kX));
    ASSERT_TRUE(scene.activateCoordinate(id));
    EXPECT_TRUE(near(node->xAxis, -kX));
    EXPECT_TRUE(near(node->yAxis, kZ));

    // Flipping reverses the normal first: -z x x = -y gives the z axis, and -z x -y = -x leaves
    // the x axis as it was.
    const std::string flipped = scene.addUserDefinedCoordinate({0, 0, 0}, kZ, 0.0f, true);
    EXPECT_TRUE(near(scene.getCoordinateById(flipped)->zAxis, -kY));
    EXPECT_TRUE(near(scene.getCoordinateById(flipped)->xAxis, -kX));
    // A normal near x takes y as the reference: u = n x y points along z.
    const std::string alongX = scene.addUserDefinedCoordinate({0, 0, 0}, kX, 0.0f, false);
    EXPECT_TRUE(near(scene.getCoordinateById(alongX)->zAxis, kZ));
    // Each user-defined system gets the next number.
    EXPECT_NE(scene.getCoordinateById(alongX)->name, node->name);
}

// A refusal returns an empty id and leaves the scene untouched: no system is added and the current
// id stays empty. Parallel, zero, NaN and repeated axes all count as degenerate.
TEST(CoordinateSystem, DegenerateAxesAreRefused)
{
    Scene scene;
    const float nan = std::nanf("");
    EXPECT_EQ(scene.addCoordinate({0, 0, 0}, kY, kY, ""), "");
    EXPECT_EQ(scene.addCoordinate({0, 0, 0}, glm::vec3(0), kZ, ""), "");
    EXPECT_EQ(scene.addCoordinate({0, 0, 0}, kY, {nan, 0, 1}, ""), "");
    EXPECT_EQ(scene.addUserDefinedCoordinate({0, 0, 0}, glm::vec3(0), 0.0f, false), "");
    // The third axis repeats the first, so the three span only a plane even though each has unit
    // length.
    EXPECT_EQ(scene.addUserDefinedCoordinate({0, 0, 0}, kX, kY, kX), "");
    EXPECT_EQ(scene.getCoordinateCount(), 0);
    EXPECT_EQ(scene.currentCoordinateId, "");

    const std::string id = scene.addUserDefinedCoordinate({0, 0, 0}, kX, kY, kZ);
    const glm::mat4 before = scene.getCoordinateById(id)->localMatrix;
    // The refused edits also carry a new origin. Comparing the whole matrix shows that an edit
    // applies completely or not at all.
    scene.editUserDefinedCoordinate(id, {5, 5, 5}, kX, kX, kZ);
    scene.editUserDefinedCoordinate(id, {5, 5, 5}, glm::vec3(0), 10.0f, false);
    EXPECT_TRUE(near(scene.getCoordinateById(id)->localMatrix, before));
    // Swapping two axes gives the opposite handedness to the set used above, yet the edit is
    // accepted, so handedness is no ground for refusal.
    scene.editUserDefinedCoordinate(id, {5, 5, 5}, kX, kZ, kY);
    EXPECT_TRUE(near(scene.getCoordinateById(id)->getPosWorld(), {5, 5, 5}));
}

TEST(CoordinateSystem, ActivationByIndexAndRecordedOrigin)
{
    Scene scene;
    const std::string a = scene.addCoordinate({0, 0, 0}, kY, kZ, "");
    const std::string b = scene.addCoordinate({0, 0, -3}, kY, -kZ, "");
    // With two systems the valid indexes are 0 and 1, so both calls fall just outside the range
    // and are ignored.
    scene.activateCoordinate(-1);
    scene.activateCoordinate(2);
    EXPECT_EQ(scene.getCoordinateById(a)->active, 0);
    scene.activateCoordinate(0);
    EXPECT_EQ(scene.getCoordinateById(a)->active, 1);
    EXPECT_EQ(scene.currentCoordinateId, a);
    EXPECT_FALSE(scene.activateCoordinate(std::string("missing")));

    // Nothing has been recorded yet, so there is no origin to build a system from.
    EXPECT_FALSE(scene.addSelectedCircleCoordinate());
    // A system already sits at this origin, so it is activated and nothing is recorded. Activating
    // it also clears the active flag of the previous system.
    EXPECT_TRUE(scene.activateCoordinateOrRecord({0, 0, -3}));
    EXPECT_EQ(scene.currentCoordinateId, b);
    EXPECT_EQ(scene.getCoordinateById(a)->active, 0);
    // No system is at this origin, so it is only remembered. The next call turns it into a system
    // that is both current and active.
    scene.activateCoordinateOrRecord({7, 7, 7});
    EXPECT_TRUE(scene.addSelectedCircleCoordinate());
    EXPECT_EQ(scene.getCoordinateCount(), 3);
    EXPECT_TRUE(near(scene.getCoordibatePosition(scene.currentCoordinateId), {7, 7, 7}));
    EXPECT_EQ(scene.getCoordinateById(scene.currentCoordinateId)->active, 1);
    // The recorded origin is used up by the first success, so a repeated call cannot add a
    // duplicate.
    EXPECT_FALSE(scene.addSelectedCircleCoordinate());

    // activateCoordinateOrAdd finds the system at the origin or makes one.
    EXPECT_TRUE(scene.activateCoordinateOrAdd({0, 0, 0}));
    EXPECT_EQ(scene.currentCoordinateId, a);
    EXPECT_TRUE(scene.activateCoordinateOrAdd({1, 2, 3}));
    EXPECT_EQ(scene.getCoordinateCount(), 4);

    // This is not a plain equality test: a, whose z axis points up, gives false even against
    // itself, while b, whose z axis points down, gives true. Null gives false.
    EXPECT_FALSE(
        scene.isTwoCoordInSameSide(scene.getCoordinateById(a), scene.getCoordinateById(a)));
    EXPECT_FALSE(scene.isTwoCoordInSameSide(scene.getCoordinateById(b), nullptr));
    EXPECT_TRUE(scene.isTwoCoordInSameSide(scene.getCoordinateById(b), scene.getCoordinateById(b)));
    // An unknown id returns an empty string, while a successful move returns the id it was given.
    EXPECT_EQ(scene.changeCoordinateCenter("missing", {1, 1, 1}), "");
    EXPECT_EQ(scene.changeCoordinateCenter(a, {1, 1, 1}), a);
    EXPECT_TRUE(near(scene.getCoordibatePosition(a), {1, 1, 1}));
}

TEST(CoordinateSystem, AxisHelperFrameAndBackSideQuery)
{
    Scene scene;
    // This overload takes its frame from the axis helper in the scene, so without a helper it has
    // nothing to build from.
    EXPECT_EQ(scene.addCoordinate(std::string()), "");
    auto* helper = new AxisHelper();
    // The helper's axes and position must be set before addCoordinate reads them. They form a
    // right-handed frame facing down: -x cross y = -z.
    helper->firstAxis = -kX;
    helper->secondAxis = kY;
    helper->thirdAxis = -kZ;
    helper->setPosWorld({3, 0, -2});
    scene.addNoSave(helper);
    const std::string id = scene.addCoordinate(std::string());
    ASSERT_NE(id, "");
    EXPECT_TRUE(near(scene.getCoordibatePosition(id), {3, 0, -2}));
    EXPECT_TRUE(scene.isCurrentCoordinateOnBackSide());
    // The helper's third axis decides while its z is clear.
    helper->thirdAxis = kZ;
    // The current system still faces down, but the helper's third axis has z = 1 and overrides it.
    EXPECT_FALSE(scene.isCurrentCoordinateOnBackSide());
    // Now the helper's z is 0 and decides nothing, so the answer falls back to the current system,
    // whose z axis points down.
    helper->thirdAxis = kX;
    EXPECT_TRUE(scene.isCurrentCoordinateOnBackSide());
}

TEST(SceneQueries, ModelUuidsAndStepSiblings)
{
    Scene scene;
    const std::string id = scene.addCoordinate({0, 0, 0}, kY, kZ, "");
    AxisNodeMesh* node = scene.getCoordinateById(id);
    Mesh* hiddenGroup = new Mesh("group", nullptr, MeshType::ModelLayer);
    // Hiding the group does not hide its child from the query: each node is judged by its own
    // visible flag, so the visible box is still listed.
    hiddenGroup->show(false);
    Mesh* visible = box("visible");
    Mesh* hidden = box("hidden");
    hidden->show(false);
    hiddenGroup->add(visible);
    hiddenGroup->add(hidden);
    node->add(hiddenGroup);
    Mesh* stepRoot = new Mesh("step", nullptr, MeshType::ModelLayer);
    Mesh* faces = box("faces", {0, 0, 0}, {1, 1, 1}, MeshType::StepModel);
    Mesh* edges = box("edges", {0, 0, 0}, {1, 1, 1}, MeshType::StepEdges);
    stepRoot->add(faces);
    stepRoot->add(edges);
    node->add(stepRoot);
    // A system's add sends toolpath kinds to its attached list rather than to its children, which
    // is what the clean-up at the end relies on.
    Mesh* path = box("path", {0, 0, 0}, {1, 1, 1}, MeshType::Toolpath);
    node->add(path);

    std::vector<std::string> expected{visible->uuid, faces->uuid};
    // Uuids have no predictable order and the query returns them sorted, so the expected list is
    // sorted too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(scene.getAllModelUUIDs(), expected);

    std::vector<std::string> related{faces->uuid, edges->uuid, visible->uuid};
    std::sort(related.begin(), related.end());
    // Asking for both halves of the step model yields each once. The plain box brings back only
    // itself, not its hidden sibling, and the unknown id is dropped.
    EXPECT_EQ(scene.getRelatedStepMeshesUuid({faces->uuid, edges->uuid, visible->uuid, "none"}),
              related);
    EXPECT_TRUE(scene.getRelatedStepMeshesUuid({}).empty());

    // A uuid twice removes the node once; the attached list can be emptied.
    scene.clearSupportFromMeshes({visible->uuid, visible->uuid});
    EXPECT_EQ(hiddenGroup->children.size(), 1u);
    // The support clean-up only detaches the mesh, so the test must free it. The toolpath below
    // differs: it goes to the scene's retired list and must not be deleted here.
    delete visible;
    scene.clearGcodeMeshes();
    EXPECT_TRUE(node->attached.empty());
    EXPECT_EQ(std::count(scene.retiredMeshes.begin(), scene.retiredMeshes.end(), path), 1)
        << "the scene destroys the preview it let go";
}

// The two systems differ in origin and rotation, so keeping the world placement forces a new local
// matrix. The parent starts at world (10 + 1, 2, 3) = (11, 2, 3) and must stay there.
TEST(SceneMoveMeshes, MoveKeepsWorldPlacementAndRefusesCycles)
{
    Scene scene;
    const std::string a = scene.addCoordinate({10, 0, 0}, kY, kZ, "");
    const std::string b = scene.addUserDefinedCoordinate({0, 5, 0}, kZ, kX, kY);
    Mesh* parent = box("parent");
    Mesh* child = box("child");
    parent->add(child);
    parent->setPosLocal({1, 2, 3});
    scene.getCoordinateById(a)->add(parent);
    // Taken by value, since the move rewrites the node's own matrices.
    const glm::mat4 world = parent->worldMatrix;

    ASSERT_TRUE(scene.moveMeshToCoordinate(parent->uuid, b, true));
    EXPECT_TRUE(scene.getCoordinateById(a)->children.empty());
    EXPECT_EQ(parent->parent, scene.getCoordinateById(b));
    EXPECT_TRUE(near(parent->worldMatrix, world));
    EXPECT_EQ(scene.getCoordinateBelongTo(child), scene.getCoordinateById(b));
    // A system belongs to no other system, so the lookup does not return the node itself.
    EXPECT_EQ(scene.getCoordinateBelongTo(scene.getCoordinateById(b)), nullptr);
    // The parent hangs directly under b, so its transform relative to b is simply its local
    // matrix.
    EXPECT_TRUE(near(scene.getTransformRelativeToCoord(parent, scene.getCoordinateById(b)),
                     parent->localMatrix));

    // Under itself or its own child the tree would become a cycle.
    EXPECT_FALSE(scene.moveMeshToCoordinate(parent->uuid, child->uuid, true));
    EXPECT_FALSE(scene.moveMeshToCoordinate(parent->uuid, parent->uuid, true));
    EXPECT_EQ(child->parent, parent);
    EXPECT_FALSE(scene.moveMeshToCoordinate("none", b, true));

    // Toolpath kinds go to the attached list.
    Mesh* path = box("path", {0, 0, 0}, {1, 1, 1}, MeshType::Toolpath);
    parent->add(path);
    ASSERT_TRUE(scene.moveMeshToCoordinate(path->uuid, a, true));
    ASSERT_EQ(scene.getCoordinateById(a)->attached.size(), 1u);
}

// Passing false as the last argument copies instead of moving: the source stays where it is and
// the copy gets new uuids at every level.
TEST(SceneMoveMeshes, CopiesOwnTheirGeometryMaterialsAndChildren)
{
    Scene scene;
    const std::string a = scene.addCoordinate({0, 0, 0}, kY, kZ, "");
    const std::string b = scene.addCoordinate({0, 0, 7}, kY, kZ, "");
    Mesh* source = box("source", {0, 0, 0}, {2, 2, 2});
    source->add(box("inner"));
    source->setPosLocal({4, 0, 0});
    // An image mesh's kept pixels and its last adjustment travel with it.
    source->image = QImage(3, 2, QImage::Format_RGBA8888);
    source->image->fill(Qt::red);
    source->imageAttr->brightness = 20;
    source->imageAttr->gamma = 1.5;
    source->imageAttr->cutOffValue = 90;
    scene.getCoordinateById(a)->add(source);

    // Saved now because the source is deleted before the last comparison.
    const std::size_t vertices = source->geometry->position.data.size();
    ASSERT_TRUE(scene.moveMeshToCoordinate(source->uuid, b, false));
    ASSERT_EQ(scene.getCoordinateById(b)->children.size(), 1u);
    Mesh* copy = scene.getCoordinateById(b)->children.front();
    EXPECT_NE(copy->uuid, source->uuid);
    EXPECT_EQ(copy->name, "source");
    ASSERT_EQ(copy->children.size(), 1u);
    EXPECT_EQ(copy->children.front()->name, "inner");
    EXPECT_NE(copy->children.front()->uuid, source->children.front()->uuid);
    EXPECT_NE(copy->geometry, source->geometry);
    EXPECT_NE(copy->material, source->material);
    // System b sits 7 higher, so the copy's local position has to become (4, 0, -7) to stay at the
    // source's world position (4, 0, 0).
    EXPECT_TRUE(near(copy->worldMatrix, source->worldMatrix));
    // The images are compared by content, through the pointers.
    EXPECT_EQ(*copy->image, *source->image);
    EXPECT_EQ(copy->imageAttr->brightness, 20);
    EXPECT_EQ(copy->imageAttr->gamma, 1.5);
    EXPECT_EQ(copy->imageAttr->cutOffValue, 90);

    // Destroying the source leaves the copy whole (no shared objects).
    scene.remove(source);
    delete source;
    EXPECT_EQ(copy->geometry->position.data.size(), vertices);
    EXPECT_EQ(copy->children.front()->name, "inner");
}

TEST(SceneMoveMeshes, LayerNodesNeedAnActiveSystem)
{
    Scene scene;
    Mesh* loose = box("loose");
    scene.add("m", loose);
    // No active system: nothing is made and the mesh stays.
    EXPECT_FALSE(scene.moveMeshToLayer(loose->uuid, "layerA", true));
    EXPECT_EQ(scene.layers["m"].size(), 1u);

    // Adding the system is enough to make it the target for layer moves; no activation call is
    // needed.
    const std::string a = scene.addCoordinate({0, 0, 0}, kY, kZ, "");
    Mesh* model = box("model");
    scene.getCoordinateById(a)->add(model);
    ASSERT_TRUE(scene.moveMeshToLayer(model->uuid, "layerA", true));
    Mesh* layerNode = model->parent;
    EXPECT_EQ(layerNode->name, "layerA");
    EXPECT_EQ(layerNode->parent, scene.getCoordinateById(a));
    // The named node gets a fresh uuid, so the same id makes another node.
    ASSERT_TRUE(scene.moveMeshToLayer(model->uuid, "layerA", true));
    EXPECT_NE(model->parent, layerNode);
    // The first layer node is empty by now but still in the tree, so its uuid finds it and the
    // model goes back under it.
    ASSERT_TRUE(scene.moveMeshToLayer(model->uuid, layerNode->uuid, true));
    EXPECT_EQ(model->parent, layerNode);

    // An empty name is refused before the mesh is touched, so it is still in its old layer for the
    // next step.
    EXPECT_EQ(scene.addToCoordinate("", {loose}, glm::mat4(1.0f)), nullptr);
    // The mesh has to leave layer "m" before it is wrapped, or it would be held in two places at
    // once.
    scene.remove(loose);
    Mesh* wrapped =
        scene.addToCoordinate("wrap", {loose}, glm::translate(glm::mat4(1.0f), {0, 0, 1}));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->parent, scene.getCoordinateById(a));
    // System a is at the origin, so the given translation alone sets the wrapper's world position.
    EXPECT_TRUE(near(wrapped->getPosWorld(), {0, 0, 1}));
    EXPECT_EQ(loose->parent, wrapped);
}
