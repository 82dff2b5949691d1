// Placing primitives by a click on a headless workspace: what each arming
// call registers, where the clicked point lands in the work frame, the
// shapes the drawing command makes, and the undo and redo of a model with
// its layer.
#include "tests/workspace/CreationFixture.h"

#include "scene/MeshHelper.h"
#include "scene/Sigs.h"
#include "workspace/commands/CreatGraphicCommand.h"
#include "workspace/commands/CreatModelCommand.h"

#include <functional>

namespace {

using creationtest::CreationFixture;
using creationtest::expectVecNear;

class CreationCommands : public CreationFixture
{
protected:
    // The newest command sits at the front of the undo stack. The result is null both for an empty
    // history and for a newest command of another type, so callers assert on it before reading its
    // fields.
    template <typename T> T* newest()
    {
        return history().undoStack.empty() ? nullptr
                                           : dynamic_cast<T*>(history().undoStack.front());
    }
};

} // namespace

TEST_F(CreationCommands, AClickRunsTheCallbacksTheArmingCallsRegistered)
{
    struct Case
    {
        const char* what;
        std::function<void(Interaction&)> arm;
        // How many commands one click must add to an empty history; 0 stands for a call that arms
        // the mode but makes nothing.
        std::size_t commands;
        int mode;
    };
    // Each form of creatModelObj serves its own kind: the three-size form kind 0, the two-size
    // form kind 1, the cone form kind 2. A form called with another form's kind still enters the
    // placement mode, but its click adds no command.
    const Case cases[] = {
        {"circle", [](Interaction& f) { f.creatGraphicObj(0, 8, 8, false, 0, 0, 0, 0, 0, 0); }, 1,
         WorkspaceView::CreationGraphic},
        {"kind 3 drawing",
         [](Interaction& f) { f.creatGraphicObj(3, 8, 8, false, 0, 0, 0, 0, 0, 0); }, 0,
         WorkspaceView::CreationGraphic},
        {"drawing armed twice",
         [](Interaction& f) {
             // Arming adds a callback and does not replace the earlier one, so a single click runs
             // both and records two commands.
             f.creatGraphicObj(1, 8, 4, false, 0, 0, 0, 0, 0, 0);
             f.creatGraphicObj(1, 8, 4, false, 0, 0, 0, 0, 0, 0);
         },
         2, WorkspaceView::CreationGraphic},
        {"cube", [](Interaction& f) { f.creatModelObj(0, 1.0f, 2.0f, 3.0f, false); }, 1,
         WorkspaceView::CreationModel},
        {"cylinder", [](Interaction& f) { f.creatModelObj(1, 10.0f, 20.0f, false); }, 1,
         WorkspaceView::CreationModel},
        {"cylinder form with kind 0",
         [](Interaction& f) { f.creatModelObj(0, 10.0f, 20.0f, false); }, 0,
         WorkspaceView::CreationModel},
        {"cone", [](Interaction& f) { f.creatModelObj(2, 30.0, 10.0, 5.0, true, false); }, 1,
         WorkspaceView::CreationModel},
        {"cone form with kind 1",
         [](Interaction& f) { f.creatModelObj(1, 30.0, 10.0, 5.0, true, false); }, 0,
         WorkspaceView::CreationModel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Callbacks pile up until their exit call, so both kinds are dropped before each case;
        // otherwise a click would also run those of the cases before it and the count would be too
        // high.
        history().clearHistory();
        facade().exitCreatGraphicObj();
        facade().exitCreatModelObj();
        c.arm(facade());
        EXPECT_EQ(workspace.creationMode(), c.mode);
        // The click is accepted even in the cases that record no command.
        ASSERT_TRUE(workspace.placementClick(20.0f, 30.0f));
        EXPECT_EQ(history().undoStack.size(), c.commands);
    }
    // The kind 3 drawing still stored its sizes.
    facade().exitCreatGraphicObj();
    facade().creatGraphicObj(3, 8, 6, true, 1, 2, 3, 4, 5, 6);
    // The two main sizes come first and the six further values follow in argument order; the flag
    // between them is kept apart and read through creationFourAxis.
    const std::array<float, 8> stored{8, 6, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(workspace.graphicSizes(), stored);
    EXPECT_TRUE(workspace.creationFourAxis());
}

TEST_F(CreationCommands, ClickedPointsAreCarriedIntoTheWorkSystem)
{
    moveSystem(glm::vec3(100.0f, 50.0f, 0.0f));
    facade().creatModelObj(1, 10.0f, 20.0f, false);
    ASSERT_TRUE(workspace.placementClick(110.0f, 60.0f));
    auto* cylinder = newest<CreatModelCommand>();
    ASSERT_NE(cylinder, nullptr);
    // The system's origin is taken off the clicked point: 110 - 100 = 10 and 60 - 50 = 10. A model
    // stays at z 0.
    expectVecNear(cylinder->position, glm::vec3(10.0f, 10.0f, 0.0f));
    EXPECT_EQ(cylinder->cylinderDiameter, 10.0f);
    EXPECT_EQ(cylinder->cylinderHeight, 20.0f);

    // Drawings land on the grid box's top (z 5 here), in the same frame.
    facade().exitCreatModelObj();
    facade().creatGraphicObj(0, 8, 8, false, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(workspace.placementClick(110.0f, 60.0f));
    auto* circle = newest<CreatGraphicCommand>();
    ASSERT_NE(circle, nullptr);
    expectVecNear(circle->position, glm::vec3(10.0f, 10.0f, 5.0f));
}

// Both placements are armed at once here, and each exit call may drop just its own callbacks.
// Leaving the model placement resets the mode to none, yet the drawing callback stays registered
// until exitCreatGraphicObj.
TEST_F(CreationCommands, LeavingModelPlacementKeepsTheDrawingCallbacks)
{
    facade().creatGraphicObj(0, 8, 8, false, 0, 0, 0, 0, 0, 0);
    facade().creatModelObj(0, 1.0f, 1.0f, 1.0f, false);
    facade().exitCreatModelObj();
    EXPECT_EQ(workspace.creationMode(), WorkspaceView::CreationNone);
    EXPECT_EQ(workspace.graphicPlacementCount(), 1u);
    EXPECT_EQ(workspace.modelPlacementCount(), 0u);
    facade().exitCreatGraphicObj();
    EXPECT_EQ(workspace.graphicPlacementCount(), 0u);
}

TEST_F(CreationCommands, ConeDiametersReachTheShapeInTheDialogsOrder)
{
    // The dialog hands the bottom diameter first; the click hands the two
    // slots out in the view's order and the command's exchange undoes it.
    facade().creatModelObj(2, 30.0, 10.0, 5.0, true, false);
    ASSERT_TRUE(workspace.placementClick(0.0f, 0.0f));
    auto* cone = newest<CreatModelCommand>();
    ASSERT_NE(cone, nullptr);
    // The dialog's 30 and 10 arrive as second and first diameter, so the 10 stands in the first
    // slot and the 30 in the second.
    EXPECT_EQ(cone->coneFirstDiameter, 10.0f);
    EXPECT_EQ(cone->coneSecondDiameter, 30.0f);
    EXPECT_EQ(cone->coneHeight, 5.0f);
    ASSERT_NE(cone->primitive, nullptr);
    EXPECT_EQ(cone->primitive->name, "TruncatedConeMesh");
    const glm::AABB box = cone->primitive->getWorldBounds();
    // The box is as wide as the cone's wider end, 30.
    EXPECT_NEAR(box.max.x - box.min.x, 30.0f, 0.1f);

    // Added directly: only the cone form, at the world point.
    moveSystem(glm::vec3(5.0f, 0.0f, 0.0f));
    facade().addModelDirectly(2, glm::vec3(15.0f, 0.0f, 0.0f), 30.0, 10.0, 5.0, true);
    auto* direct = newest<CreatModelCommand>();
    ASSERT_NE(direct, nullptr);
    // The world x of 15 less the system's 5 gives 10 in the work frame.
    expectVecNear(direct->position, glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(direct->turned);
    // Kind 0 with the cone's arguments must leave the history as it is, so the size is taken just
    // before the call.
    const std::size_t recorded = history().undoStack.size();
    facade().addModelDirectly(0, glm::vec3(0.0f), 30.0, 10.0, 5.0, true);
    EXPECT_EQ(history().undoStack.size(), recorded);
}

TEST_F(CreationCommands, RectanglesAreRoundedOnlyWithARadiusAboveZero)
{
    struct Case
    {
        glm::vec4 radii;
        bool rounded;
    };
    // One corner above zero is enough for the rounded shape, as the second case shows with radii
    // 0, 0, 1, 0.
    const Case cases[] = {{glm::vec4(0.0f), false},
                          {glm::vec4(0.0f, 0.0f, 1.0f, 0.0f), true},
                          {glm::vec4(2.0f), true}};
    const glm::vec3 at(3.0f, 4.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounded);
        // The command lives on the stack and never enters the history, so the test calls redo and
        // undo itself.
        CreatGraphicCommand command(scene(), 1, 20.0f, 10.0f, at, false, c.radii.x, c.radii.y,
                                    c.radii.z, c.radii.w, 0.0f, 0.0f);
        command.redo();
        ASSERT_NE(command.created, nullptr);
        Mesh* expected = c.rounded ? MeshHelper::createRoundedRect(at, 20.0f, 10.0f, c.radii.x,
                                                                   c.radii.y, c.radii.z, c.radii.w)
                                   : MeshHelper::createRect(at, 20.0f, 10.0f, false);
        // Both meshes come from the same helper with the same numbers, so the vertices can be
        // compared exactly, without a tolerance.
        EXPECT_EQ(command.created->geometry->position.data, expected->geometry->position.data);
        // The fixture made this node the scene's active layer, and the blue checked next is that
        // layer's colour.
        EXPECT_EQ(command.created->parent, drawingLayer);
        EXPECT_EQ(command.created->material->color, glm::vec3(0.0f, 0.0f, 1.0f));
        // The comparison mesh was never added to the scene, so the test has to delete it. The
        // command's own mesh belongs to the scene, even after undo.
        delete expected;
        command.undo();
        EXPECT_TRUE(drawingLayer->children.empty());
        // Retired: the scene destroys it with the rest it let go.
        EXPECT_EQ(scene()->retiredMeshes.back(), command.created);
    }
    // Any other kind makes nothing, and its undo does nothing.
    CreatGraphicCommand none(scene(), 5, 20.0f, 10.0f, at, false, 0, 0, 0, 0, 0, 0);
    none.redo();
    none.undo();
    EXPECT_EQ(none.created, nullptr);
}

TEST_F(CreationCommands, AFourAxisDrawingRisesByHalfTheWorkHeight)
{
    // The grid runs from z -5 to 5: half its height is 5.
    for (bool fourAxis : {false, true}) {
        SCOPED_TRACE(fourAxis);
        CreatGraphicCommand command(scene(), 0, 8.0f, 8.0f, glm::vec3(0.0f), fourAxis, 0, 0, 0, 0,
                                    0, 0);
        command.redo();
        ASSERT_NE(command.created, nullptr);
        // A circle at the origin has its lowest point at z 0, and at z 5 when the four-axis flag
        // lifts it.
        EXPECT_NEAR(command.created->getWorldBounds().min.z, fourAxis ? 5.0f : 0.0f, 1e-5f);
        command.undo();
        EXPECT_EQ(scene()->retiredMeshes.back(), command.created);
    }
}

TEST_F(CreationCommands, UndoAndRedoOfACylinderKeepItsLayerInPlace)
{
    modelLayer(1, "first", {});
    modelLayer(2, "second", {});
    // Ids 1 and 2 are taken by the two layers above; the layer made by the click is expected to
    // carry 3.
    project().nGraphihcessMaxNum = 3;
    facade().creatModelObj(1, 10.0f, 20.0f, false);
    ASSERT_TRUE(workspace.placementClick(0.0f, 0.0f));
    auto* command = newest<CreatModelCommand>();
    ASSERT_NE(command, nullptr);
    ASSERT_NE(command->primitive, nullptr);
    Mesh* node = command->layerNode;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(command->layerNodeParent, system());
    // The model hangs two levels below the system: the system holds the layer node, and the layer
    // node holds the primitive.
    EXPECT_EQ(node->children, std::vector<Mesh*>{command->primitive});
    const glm::AABB box = command->primitive->getWorldBounds();
    EXPECT_NEAR(box.max.x - box.min.x, 10.0f, 0.1f);
    ASSERT_EQ(modelLayerIds(), (std::vector<int>{1, 2, 3}));
    Graphics* layer = project().lst3DModels[2];
    // The layer record lists the uuid of the layer node, not that of the primitive beneath it.
    EXPECT_EQ(layer->getMeshesUuidList(), std::vector<std::string>{node->uuid});

    // The user moved the layer to the middle; undo and redo keep it there.
    project().lst3DModels.move(2, 1);
    int changes = 0;
    // The slot refers to a local counter; the scoped connection cuts it off when the test body
    // ends.
    boost::signals2::scoped_connection counting =
        Sigs::get()->sigProjectObjectsChanged.connect([&changes] { ++changes; });
    facade().undo();
    EXPECT_EQ(modelLayerIds(), (std::vector<int>{1, 2}));
    // While undone, the command holds on to the layer record, so that redo can put back the same
    // object; redo then sets the pointer to null again.
    EXPECT_EQ(command->detachedLayer, layer);
    EXPECT_EQ(scene()->getMeshById(node->uuid), nullptr);
    EXPECT_EQ(scene()->getMeshById(command->primitive->uuid), nullptr);
    facade().redo();
    EXPECT_EQ(modelLayerIds(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(project().lst3DModels[1], layer);
    EXPECT_EQ(command->detachedLayer, nullptr);
    EXPECT_EQ(scene()->getMeshById(command->primitive->uuid), command->primitive);
    EXPECT_EQ(command->primitive->parent, node);
    // One signal for the undo and one for the redo.
    EXPECT_EQ(changes, 2);

    // With the list shortened meanwhile, the layer goes to the end.
    facade().undo();
    // Undo left layers 1 and 2 in the list. takeFirst hands over the record without deleting it,
    // so the test does. The layer had stood at index 1, which an empty list no longer has, and
    // redo must cope with that.
    delete project().lst3DModels.takeFirst();
    delete project().lst3DModels.takeFirst();
    facade().redo();
    EXPECT_EQ(modelLayerIds(), (std::vector<int>{3}));
}
