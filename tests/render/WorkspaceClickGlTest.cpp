// Clicks and drags resolved by real frames in a work frame at (100, 50, 0):
// the hover result reused only where it was taken and while the scene's
// geometry is as it was drawn, groups, the
// centre-to-centre picking states, the rubber band, and a model numbered
// after a node without geometry.
#include "tests/render/WorkspaceGlFixture.h"

#include "render/gizmo/GizmoController.h"

#include "render/core/Geometry.h"
#include "render/core/Material.h"
#include "scene/Sigs.h"

#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace workspace_gl;

using ClickSelect = WorkspaceGl;

bool selectedExactly(Scene& scene, std::vector<Mesh*> expected)
{
    std::vector<Mesh*> actual = scene.selectedMeshes;
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    return actual == expected;
}

} // namespace

TEST_F(ClickSelect, TheHoverResultIsReusedOnlyWhereAndAsItWasTaken)
{
    // The hover result over empty floor arrives first; a box then appears
    // under the cursor without a frame in between.
    const glm::ivec2 spot = mouseAt(glm::vec3(-60, -60, 5));
    moveMouse(spot);
    ASSERT_TRUE(frameUntilHover());
    EXPECT_TRUE(app->hover.hoveredMeshIds.empty());
    Mesh* box = solidBox(*app->scene, glm::vec3(-80, -80, 0), glm::vec3(-40, -40, 10),
                         glm::vec3(1, 0, 0), "box");

    // Same spot: the empty hover result was drawn before the box came, so
    // the click picks afresh and finds the box.
    click(spot);
    EXPECT_TRUE(selectedExactly(*app->scene, {box}));

    // A hover result over the box, then the box moved away (as a typed
    // move does) without a frame in between: the click picks afresh, and
    // the spot holds nothing.
    click(mouseAt(glm::vec3(60, 60, 5)));
    EXPECT_TRUE(app->scene->selectedMeshes.empty());
    moveMouse(spot);
    for (int i = 0; i < 50 && app->hover.hoveredMeshIds.empty(); ++i)
        host->frame();
    ASSERT_EQ(app->hover.hoveredMeshIds, std::vector<std::string>{box->uuid});
    box->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(200, 0, 0)) * box->worldMatrix,
                      true);
    click(spot);
    EXPECT_TRUE(app->scene->selectedMeshes.empty());
    // One pixel away the click picks afresh as well.
    click(spot + glm::ivec2(1, 0));
    EXPECT_TRUE(app->scene->selectedMeshes.empty());
}

TEST_F(ClickSelect, AGroupMemberSelectsTheGroupAndShiftTogglesEveryMember)
{
    Mesh* a = solidBox(*app->scene, glm::vec3(-60, -50, 0), glm::vec3(-20, -30, 10),
                       glm::vec3(1, 0, 0), "a");
    Mesh* b = solidBox(*app->scene, glm::vec3(20, -50, 0), glm::vec3(60, -30, 10),
                       glm::vec3(0, 0, 1), "b");
    Mesh* lone = solidBox(*app->scene, glm::vec3(30, 40, 0), glm::vec3(50, 60, 10),
                          glm::vec3(0, 1, 0), "lone");
    app->scene->makeGroup({a, b}, -1);
    // These clicks land on the selection's middle, where the transform
    // gizmo would take them.
    app->gizmoController->setEnabled(false);
    host->frame();

    click(mouseAt(glm::vec3(-40, -40, 10)));
    EXPECT_TRUE(selectedExactly(*app->scene, {a, b}));
    EXPECT_EQ(app->gizmoController->boundMeshes.size(), 2u);
    // The pivot is the centre of the selection's world box.
    EXPECT_NEAR(glm::length(app->camera->rotationCenter - glm::vec3(100, 10, 5)), 0.0f, 1e-3f);

    click(mouseAt(glm::vec3(40, 50, 10)), true);
    EXPECT_TRUE(selectedExactly(*app->scene, {a, b, lone}));
    click(mouseAt(glm::vec3(40, -40, 10)), true);
    EXPECT_TRUE(selectedExactly(*app->scene, {lone}));
    // Shift on the only selected mesh empties the selection and resets the
    // pivot.
    click(mouseAt(glm::vec3(40, 50, 10)), true);
    EXPECT_TRUE(app->scene->selectedMeshes.empty());
    EXPECT_EQ(app->camera->rotationCenter, glm::vec3(0.0f));
}

TEST_F(ClickSelect, CentreToCentrePicksTheSourceThenTheTargets)
{
    Mesh* source = solidBox(*app->scene, glm::vec3(-60, -50, 0), glm::vec3(-20, -30, 10),
                            glm::vec3(1, 0, 0), "source");
    Mesh* target = solidBox(*app->scene, glm::vec3(20, -50, 0), glm::vec3(60, -30, 10),
                            glm::vec3(0, 0, 1), "target");
    std::vector<Mesh*> sources, targets;
    boost::signals2::scoped_connection s =
        Sigs::get()->sigAlignSourcePicked.connect([&](Mesh* m) { sources.push_back(m); });
    boost::signals2::scoped_connection t =
        Sigs::get()->sigAlignTargetPicked.connect([&](Mesh* m) { targets.push_back(m); });
    app->scene->selectMeshes({source}, true);
    app->gizmoController->setEnabled(false);
    host->frame();
    const glm::ivec2 onSource = mouseAt(glm::vec3(-40, -40, 10));
    const glm::ivec2 onTarget = mouseAt(glm::vec3(40, -40, 10));

    // 1: the selected mesh becomes the source.
    app->centerToCenterMode = 1;
    click(onSource);
    EXPECT_EQ(sources, std::vector<Mesh*>{source});
    EXPECT_EQ(app->scene->centerMoveSourceId, source->uuid);
    EXPECT_EQ(app->scene->centerMoveState, 2);
    EXPECT_TRUE(app->scene->centerMoveActive);
    EXPECT_EQ(app->centerToCenterMode, 1);
    EXPECT_EQ(app->camera->rotationCenter, glm::vec3(0.0f));

    // 2: one target, then the picking ends.
    app->centerToCenterMode = 2;
    click(onTarget);
    EXPECT_EQ(targets, std::vector<Mesh*>{target});
    EXPECT_EQ(app->centerToCenterMode, 0);
    EXPECT_FALSE(app->scene->centerMoveActive);
    EXPECT_EQ(app->scene->centerMoveState, 0);

    // 3: every click names a target and the state stays; an empty click
    // names none. The selection is never touched.
    app->centerToCenterMode = 3;
    click(onTarget);
    click(onSource);
    click(mouseAt(glm::vec3(-100, 100, 0)));
    EXPECT_EQ(targets, (std::vector<Mesh*>{target, target, source}));
    EXPECT_EQ(app->centerToCenterMode, 3);
    EXPECT_TRUE(selectedExactly(*app->scene, {source}));
}

TEST_F(ClickSelect, ARubberBandDownwardTakesEnclosedMeshesUpwardTouchedOnes)
{
    Mesh* inside = solidBox(*app->scene, glm::vec3(-110, -50, 0), glm::vec3(-90, -30, 10),
                            glm::vec3(1, 0, 0), "inside");
    Mesh* crossed = solidBox(*app->scene, glm::vec3(-70, -50, 0), glm::vec3(-50, -30, 10),
                             glm::vec3(0, 0, 1), "crossed");
    Mesh* outside = solidBox(*app->scene, glm::vec3(-40, -50, 0), glm::vec3(-25, -30, 10),
                             glm::vec3(0, 1, 0), "outside");
    host->frame();
    // The band runs from left of `inside` to the middle of `crossed`.
    const glm::ivec2 upperLeft = mouseAt(glm::vec3(-130, -20, 10));
    const glm::ivec2 lowerMiddle = mouseAt(glm::vec3(-60, -60, 10));
    const glm::ivec2 lowerLeft(upperLeft.x, lowerMiddle.y);
    const glm::ivec2 upperMiddle(lowerMiddle.x, upperLeft.y);

    struct Drag
    {
        const char* name;
        glm::ivec2 from, to;
        std::vector<Mesh*> selected;
    };
    for (const Drag& drag : {Drag{"downward", upperLeft, lowerMiddle, {inside}},
                             Drag{"upward", lowerLeft, upperMiddle, {inside, crossed}}}) {
        SCOPED_TRACE(drag.name);
        app->scene->unselectMeshes();
        app->inputMouse(drag.from.x, drag.from.y, 0, 1);
        const glm::ivec2 half = (drag.from + drag.to) / 2;
        app->inputMouse(half.x, half.y, -1, -1);
        app->inputMouse(drag.to.x, drag.to.y, -1, -1);
        app->inputMouse(drag.to.x, drag.to.y, 0, 0);
        host->frame();
        EXPECT_TRUE(selectedExactly(*app->scene, drag.selected));
        EXPECT_EQ(std::count(app->scene->selectedMeshes.begin(), app->scene->selectedMeshes.end(),
                             outside),
                  0);
    }
}

TEST_F(ClickSelect, AModelAfterANodeWithoutGeometryIsPicked)
{
    // An empty node with a child, then the model: the ids drawn for the
    // model must still be the ones the decoding gives it.
    auto* empty = new Mesh(new Geometry(), new Material(), MeshType::Model);
    empty->name = "empty";
    app->scene->addToCoordinate(empty);
    auto* child =
        new Mesh(new CubeGeometry(glm::vec3(-60, -50, 0), glm::vec3(-40, -30, 10)),
                 new MeshBasicMaterial(glm::vec3(0, 1, 0), std::string()), MeshType::Model);
    child->name = "child";
    empty->add(child);
    child->updateBoundingBox();
    Mesh* model = solidBox(*app->scene, glm::vec3(20, -50, 0), glm::vec3(60, -30, 10),
                           glm::vec3(1, 0, 0), "model");
    host->frame();

    click(mouseAt(glm::vec3(40, -40, 10)));
    EXPECT_TRUE(selectedExactly(*app->scene, {model}));
    click(mouseAt(glm::vec3(-50, -40, 10)));
    EXPECT_TRUE(selectedExactly(*app->scene, {child}));
}
