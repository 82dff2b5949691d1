// Transforms and stock fitting through the facade: centring for every kind
// of work origin, typed rotation, the out-of-stock tests, alignment without
// empty undo steps, scaling to the stock (a stock of size 0 leaves the
// model alone), the long-axis turn and the refit after a stock change.

#include "tests/support/FacadeView.h"
#include "tests/workspace/FacadeScene.h"

#include "geometry/GizmoMath.h"
#include "geometry/StockFit.h"
#include "model/Coordinates.h"
#include "project/ProjectManager.h"
#include "render/gizmo/GizmoController.h"
#include "scene/GridMesh.h"
#include "scene/Sigs.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"

#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include <boost/signals2/connection.hpp>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

using facadetest::FacadeScene;

// Checks each component on its own, so a failure shows which axis is off. Sizes and angles read
// after a turn pass a looser 0.01.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 0.001f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Recomputes the box before reading it, so the centre belongs to the mesh's present transform and
// not to bounds taken before a move.
glm::vec3 centreOf(Mesh* mesh)
{
    mesh->updateBoundingBox();
    return mesh->getWorldBounds().getCenter();
}

// A 100 x 60 x 20 stock whose minimum corner lies at the work origin's
// x and y, under a project whose current system has origin choice 0.
class StockAlign : public ::testing::Test
{
protected:
    // The history and the project belong to singletons that outlive each test, so both are reset
    // first. The project reference is taken only after that reset, and the new coordinate system
    // is entered under the project's current angle, so that later changes through `coordinates`
    // act on the current system.
    void SetUp() override
    {
        CommandManager::instance()->clearHistory();
        ProjectManager::getInstance().resetProjectInfo();
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        coordinates = new Coordinates();
        project.lstCoordinate.insert(project.emCurMachiningAngle, coordinates);
        grid = dynamic_cast<GridMesh*>(work.scene()->getMeshByName("grid"));
        ASSERT_NE(grid, nullptr);
        // The top of the stock lies at z 0 and its centre at (50, 30, -10); the expected positions
        // in the tests follow from these two corners.
        grid->changeTo(glm::vec3(0.0f, 0.0f, -20.0f), glm::vec3(100.0f, 60.0f, 0.0f));
        work.app.gizmoController->anchorMode = 0;
        work.app.gizmoController->setEnabled(true);
    }
    // Runs before the fixture's members are destroyed, so the undo history is emptied while the
    // scene its steps worked on still exists.
    void TearDown() override
    {
        CommandManager::instance()->clearHistory();
        ProjectManager::getInstance().resetProjectInfo();
    }

    void setOrigin(int origin) { coordinates->setOriginPoint(static_cast<OriginPoint>(origin)); }

    // A selected box of the kind centred on `centre` with the given size.
    Mesh* selectedBox(int kind, glm::vec3 centre, glm::vec3 size = glm::vec3(10.0f))
    {
        Mesh* mesh = work.box(kind, centre - size / 2.0f, centre + size / 2.0f);
        work.scene()->selectMeshes({mesh}, true);
        return mesh;
    }

    FacadeScene work;
    // Must stay below `work`: members are initialised in the order of their declaration, and this
    // initialiser already uses the view inside `work.app`.
    Interaction* facade =
        &facadeWorkingWith(*Interaction::getInstance(), work.app.workspaceView.get());
    Coordinates* coordinates = nullptr;
    GridMesh* grid = nullptr;
};

// Runs each origin through one of two facade calls and compares where the box's centre ends up.
// With origin 0 the target is the stock centre (50, 30, -10); origin 2 gives x and y 0, and origin
// 4 gives (-50, -30). Origin 15 leaves the box where it was.
TEST_F(StockAlign, CentringForEachWorkOrigin)
{
    // Anchors start at (10, 10, 0); flat meshes keep their height.
    struct Row
    {
        int origin;
        // True calls quickAlignSelectedToStockCenter, false calls moveModeltoCenter. The two
        // differ for origin 12, which ends at x 50 by the first and at x -50 by the second.
        bool quick;
        int kind;
        // For origins from 10 up, z holds as written only in the quick rows of 10 and 12; the loop
        // replaces it with the starting height in the others.
        glm::vec3 expected;
    };
    const int M = MeshType::Model, V = MeshType::Vector2D;
    const Row rows[] = {
        {0, false, M, {50.0f, 30.0f, -10.0f}},  {0, false, V, {50.0f, 30.0f, 0.0f}},
        {0, true, M, {50.0f, 30.0f, -10.0f}},   {2, false, M, {0.0f, 0.0f, -10.0f}},
        {4, true, M, {-50.0f, -30.0f, -10.0f}}, {10, false, M, {0.0f, 30.0f, 0.0f}},
        {10, true, M, {0.0f, 30.0f, 0.0f}},     {11, false, M, {50.0f, 0.0f, 0.0f}},
        {12, false, M, {-50.0f, 0.0f, 0.0f}},   {12, true, M, {50.0f, 0.0f, 0.0f}},
        {14, false, M, {-50.0f, 0.0f, 0.0f}},   {15, false, M, {10.0f, 10.0f, 0.0f}},
        {15, true, M, {10.0f, 10.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "origin " << row.origin << (row.quick ? " quick" : "")
                                        << " kind " << row.kind);
        setOrigin(row.origin);
        // Starting at 3 tells a height that was set to 0 from one that was left alone; from 0 both
        // would look the same.
        const float height = row.origin >= 10 ? 3.0f : 0.0f; // off the rotary axis
        Mesh* mesh = selectedBox(row.kind, glm::vec3(10.0f, 10.0f, height),
                                 row.kind == V ? glm::vec3(10.0f, 10.0f, 0.0f) : glm::vec3(10.0f));
        // Puts the gizmo into rotate mode first, so that finding it in translate mode afterwards
        // proves that moveModeltoCenter switched it.
        work.app.gizmoController->setMode(ImGuizmo::ROTATE_X | ImGuizmo::ROTATE_Y |
                                          ImGuizmo::ROTATE_Z);
        if (row.quick)
            facade->quickAlignSelectedToStockCenter();
        else
            facade->moveModeltoCenter(row.origin);
        glm::vec3 expected = row.expected;
        // moveModeltoCenter leaves the height of the rotary origins alone.
        if (row.origin >= 10 && !row.quick)
            expected.z = height;
        // The quick call does not move the box for origin 15, so its height stays 3 instead of
        // dropping to 0.
        if (row.origin == 15 && row.quick)
            expected.z = height;
        expectNear(centreOf(mesh), expected);
        if (!row.quick) {
            EXPECT_EQ(work.app.gizmoController->operation,
                      row.kind == V ? (ImGuizmo::TRANSLATE_X | ImGuizmo::TRANSLATE_Y)
                                    : static_cast<int>(ImGuizmo::TRANSLATE));
        }
        // The scene lasts for the whole loop, so the box of this row is deselected and hidden
        // before the next one is added.
        work.scene()->unselectMeshes();
        mesh->show(false);
    }
}

TEST_F(StockAlign, GizmoPositionAndTypedTransforms)
{
    // With nothing selected the position reads as zero.
    EXPECT_EQ(facade->getSelectedGizmoPositionInCoordinate(), glm::vec3(0.0f));
    Mesh* mesh = selectedBox(MeshType::Model, glm::vec3(10.0f, 10.0f, 0.0f));
    expectNear(facade->getSelectedGizmoPositionInCoordinate(), glm::vec3(10.0f, 10.0f, 0.0f));

    // One turn only, about Y, though all three values are given.
    facade->setRotationWorld(10.0f, 20.0f, 30.0f);
    float t[3], r[3], s[3];
    // Fills translation, rotation in degrees and scale, in that order. The angles in `r` are also
    // the input of the typed transform further down.
    ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(mesh->worldMatrix), t, r, s);
    EXPECT_NEAR(r[0], 0.0f, 0.01f);
    EXPECT_NEAR(r[1], 20.0f, 0.01f);
    EXPECT_NEAR(r[2], 0.0f, 0.01f);

    // Rotate mode with the angles it has already: nothing turns, the
    // selection is still announced.
    facade->setTransformType(false, true, true);
    EXPECT_EQ(work.app.gizmoController->operation,
              ImGuizmo::ROTATE_X | ImGuizmo::ROTATE_Y | ImGuizmo::ROTATE_Z);
    // Connected only now, so that earlier announcements are not counted. The scoped connection is
    // destroyed before the counter it captures by reference.
    int announced = 0;
    boost::signals2::scoped_connection heard =
        Sigs::get()->sigSelectMeshes.connect([&announced](std::vector<Mesh*>) { ++announced; });
    const glm::mat4 before = mesh->worldMatrix;
    // An angle 0.005 degrees off counts as unchanged, and the matrix must stay exactly equal. The
    // zeros given for position and scale must have no effect in rotate mode; a scale of 0 would
    // otherwise collapse the mesh.
    facade->setTransform(0, 0, 0, r[0] + 0.005f, r[1], r[2], 0, 0, 0);
    EXPECT_EQ(mesh->worldMatrix, before);
    EXPECT_EQ(announced, 1);

    // The orientation reset undoes the turn as one step; on an upright
    // mesh it records nothing.
    const std::size_t steps = CommandManager::instance()->undoStack.size();
    facade->resetSelectedOrientation();
    EXPECT_EQ(CommandManager::instance()->undoStack.size(), steps + 1);
    ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(mesh->worldMatrix), t, r, s);
    expectNear(glm::vec3(r[0], r[1], r[2]), glm::vec3(0.0f), 0.01f);
    facade->resetSelectedOrientation();
    EXPECT_EQ(CommandManager::instance()->undoStack.size(), steps + 1);

    // With all flags false the gizmo is switched off; the first flag alone switches it on again in
    // translate mode.
    facade->setTransformType(false, false, false);
    EXPECT_FALSE(work.app.gizmoController->enabled);
    facade->setTransformType(true, false, false);
    EXPECT_TRUE(work.app.gizmoController->enabled);
    EXPECT_EQ(work.app.gizmoController->operation, static_cast<int>(ImGuizmo::TRANSLATE));
}

TEST_F(StockAlign, OutOfStockTestsAllowOneThousandth)
{
    struct Row
    {
        // How far the box reaches past the stock at low x and low z at once: 0.0011 puts those
        // sides at -0.0011 and -20.0011. The value 0.001 sits on the limit and still counts as
        // inside.
        float beyond;
        bool outXY;
        bool outZ;
    };
    for (const Row& row :
         {Row{0.0f, false, false}, Row{0.001f, false, false}, Row{0.0011f, true, true}}) {
        SCOPED_TRACE(row.beyond);
        // The remaining sides lie within the stock or flush with it, as y from 0 to 60 does, so
        // only the two shifted sides can decide the result.
        Mesh* mesh = work.box(MeshType::Model, glm::vec3(-row.beyond, 0.0f, -20.0f - row.beyond),
                              glm::vec3(50.0f, 60.0f, 0.0f));
        work.scene()->selectMeshes({mesh}, true);
        EXPECT_EQ(facade->isSelectedOutOfStockXY(), row.outXY);
        EXPECT_EQ(facade->isSelectedOutOfStockZ(), row.outZ);
        // The last pass leaves nothing selected, which the check after the loop depends on.
        work.scene()->unselectMeshes();
        mesh->show(false);
    }
    EXPECT_FALSE(facade->isSelectedOutOfStockXY()); // nothing selected

    // The 2D test has no tolerance; touching is not outside, above is not.
    const glm::AABB stock(glm::vec3(0.0f, 0.0f, -20.0f), glm::vec3(100.0f, 60.0f, 0.0f));
    struct Rect
    {
        glm::vec3 low, high;
        bool outside;
    };
    // The first rectangle shares the side x 100 and is not outside; starting 0.0001 further out,
    // it is. The next three repeat this at low x, high y and low y. The last floats 50 above the
    // stock, but only x and y count.
    const Rect rects[] = {
        {{100.0f, 0.0f, 0.0f}, {110.0f, 10.0f, 0.0f}, false},
        {{100.0001f, 0.0f, 0.0f}, {110.0f, 10.0f, 0.0f}, true},
        {{-10.0f, 0.0f, 0.0f}, {-0.0001f, 10.0f, 0.0f}, true},
        {{0.0f, 60.0001f, 0.0f}, {10.0f, 70.0f, 0.0f}, true},
        {{0.0f, -10.0f, 0.0f}, {10.0f, -0.0001f, 0.0f}, true},
        {{10.0f, 10.0f, 50.0f}, {20.0f, 20.0f, 60.0f}, false},
    };
    for (const Rect& rect : rects)
        EXPECT_EQ(stockfit::completelyOutside2D(stock, glm::AABB(rect.low, rect.high)),
                  rect.outside)
            << rect.low.x << " " << rect.low.y;
}

TEST_F(StockAlign, AlignmentMovesTheAnchorOnceAndLeavesNoEmptyUndoStep)
{
    setOrigin(2);
    Mesh* mesh = selectedBox(MeshType::Model, glm::vec3(10.0f, 10.0f, 0.0f));
    // The second flag is off, so the depth 0.5 is not applied and z stays 0.
    facade->alignSelectedToStock(true, false, 0.5f);
    expectNear(centreOf(mesh), glm::vec3(0.0f, 0.0f, 0.0f));
    // Taken after the first alignment: the repeated call finds the mesh already in place and must
    // add no step.
    const std::size_t steps = CommandManager::instance()->undoStack.size();
    facade->alignSelectedToStock(true, false, 0.5f);
    EXPECT_EQ(CommandManager::instance()->undoStack.size(), steps);

    setOrigin(0);
    facade->alignSelectedToStock(true, true, 0.5f);
    // The depth is measured from the stock top at z 0 to the anchor, the centre of the box. That
    // gives -0.5; measured to the top of the box it would be -5.5.
    expectNear(centreOf(mesh), glm::vec3(50.0f, 30.0f, -0.5f));
}

TEST_F(StockAlign, ScalingToTheStockFillsNinetyPercentAndNeverShrinksToAPoint)
{
    StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    stock.StockShape = RoundBar;
    stock.diameter = 50.0;
    stock.length = 200.0;
    Mesh* mesh = selectedBox(MeshType::Model, glm::vec3(0.0f), glm::vec3(100.0f));
    facade->autoScaleObjectToStockSize();
    mesh->updateBoundingBox();
    const glm::vec3 size = mesh->getWorldBounds().getDiagonal();
    // A square inside a circle of diameter 50 has a side of 35.36, and 90 percent of that is
    // 31.82, so the 100 cube shrinks by 0.318. The length of 200 would allow 1.8, so the diameter
    // decides.
    EXPECT_NEAR(size.x / 100.0f, 0.9f * 50.0f / std::sqrt(2.0f) / 100.0f, 0.0005f); // 0.318
    // One factor serves all axes, so the cube stays a cube.
    EXPECT_NEAR(size.z, size.x, 0.001f);

    // A stock of size 0 (a missing record) or a flat selection change
    // nothing.
    for (double diameter : {0.0, -10.0}) {
        stock.diameter = diameter;
        facade->autoScaleObjectToStockSize();
        mesh->updateBoundingBox();
        expectNear(mesh->getWorldBounds().getDiagonal(), size);
    }
    stock.StockShape = Square;
    // A thickness of 0 gives no usable ratio on z, so the size must stay as it is.
    Mesh* flat = selectedBox(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(10.0f, 10.0f, 0.0f));
    facade->autoScaleObjectToStockSize();
    flat->updateBoundingBox();
    expectNear(flat->getWorldBounds().getDiagonal(), glm::vec3(10.0f, 10.0f, 0.0f));

    // The factor itself: finite and above 0 only.
    EXPECT_FALSE(stockfit::fitFactor(glm::vec3(10.0f), glm::vec3(0.0f)).has_value());
    // NaN fails every ordered comparison, so a test for "0 or less" alone would let it through.
    EXPECT_FALSE(stockfit::fitFactor(glm::vec3(10.0f), glm::vec3(NAN)).has_value());
    // 0.9 * 10 / 9 is 1, which would change nothing, so no factor is returned.
    EXPECT_FALSE(stockfit::fitFactor(glm::vec3(9.0f), glm::vec3(10.0f)).has_value()); // 1
    EXPECT_NEAR(*stockfit::fitFactor(glm::vec3(10.0f), glm::vec3(20.0f)), 1.8f, 1e-5f);
}

TEST_F(StockAlign, LongAxisTurnsOntoX)
{
    struct Row
    {
        glm::vec3 size;
        // Index of the axis to turn about: 2 is Z, which brings a long Y onto X, and 1 is Y, which
        // does so for a long Z. It is empty when X is already as long as the longest side.
        std::optional<int> axis;
    };
    const Row rows[] = {{{10.0f, 50.0f, 20.0f}, 2},
                        {{10.0f, 20.0f, 50.0f}, 1},
                        {{50.0f, 50.0f, 10.0f}, std::nullopt}};
    for (const Row& row : rows)
        EXPECT_EQ(stockfit::longAxisTurn(row.size), row.axis);

    Mesh* mesh = selectedBox(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f, 50.0f, 20.0f));
    facade->autoRotateLongAxisHorizontal();
    mesh->updateBoundingBox();
    // x and y have changed places and z is still 20, which shows a quarter turn about Z.
    expectNear(mesh->getWorldBounds().getDiagonal(), glm::vec3(50.0f, 10.0f, 20.0f), 0.01f);
}

TEST_F(StockAlign, RefitAfterAStockChangeOnlyInThreeAxisProjectsThatPlaceModels)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    Mesh* mesh =
        work.box(MeshType::Model, glm::vec3(150.0f, 0.0f, -5.0f), glm::vec3(160.0f, 10.0f, 5.0f));
    auto* layer = new Graphics();
    // The layer names the mesh by its uuid, and through this list the refit finds it, since the
    // test never selects it.
    layer->setMeshesUuidList({mesh->uuid});
    project.lst3DModels.append(layer);
    Mesh* other = work.box(MeshType::Model);
    // Selecting a different mesh lets the first check show that a refit which does nothing also
    // leaves the selection alone.
    work.scene()->selectMeshes({other}, true);

    project.b4DType = true;
    facade->autoProcessOnStockSizeChanged(true, true);
    expectNear(centreOf(mesh), glm::vec3(155.0f, 5.0f, 0.0f));
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{other}));

    project.b4DType = false;
    project.stModelAutoProcess.bAutoAlign = false;
    facade->autoProcessOnStockSizeChanged(true, true);
    expectNear(centreOf(mesh), glm::vec3(155.0f, 5.0f, 0.0f));

    project.stModelAutoProcess.bAutoAlign = true;
    facade->autoProcessOnStockSizeChanged(true, false);
    // The box moves to the middle of the stock in x and y and keeps its height of 0. The selection
    // is left empty, not handed back to `other`.
    expectNear(centreOf(mesh), glm::vec3(50.0f, 30.0f, 0.0f));
    EXPECT_TRUE(facade->getSelectedMeshes().empty());
}

TEST_F(StockAlign, LargestFlatSideTurnsDown)
{
    using Faces = std::vector<std::pair<glm::vec3, float>>;
    const glm::vec3 down(0.0f, 0.0f, -1.0f);
    const glm::vec3 up(0.0f, 0.0f, 1.0f);
    // Already down: nothing to turn; no area: nothing either.
    EXPECT_FALSE(stockfit::faceDownTurn(Faces{{down, 10.0f}, {up, 5.0f}}).has_value());
    // The face has an area of 10, but its zero normal points nowhere, so there is no direction to
    // turn down.
    EXPECT_FALSE(stockfit::faceDownTurn(Faces{{glm::vec3(0.0f), 10.0f}}).has_value());
    // Equal areas up and down: the earlier direction (+Z) wins and the
    // plate is turned over.
    const auto over = stockfit::faceDownTurn(Faces{{up, 10.0f}, {down, 10.0f}});
    ASSERT_TRUE(over.has_value());
    // A w of 0 makes the matrix act on a direction, without any translation.
    expectNear(glm::vec3(*over * glm::vec4(up, 0.0f)), down);
    // A largest side facing +X is laid down; nearly aligned normals count.
    const auto side =
        stockfit::faceDownTurn(Faces{{glm::vec3(1.0f, 0.1f, 0.0f), 50.0f}, {down, 10.0f}});
    ASSERT_TRUE(side.has_value());
    // The given normal leans about 5.7 degrees from +X, yet exact +X must end up pointing down.
    // Turning the raw normal down instead would leave +X off by about 0.1, far beyond the
    // tolerance.
    expectNear(glm::vec3(*side * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)), down);
}

} // namespace
