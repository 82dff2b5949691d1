// Typed move, rotation and scale of the selection, recorded as one undoable
// transform of all its roots.
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/TransCommand.h"
#include "workspace/commands/TypedTransformUndo.h"

#include "render/core/Material.h"
#include "scene/AxisNodeMesh.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "scene/Sigs.h"

#include "render/core/Camera.h"

#include <boost/signals2/connection.hpp>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

// Corners are in the mesh's own space, so the corners also set where the box sits: x from -6 to -4
// gives a centre at x = -5.
Mesh* box(const std::string& name, glm::vec3 a, glm::vec3 b)
{
    auto* node = new Mesh(new CubeGeometry(a, b), new Material(), MeshType::Model);
    node->name = name;
    return node;
}

// Compares by distance with an absolute tolerance, because rotated and scaled positions carry
// float rounding. A NaN coordinate makes the comparison false, so a broken pose cannot pass.
bool near(const glm::vec3& a, const glm::vec3& b)
{
    return glm::length(a - b) < 1e-3f;
}

class SceneTypedTransform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder is held statically by Scene, so it outlives this fixture's scene; TearDown
        // has to set it back to empty.
        installTypedTransformUndo();
        // The command manager is a singleton. Starting empty lets the tests count undo steps from
        // zero.
        CommandManager::instance()->clearHistory();
        view.camera = &camera;
        view.mainScene = &scene;
        SceneView::install(&view);
        // The two vectors act as the y and z axes; x follows as y cross z, here (0,1,0) x (0,0,1)
        // = (1,0,0), so typed values keep their world signs.
        const std::string id = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "");
        system = scene.getCoordinateById(id);
        // The boxes centre on (-5,0,0) and (5,0,0), which puts the centre of the joint selection
        // at the origin.
        left = box("left", {-6, -1, -1}, {-4, 1, 1});
        right = box("right", {4, -1, -1}, {6, 1, 1});
        system->add(left);
        system->add(right);
    }
    void TearDown() override
    {
        // Recorded commands hold raw mesh pointers, so they go while the scene member is still
        // alive.
        CommandManager::instance()->clearHistory();
        SceneView::install(nullptr);
        Scene::setTransformRecorder({});
    }
    glm::vec3 centre(Mesh* mesh) { return mesh->getWorldBounds().getCenter(); }

    // The view points at the scene and the camera; declared after them, it is destroyed first.
    Scene scene;
    Camera camera;
    SceneView view;
    AxisNodeMesh* system = nullptr;
    Mesh* left = nullptr;
    Mesh* right = nullptr;
};

} // namespace

TEST_F(SceneTypedTransform, UndoRestoresEveryRootAndRedoReselects)
{
    scene.selectMeshes({left, right}, true);
    const glm::mat4 leftBefore = left->worldMatrix, rightBefore = right->worldMatrix;
    MessageTransform reported;
    // The hub is global and the lambda writes to a local, so the connection must end with this
    // test.
    boost::signals2::scoped_connection link =
        Sigs::get()->sigTransform.connect([&](MessageTransform m) { reported = m; });

    scene.manualMove(1, 2, 3);
    EXPECT_TRUE(near(centre(left), {-4, 2, 3}));
    EXPECT_TRUE(near(centre(right), {6, 2, 3}));
    ASSERT_EQ(CommandManager::instance()->undoStack.size(), 1u);
    // The newest step sits at the front of the undo stack.
    auto* command = dynamic_cast<TransCommand*>(CommandManager::instance()->undoStack.front());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->operationKind, 0);
    EXPECT_EQ(reported.name, "world_transform");

    // Selecting left alone first means the two-mesh selection checked below must come from the
    // undo.
    scene.selectMeshes({left}, true);
    CommandManager::instance()->undo();
    // Exact equality is intended: undo must put back the stored matrices, as moving by the inverse
    // could leave rounding behind.
    EXPECT_EQ(left->worldMatrix, leftBefore);
    EXPECT_EQ(right->worldMatrix, rightBefore);
    EXPECT_EQ(scene.selectedMeshes, (std::vector<Mesh*>{left, right}));
    // With several roots the report carries the first one's matrix, and the delta after an undo is
    // the identity.
    EXPECT_EQ(reported.matrices["transform"], leftBefore);
    EXPECT_EQ(reported.matrices["delta"], glm::mat4(1.0f));

    scene.selectMeshes({}, true);
    CommandManager::instance()->redo();
    EXPECT_TRUE(near(centre(right), {6, 2, 3}));
    EXPECT_EQ(scene.selectedMeshes.size(), 2u);
}

TEST_F(SceneTypedTransform, MoveFollowsTheActiveSystemsAxisSigns)
{
    // A system whose x axis points along world -X flips typed x moves.
    const std::string back = scene.addCoordinate({0, 0, -5}, {0, 1, 0}, {0, 0, -1}, "");
    AxisNodeMesh* backSystem = scene.getCoordinateById(back);
    // Here x = (0,1,0) x (0,0,-1) = (-1,0,0). The moves below prove nothing unless this holds.
    ASSERT_LT(backSystem->xAxis.x, 0.0f);
    scene.selectMeshes({left}, true);
    // left hangs under the first system, yet the signs come from the one added last: typed +10
    // becomes -10, and -5 - 10 = -15.
    scene.manualMove(10, 0, 0);
    EXPECT_TRUE(near(centre(left), {-15, 0, 0}));
    scene.manualMove(0, 0, 1);
    EXPECT_TRUE(near(centre(left), {-15, 0, -1}));
}

TEST_F(SceneTypedTransform, ASelectedChildMovesOnceWithItsParent)
{
    Mesh* child = box("child", {0, 0, 0}, {1, 1, 1});
    left->add(child);
    const glm::vec3 before = centre(child);
    scene.selectMeshes({left, child}, true);
    scene.manualMove(1, 2, 3);
    // The command moves left alone, so the child is synced before its world bounds are read.
    child->syncTransform();
    // Moving the child both through its parent and by itself would give an offset of (2, 4, 6).
    EXPECT_TRUE(near(centre(child), before + glm::vec3(1, 2, 3)));
    auto* command = dynamic_cast<TransCommand*>(CommandManager::instance()->undoStack.front());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->meshes, (std::vector<Mesh*>{left}));
}

TEST_F(SceneTypedTransform, RotationAndScaleActAboutTheSelectionCentre)
{
    scene.selectMeshes({left, right}, true);
    // A positive angle turns +X towards +Y: (5,0,0) goes to (0,5,0), and (-5,0,0) to (0,-5,0).
    scene.manualRotate(90.0f);
    EXPECT_TRUE(near(centre(left), {0, -5, 0}));
    EXPECT_TRUE(near(centre(right), {0, 5, 0}));

    scene.manualRotate3D(90.0f, 0); // about world X through the centre
    EXPECT_TRUE(near(centre(right), {0, 0, 5}));

    // Typed scale is an increment on 1, so 1 means factor 2: the distance 5 becomes 10 and the box
    // width 2 becomes 4.
    scene.manualScale(1, 1, 1); // doubles distances from the centre
    EXPECT_TRUE(near(centre(right), {0, 0, 10}));
    const glm::AABB size = right->getWorldBounds();
    EXPECT_NEAR(size.max.x - size.min.x, 4.0f, 1e-3f);

    const std::size_t recorded = CommandManager::instance()->undoStack.size();
    // By the same rule zero means factor 1, which changes nothing and must add no step.
    scene.manualScale(0, 0, 0);
    scene.manualRotate3D(30.0f, 3); // no axis: nothing moves, nothing recorded
    EXPECT_TRUE(near(centre(right), {0, 0, 10}));
    EXPECT_EQ(CommandManager::instance()->undoStack.size(), recorded);
    auto* last = dynamic_cast<TransCommand*>(CommandManager::instance()->undoStack.front());
    EXPECT_EQ(last->operationKind, 2) << "the last step is still the doubling scale";
}

TEST_F(SceneTypedTransform, NonFiniteValuesAndAnEmptySelectionDoNothing)
{
    scene.manualMove(1, 1, 1); // nothing selected
    scene.selectMeshes({left}, true);
    const glm::mat4 before = left->worldMatrix;
    // One non-finite component rejects the whole value, even where the others are plain zeros.
    scene.manualMove(std::nanf(""), 0, 0);
    scene.manualRotate(INFINITY);
    scene.manualScale(0, -INFINITY, 0);
    EXPECT_EQ(left->worldMatrix, before);
    EXPECT_TRUE(CommandManager::instance()->undoStack.empty());
}

TEST_F(SceneTypedTransform, AValueThatChangesNoPoseRecordsNoStep)
{
    scene.selectMeshes({left}, true);
    scene.manualMove(0.0f, 0.0f, 0.0f);
    scene.manualRotate(0.0f);
    EXPECT_TRUE(CommandManager::instance()->undoStack.empty());
    // A real move does get recorded, so the empty stack above is not down to an absent recorder.
    scene.manualMove(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(CommandManager::instance()->undoStack.size(), 1u);
}
