// The command kinds the program keeps but does not create yet: what redo
// and undo do, and their names, as one table over a headless workspace.
#include "tests/support/HeadlessWorkspace.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/gizmo/GizmoController.h"
#include "scene/SigMessages.h"
#include "scene/Sigs.h"
#include "workspace/TransformChangeCommand.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/DeleteGroupCommand.h"
#include "workspace/commands/MakegroupCommand.h"
#include "workspace/commands/MeshCallbackCommand.h"
#include "workspace/commands/MoveCommand.h"
#include "workspace/commands/RotateCommand.h"
#include "workspace/commands/ScaleCommand.h"
#include "workspace/commands/TransformCommand.h"
#include "workspace/commands/ViewBackCommand.h"
#include "workspace/commands/ViewBottomCommand.h"
#include "workspace/commands/ViewFrontCommand.h"
#include "workspace/commands/ViewLeftCommand.h"
#include "workspace/commands/ViewRightCommand.h"
#include "workspace/commands/ViewTopCommand.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Compares element by element with an absolute tolerance of 1e-4, for matrices that went through a
// scale, turn or inverse and may differ by rounding. The zero-quaternion row, which expects an
// untouched matrix, uses exact equality instead.
bool nearMatrix(const glm::mat4& a, const glm::mat4& b)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f)
                return false;
    return true;
}

// A workspace with two boxes under the work system and the hub's move and
// transform reports.
struct UncreatedWorld
{
    // Both slots capture this, so the world has to stay where it was built; the cases take it by
    // reference.
    UncreatedWorld()
        : moves(Sigs::get()->sigTranslate.connect(
              [this](MessageTranslate m) { translations.push_back(m); })),
          transforms(Sigs::get()->sigTransform.connect(
              [this](MessageTransform m) { transformReports.push_back(m); }))
    {
        first = box("first", glm::vec3(0.0f), glm::vec3(10.0f, 20.0f, 2.0f));
        second = box("second", glm::vec3(30.0f, 0.0f, 0.0f), glm::vec3(40.0f, 10.0f, 2.0f));
        start = first->localMatrix;
    }

    Mesh* box(const std::string& name, const glm::vec3& low, const glm::vec3& high)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        // Two opposite corners are enough to give the mesh its bounds, which the scale and rotate
        // rows measure, so they must be set before updateBoundingBox.
        geometry->position.data = {low, high};
        auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(0.5f), ""), 1);
        mesh->name = name;
        workspace.scene()->addToCoordinate(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    // A camera that took `turn` directly, with its transition finished.
    glm::mat4 viewAfter(const std::function<void(Camera&)>& turn)
    {
        Camera reference(800.0f, 600.0f);
        turn(reference);
        reference.updateTransition(1000.0f);
        return reference.viewMatrix();
    }
    glm::mat4 currentView()
    {
        // Not a plain read: it moves the workspace camera's transition to its end first, so
        // settled views are compared and not points along the way.
        workspace.camera()->updateTransition(1000.0f);
        return workspace.camera()->viewMatrix();
    }

    HeadlessWorkspace workspace;
    Mesh* first = nullptr;
    Mesh* second = nullptr;
    glm::mat4 start{1.0f};
    std::vector<MessageTranslate> translations;
    std::vector<MessageTransform> transformReports;
    int redoCalls = 0;
    int undoCalls = 0;
    // Declared after the vectors the slots write to, so the connections are destroyed first and
    // disconnect while the vectors still exist.
    boost::signals2::scoped_connection moves;
    boost::signals2::scoped_connection transforms;
};

struct UncreatedCase
{
    const char* kind;
    std::function<Command*(UncreatedWorld&)> make;
    std::string name;
    // Runs after the manager's add. A failed ASSERT in it ends this function alone, and the row
    // still goes on to its undo.
    std::function<void(UncreatedWorld&)> afterRedo;
    std::function<void(UncreatedWorld&)> afterUndo;
};

const glm::vec3 kOffset(1.0f, 2.0f, 3.0f);

// Each row runs in a world of its own. The zero-scale row is the hard one for undo: such a matrix
// has no inverse, so the start cannot be reached by scaling the other way.
std::vector<UncreatedCase> uncreatedCases()
{
    return {
        {"move one", [](UncreatedWorld& w) { return new MoveCommand(w.first, kOffset); },
         "move mesh[first] [x:1,y:2,z:3]",
         [](UncreatedWorld& w) {
             EXPECT_EQ(w.first->getPosLocal(), kOffset);
             ASSERT_EQ(w.translations.size(), 1u);
             // The report pairs the position before the move with the offset applied: (0, 0, 0)
             // and (1, 2, 3) on redo, then (1, 2, 3) and (-1, -2, -3) on undo.
             EXPECT_EQ(w.translations[0].vectors.at("position"), glm::vec3(0.0f));
             EXPECT_EQ(w.translations[0].vectors.at("translation"), kOffset);
         },
         [](UncreatedWorld& w) {
             EXPECT_EQ(w.first->getPosLocal(), glm::vec3(0.0f));
             ASSERT_EQ(w.translations.size(), 2u);
             EXPECT_EQ(w.translations[1].vectors.at("position"), kOffset);
             EXPECT_EQ(w.translations[1].vectors.at("translation"), -kOffset);
         }},
        {"move several",
         [](UncreatedWorld& w) {
             // Puts the meshes at different places so that the one shared report can be told apart
             // from a single mesh's position: the mean of (0, 0, 0) and (4, 0, 0) is (2, 0, 0).
             w.second->setPosLocal(glm::vec3(4.0f, 0.0f, 0.0f));
             return new MoveCommand({w.first, w.second}, kOffset);
         },
         "move meshes[first...] [x:1,y:2,z:3]",
         [](UncreatedWorld& w) {
             EXPECT_EQ(w.second->getPosLocal(), glm::vec3(4.0f, 0.0f, 0.0f) + kOffset);
             ASSERT_EQ(w.translations.size(), 1u);
             EXPECT_EQ(w.translations[0].vectors.at("position"), glm::vec3(2.0f, 0.0f, 0.0f));
         },
         [](UncreatedWorld& w) {
             EXPECT_EQ(w.second->getPosLocal(), glm::vec3(4.0f, 0.0f, 0.0f));
             EXPECT_EQ(w.first->getPosLocal(), glm::vec3(0.0f));
         }},
        {"scale by",
         [](UncreatedWorld& w) { return new ScaleCommand(w.first, glm::vec3(2.0f), true); }, "",
         [](UncreatedWorld& w) {
             // The box spans 10 by 20, so doubling gives a width of 20. Its centre stays at y =
             // 10; scaling about the origin would have put it at 20.
             const glm::AABB box = w.first->getWorldBounds();
             EXPECT_NEAR(box.getDiagonal().x, 20.0f, 1e-4f);
             EXPECT_NEAR(box.getCenter().y, 10.0f, 1e-4f); // about its centre
         },
         [](UncreatedWorld& w) { EXPECT_TRUE(nearMatrix(w.first->localMatrix, w.start)); }},
        {"scale to",
         [](UncreatedWorld& w) {
             // The mesh is already doubled to a width of 20 when the command is made, and start is
             // taken again so that undo must return to that, not to the unscaled matrix.
             w.first->scale(glm::vec3(2.0f));
             w.start = w.first->localMatrix;
             return new ScaleCommand(w.first, glm::vec3(3.0f, 1.0f, 1.0f), false);
         },
         "",
         [](UncreatedWorld& w) {
             // 3 times the original width of 10. Scaling by 3 on top of the doubling would give
             // 60.
             EXPECT_NEAR(w.first->getWorldBounds().getDiagonal().x, 30.0f, 1e-4f);
         },
         // The matrix it had, not a scale by the reciprocal of the target.
         [](UncreatedWorld& w) { EXPECT_TRUE(nearMatrix(w.first->localMatrix, w.start)); }},
        {"scale by zero",
         [](UncreatedWorld& w) { return new ScaleCommand(w.first, glm::vec3(0.0f), true); }, "",
         [](UncreatedWorld& w) { EXPECT_EQ(w.first->localMatrix[0][0], 0.0f); },
         [](UncreatedWorld& w) { EXPECT_TRUE(nearMatrix(w.first->localMatrix, w.start)); }},
        {"rotate",
         [](UncreatedWorld& w) {
             return new RotateCommand(
                 w.first, glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
         },
         "",
         [](UncreatedWorld& w) {
             // A quarter turn about z swaps the 10 by 20 extents, so the width becomes 20. The
             // centre stays at x = 5; a turn about the origin would move it to -10.
             const glm::AABB box = w.first->getWorldBounds();
             EXPECT_NEAR(box.getDiagonal().x, 20.0f, 1e-3f);
             EXPECT_NEAR(box.getCenter().x, 5.0f, 1e-3f);
         },
         [](UncreatedWorld& w) { EXPECT_TRUE(nearMatrix(w.first->localMatrix, w.start)); }},
        {"rotate by a zero quaternion",
         [](UncreatedWorld& w) {
             // Such a quaternion describes no rotation. Redo and undo both have to leave the
             // matrix exactly as it was.
             return new RotateCommand(w.first, glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
         },
         "", [](UncreatedWorld& w) { EXPECT_EQ(w.first->localMatrix, w.start); },
         [](UncreatedWorld& w) { EXPECT_EQ(w.first->localMatrix, w.start); }},
        {"transform",
         [](UncreatedWorld& w) {
             // The first matrix turns up in the report, while the second is what moves the mesh: 5
             // along z, not affected by the factor of 2.
             return new TransformCommand(w.first, glm::mat4(2.0f),
                                         glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5)),
                                         false);
         },
         "transform command",
         [](UncreatedWorld& w) {
             EXPECT_EQ(w.first->getPosLocal(), glm::vec3(0.0f, 0.0f, 5.0f));
             ASSERT_EQ(w.transformReports.size(), 1u);
             EXPECT_EQ(w.transformReports[0].matrices.at("transform"), glm::mat4(2.0f));
             // The reported box is the one from before the change: its corner is at z = 0 on redo
             // and at z = 5 on undo.
             EXPECT_EQ(w.transformReports[0].boxes.at("world").min, glm::vec3(0.0f));
         },
         [](UncreatedWorld& w) {
             EXPECT_EQ(w.first->getPosLocal(), glm::vec3(0.0f));
             ASSERT_EQ(w.transformReports.size(), 2u);
             EXPECT_TRUE(nearMatrix(w.transformReports[1].matrices.at("delta"),
                                    glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -5))));
             EXPECT_EQ(w.transformReports[1].boxes.at("world").min, glm::vec3(0, 0, 5));
         }},
        {"transform already applied",
         [](UncreatedWorld& w) {
             // Only the first mesh is moved by hand. Because the last argument says the change is
             // in place, the first redo moves neither, which the second mesh shows by staying at
             // 0; undo then applies the inverse to both and takes the second to -5.
             w.first->move(glm::vec3(0, 0, 5));
             return new TransformCommand({w.first, w.second}, glm::mat4(1.0f),
                                         glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5)),
                                         glm::mat4(3.0f), true);
         },
         "transform command",
         [](UncreatedWorld& w) {
             EXPECT_EQ(w.first->getPosLocal(), glm::vec3(0.0f, 0.0f, 5.0f));
             EXPECT_EQ(w.second->getPosLocal(), glm::vec3(0.0f));
         },
         [](UncreatedWorld& w) {
             EXPECT_EQ(w.first->getPosLocal(), glm::vec3(0.0f));
             EXPECT_EQ(w.second->getPosLocal(), glm::vec3(0.0f, 0.0f, -5.0f));
         }},
        {"make group",
         [](UncreatedWorld& w) {
             return new MakegroupCommand(w.workspace.scene(), {w.first, w.second});
         },
         "make group [first...]",
         [](UncreatedWorld& w) {
             ASSERT_EQ(w.workspace.scene()->meshGroups.size(), 1u);
             EXPECT_EQ(w.workspace.scene()->meshGroups[0], (std::vector<Mesh*>{w.first, w.second}));
             EXPECT_EQ(w.first->groupId, 0);
         },
         [](UncreatedWorld& w) {
             // Undo empties the slot but keeps it: at(0) would throw if the list had become
             // shorter. The indexes of later groups therefore do not shift.
             EXPECT_TRUE(w.workspace.scene()->meshGroups.at(0).empty());
             EXPECT_EQ(w.first->groupId, -1);
         }},
        {"delete group",
         [](UncreatedWorld& w) {
             Scene* scene = w.workspace.scene();
             // Fills slot 0 so that the group to delete sits at index 1. The scene takes a single
             // mesh here, while MakegroupCommand refuses fewer than two.
             scene->makeGroup({w.second}, -1);
             scene->makeGroup({w.first, w.second}, -1);
             return new DeleteGroupCommand(scene, 1);
         },
         "delete group[1...]",
         [](UncreatedWorld& w) {
             EXPECT_TRUE(w.workspace.scene()->meshGroups.at(1).empty());
             EXPECT_EQ(w.first->groupId, -1);
         },
         [](UncreatedWorld& w) {
             EXPECT_EQ(w.workspace.scene()->meshGroups.at(1),
                       (std::vector<Mesh*>{w.first, w.second}));
             EXPECT_EQ(w.first->groupId, 1);
         }},
        {"delete a group that is not there",
         [](UncreatedWorld& w) { return new DeleteGroupCommand(w.workspace.scene(), 7); },
         "delete group[7...]",
         [](UncreatedWorld& w) { EXPECT_TRUE(w.workspace.scene()->meshGroups.empty()); },
         [](UncreatedWorld& w) { EXPECT_TRUE(w.workspace.scene()->meshGroups.empty()); }},
        {"callbacks",
         [](UncreatedWorld& w) {
             // The lambdas refer to the world, so the command must not be run once the world is
             // gone. A count of exactly 1 also shows that building the command does not call them.
             return new MeshCallbackCommand([&w] { ++w.redoCalls; }, [&w] { ++w.undoCalls; });
         },
         "", [](UncreatedWorld& w) { EXPECT_EQ(w.redoCalls, 1); },
         [](UncreatedWorld& w) { EXPECT_EQ(w.undoCalls, 1); }},
        {"callbacks unset",
         [](UncreatedWorld&) { return new MeshCallbackCommand(nullptr, nullptr); }, "",
         [](UncreatedWorld& w) { EXPECT_EQ(w.redoCalls, 0); },
         [](UncreatedWorld& w) { EXPECT_EQ(w.undoCalls, 0); }},
    };
}

struct ViewCase
{
    const char* kind;
    std::function<Command*(Camera*)> make;
    std::function<void(Camera&)> sameAs;
};

std::vector<ViewCase> viewCases()
{
    return {
        {"front", [](Camera* c) { return new ViewFrontCommand(c); },
         [](Camera& c) { c.toFrontView(true); }},
        {"back", [](Camera* c) { return new ViewBackCommand(c); },
         [](Camera& c) { c.toBackView(true); }},
        {"top", [](Camera* c) { return new ViewTopCommand(c); },
         [](Camera& c) { c.toBackView(true); }},
        {"bottom", [](Camera* c) { return new ViewBottomCommand(c); },
         [](Camera& c) { c.toBackView(true); }},
        {"left", [](Camera* c) { return new ViewLeftCommand(c); },
         [](Camera& c) { c.toTopView(true); }},
        {"right", [](Camera* c) { return new ViewRightCommand(c); },
         [](Camera& c) { c.toTopView(true); }},
    };
}

class UncreatedCommands : public ::testing::Test
{
protected:
    // The manager is a single shared instance, so leftovers from another test could be what undo
    // acts on.
    void SetUp() override { CommandManager::instance()->clearHistory(); }
    void TearDown() override { CommandManager::instance()->clearHistory(); }
};

} // namespace

TEST_F(UncreatedCommands, RedoAndUndoOfEachKind)
{
    for (const UncreatedCase& row : uncreatedCases()) {
        SCOPED_TRACE(row.kind);
        UncreatedWorld world;
        Command* command = row.make(world);
        EXPECT_EQ(command->name, row.name);
        // add also carries out the command's redo: no other call stands between it and the
        // afterRedo check. The name is read beforehand, and the command is not touched after this
        // point.
        CommandManager::instance()->add(command);
        row.afterRedo(world);
        CommandManager::instance()->undo();
        row.afterUndo(world);
        // The commands refer to this world, which ends with the pass, so the history must not keep
        // them into the next one.
        CommandManager::instance()->clearHistory();
    }
}

TEST_F(UncreatedCommands, ViewCommandsTurnTheViewAndUndoNothing)
{
    for (const ViewCase& row : viewCases()) {
        SCOPED_TRACE(row.kind);
        UncreatedWorld world;
        const glm::mat4 expected = world.viewAfter(row.sameAs);
        Command* command = row.make(world.workspace.camera());
        EXPECT_EQ(command->name, "");
        CommandManager::instance()->add(command);
        EXPECT_TRUE(nearMatrix(world.currentView(), expected));
        CommandManager::instance()->undo();
        EXPECT_TRUE(nearMatrix(world.currentView(), expected));
        CommandManager::instance()->clearHistory();
    }
    // Without a camera nothing happens.
    ViewFrontCommand lost(nullptr);
    // Called directly and not through the manager, since the command lives on the stack and must
    // not stay in the history.
    lost.redo();
    lost.undo();
}

TEST_F(UncreatedCommands, AGroupOfFewerThanTwoMeshesIsRefused)
{
    UncreatedWorld world;
    for (const std::vector<Mesh*>& members :
         {std::vector<Mesh*>{}, std::vector<Mesh*>{world.first}}) {
        try {
            // The constructor is what refuses, so no object exists to redo; reaching the line
            // after it means a group was accepted. An exception of another type is not caught here
            // and fails the test.
            MakegroupCommand refused(world.workspace.scene(), members);
            ADD_FAILURE() << "a group of " << members.size() << " was made";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "group is not valid");
        }
    }
    EXPECT_TRUE(world.workspace.scene()->meshGroups.empty());
}

TEST_F(UncreatedCommands, MakeGroupRedoneAfterUndoMakesTheGroupAgain)
{
    UncreatedWorld world;
    CommandManager::instance()->add(
        new MakegroupCommand(world.workspace.scene(), {world.first, world.second}));
    CommandManager::instance()->undo();
    // Undo left slot 0 empty; redo has to fill that same slot with both meshes, in the same order,
    // and give them group id 0 again.
    CommandManager::instance()->redo();
    EXPECT_EQ(world.workspace.scene()->meshGroups.at(0),
              (std::vector<Mesh*>{world.first, world.second}));
    EXPECT_EQ(world.second->groupId, 0);
}

TEST_F(UncreatedCommands, AGizmoOperationChangeKeepsBothOperationsAndChangesNothing)
{
    Gizmo::GizmoController gizmo(nullptr);
    // Set before the command is built, because its constructor reads the current operation into
    // previousOperation.
    gizmo.operation = ImGuizmo::ROTATE;
    auto* command = new TransformChangeCommand(&gizmo, ImGuizmo::SCALE);
    EXPECT_EQ(command->operation, ImGuizmo::SCALE);
    EXPECT_EQ(command->previousOperation, ImGuizmo::ROTATE);
    EXPECT_EQ(command->controller, &gizmo);
    CommandManager::instance()->add(command);
    CommandManager::instance()->undo();
    EXPECT_EQ(gizmo.operation, ImGuizmo::ROTATE);
    // With no controller there is no operation to read, and previousOperation has to be 0.
    EXPECT_EQ(TransformChangeCommand(nullptr, ImGuizmo::SCALE).previousOperation, 0);
}
