// Fitting the workspace to a new stock size: grid, gizmos, coordinate
// systems, rotary-axis circles and camera, over a headless workspace.
#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"

#include "scene/AxisNodeMesh.h"
#include "scene/Sigs.h"
#include "workspace/Interaction.h"
#include "workspace/commands/ChangeGridCommand.h"
#include "workspace/commands/CommandManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The facade is a singleton whose state would leak from test to test, so it is reset on both
// sides. The workspace is a member, built before SetUp and destroyed after TearDown, and so is
// alive during both resets.
class GridResize : public ::testing::Test
{
protected:
    void SetUp() override { resetFacadeState(); }
    void TearDown() override { resetFacadeState(); }

    Interaction& facade() { return *Interaction::getInstance(); }
    Scene& scene() { return *workspace.scene(); }
    glm::vec3 gridSize()
    {
        const glm::AABB box = workspace.gridBox();
        return box.max - box.min;
    }
    std::size_t axisCircles()
    {
        // Uses find because indexing the layer map would create an empty layer; a missing layer
        // counts as no circles.
        auto it = scene().layers.find("axis_circle");
        return it == scene().layers.end() ? 0u : it->second.size();
    }

    HeadlessWorkspace workspace;
};

} // namespace

TEST_F(GridResize, TheGridIsCentredOnTheOriginAndAResizeIsNotUndoable)
{
    facade().changeGrid(100.0f, 60.0f, 20.0f, true, true);
    EXPECT_EQ(gridSize(), glm::vec3(100.0f, 60.0f, 20.0f));
    // Half of each size lies on either side of the origin: 100 x 60 x 20 starts at (-50, -30,
    // -10).
    EXPECT_EQ(workspace.gridBox().min, glm::vec3(-50.0f, -30.0f, -10.0f));
    facade().changeGrid(200.0f, 100.0f, 20.0f, true, true);
    CommandManager::instance()->undo();
    EXPECT_EQ(gridSize(), glm::vec3(200.0f, 100.0f, 20.0f));
    EXPECT_TRUE(CommandManager::instance()->undoStack.empty());
}

TEST_F(GridResize, HandedToAnEmptyHistoryItRunsAndIsDropped)
{
    // Goes through the command manager directly, not the facade, to show that the command is run
    // on being added and still leaves no undo entry.
    CommandManager::instance()->add(
        new ChangeGridCommand(&scene(), glm::vec3(80.0f, 40.0f, 10.0f), true, true));
    EXPECT_EQ(gridSize(), glm::vec3(80.0f, 40.0f, 10.0f));
    EXPECT_TRUE(CommandManager::instance()->undoStack.empty());
}

TEST_F(GridResize, CoordinateSystemsKeepTheirOctant)
{
    // Only the signs of the position matter: (+, -, 0) in a 200 x 100 stock lands on (100, -50,
    // 0), half the size on each axis, and a zero stays zero.
    const std::string moved = scene().addCoordinate(glm::vec3(10.0f, -10.0f, 0.0f),
                                                    glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "");
    ASSERT_FALSE(moved.empty());
    facade().changeGrid(200.0f, 100.0f, 20.0f, true, true);
    EXPECT_EQ(scene().getCoordinateById(moved)->getPosWorld(), glm::vec3(100.0f, -50.0f, 0.0f));
    // The one at the origin stays there.
    EXPECT_EQ(scene().getCoordinateById(workspace.coordinateId)->getPosWorld(), glm::vec3(0.0f));
}

TEST_F(GridResize, GizmosFollowTheProjectKindAndThereAreNeverMoreThanTwoAxisCircles)
{
    // With the last flag false the project is rotary: two circles appear and the half size keeps x
    // alone, (100, 0, 0). With it true, as at the end of this test, the circles go and all three
    // axes count.
    facade().changeGrid(200.0f, 100.0f, 40.0f, true, false);
    EXPECT_EQ(axisCircles(), 2u);
    ASSERT_FALSE(workspace.halfSizes.empty());
    EXPECT_EQ(workspace.halfSizes.back(), glm::vec3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(workspace.workAreaSizes.back(), glm::vec3(200.0f, 100.0f, 40.0f));
    EXPECT_EQ(workspace.rulerAreas.back(), glm::vec4(0.0f, 200.0f, 0.0f, 40.0f));
    // The circles mark the two ends of the rotary stock.
    const std::vector<Mesh*>& circles = scene().layers["axis_circle"];
    EXPECT_NEAR(circles[1]->getWorldBounds().getCenter().x -
                    circles[0]->getWorldBounds().getCenter().x,
                200.0f, 1e-3);

    // Another rotary resize must replace the pair of circles, not add a second one.
    facade().changeGrid(300.0f, 100.0f, 40.0f, true, false);
    EXPECT_EQ(axisCircles(), 2u);
    facade().changeGrid(300.0f, 100.0f, 40.0f, true, true);
    EXPECT_EQ(axisCircles(), 0u);
    EXPECT_EQ(workspace.halfSizes.back(), glm::vec3(150.0f, 50.0f, 20.0f));
    EXPECT_GE(workspace.gizmoUpdates, 3);
}

TEST_F(GridResize, LabelSpritesFollowTheirGizmoMeshes)
{
    Mesh* gizmo = new Mesh("gizmo", nullptr, MeshType::Model);
    gizmo->setPosWorld(glm::vec3(7.0f, 8.0f, 9.0f));
    Mesh* sprite = new Mesh("sprite", nullptr, MeshType::Model);
    scene().add("axis_sprite", sprite);
    // The gizmo is known to the workspace only and was never added to the scene, so the test
    // deletes it itself. The sprite takes its position from it during the resize.
    workspace.collectionMeshes = {gizmo};
    facade().changeGrid(100.0f, 100.0f, 10.0f, true, true);
    EXPECT_EQ(sprite->getPosWorld(), glm::vec3(7.0f, 8.0f, 9.0f));
    delete gizmo;
}

TEST_F(GridResize, TheCameraLooksFromAboveAtTheWorkAreaWithAMargin)
{
    struct Case
    {
        glm::vec3 size;
        float viewportWidth, viewportHeight;
        glm::vec2 extent;
        float width, height;
    };
    // The margin is 300: 1000 + 300 = 1300 wide, and a 2:1 view makes that 650 high. For 100 x 400
    // the height decides, 400 + 300 = 700, and the width becomes 1400. Sizes lose their fraction
    // first, so 100.9 counts as 100.
    const Case cases[] = {
        // Wide work area in a 2:1 view: the height follows the width.
        {{1000.0f, 100.0f, 10.0f}, 1200.0f, 600.0f, {1000.0f, 100.0f}, 1300.0f, 650.0f},
        // Whole millimetres; the width follows the height.
        {{100.9f, 50.2f, 10.0f}, 800.0f, 800.0f, {100.0f, 50.0f}, 400.0f, 400.0f},
        {{100.0f, 400.0f, 10.0f}, 1200.0f, 600.0f, {100.0f, 400.0f}, 1400.0f, 700.0f},
        // A view without height is fitted as square.
        {{100.0f, 50.0f, 10.0f}, 800.0f, 0.0f, {100.0f, 50.0f}, 400.0f, 400.0f},
    };
    Camera& camera = *workspace.camera();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " in "
                                        << c.viewportWidth << " x " << c.viewportHeight);
        camera.viewportWidth = c.viewportWidth;
        camera.viewportHeight = c.viewportHeight;
        // An eye position the fit would not choose, so a camera left where it was is noticed.
        camera.eye = glm::vec3(5.0f);
        facade().changeGrid(c.size.x, c.size.y, c.size.z, true, true);
        EXPECT_EQ(workspace.workAreaExtent, c.extent);
        EXPECT_FLOAT_EQ(camera.orthoRight - camera.orthoLeft, c.width);
        EXPECT_FLOAT_EQ(camera.orthoTop - camera.orthoBottom, c.height);
        // The home view keeps half extents, measured from its centre, so that going home gives the
        // fitted view again.
        EXPECT_FLOAT_EQ(camera.homeOrtho[1], c.width / 2.0f);
        EXPECT_FLOAT_EQ(camera.homeOrtho[2], c.height / 2.0f);
        // A viewport without height could bring a division by zero, which would show up here as
        // infinity or NaN.
        EXPECT_TRUE(std::isfinite(camera.eye.x) && std::isfinite(camera.eye.z));
        EXPECT_NE(camera.eye, glm::vec3(5.0f));
    }
}

TEST_F(GridResize, WithoutAGridOnlyTheCameraIsFitted)
{
    Mesh* grid = scene().getMeshByName("grid");
    // Taking the mesh out of the scene does not free it, so it is deleted separately. The rotary
    // flag below would normally bring circles; without a grid none appear.
    scene().remove(grid);
    delete grid;
    facade().changeGrid(1000.0f, 100.0f, 10.0f, true, false);
    EXPECT_EQ(axisCircles(), 0u);
    EXPECT_TRUE(workspace.halfSizes.empty());
    EXPECT_EQ(workspace.workAreaExtent, glm::vec2(1000.0f, 100.0f));
}

TEST_F(GridResize, UndoGoesBackToTheOldSizeAndTellsTheHub)
{
    facade().changeGrid(100.0f, 60.0f, 20.0f, true, true);
    // The old size is captured when the command is built, so it must be constructed before the
    // grid changes; redo then applies the new size.
    ChangeGridCommand command(&scene(), glm::vec3(300.0f, 200.0f, 50.0f), true, false);
    EXPECT_EQ(command.oldSize, glm::vec3(100.0f, 60.0f, 20.0f));
    command.redo();
    glm::vec3 told(0.0f);
    // Connected after redo, so the size received can only come from undo. The scoped connection
    // ends before `told` goes out of scope, and the lambda never writes to a dead variable.
    boost::signals2::scoped_connection c =
        Sigs::get()->sigGridChanged.connect([&](glm::vec3 size) { told = size; });
    command.undo();
    EXPECT_EQ(gridSize(), glm::vec3(100.0f, 60.0f, 20.0f));
    EXPECT_EQ(told, glm::vec3(100.0f, 60.0f, 20.0f));
    // The command asked for a rotary project, whose half size would be (50, 0, 0). All three axes
    // here show that undo also returns to the gizmos of the earlier project kind.
    EXPECT_EQ(workspace.halfSizes.back(), glm::vec3(50.0f, 30.0f, 10.0f));
}
