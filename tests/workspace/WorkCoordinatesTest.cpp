// Work coordinate systems edited on the Design page: placements on the
// stock for every origin point, the grid of block and round bar, rotary
// sides removed with their layers and toolpath meshes, the flags a mode
// does not use, the current side after it was removed, and the switch to
// another side.
#include "tests/workspace/DesignBindingFixture.h"

#include "model/Pocket2DPath.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"

#include <QSignalSpy>

#include <cmath>
#include <string>

namespace {

using designbinding::DesignBindingFixture;

// Each test edits the work systems through page->sltEditCoordinate, whose arguments are the flags
// for sides 0 to 3, the origin point and the rotary switch. The result is then read back from two
// places that must agree: the project's lstCoordinate, keyed by side id, and the scene, where a
// system's node is found by the system's uuid.
class WorkCoordinates : public DesignBindingFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first and the block is written after it, so the 100 x 60 x 20
        // stock is what every test starts from. The expected placements below are halves of these
        // sizes: 50, 30 and 10.
        DesignBindingFixture::SetUp();
        block(100.0, 60.0, 20.0);
    }

    void block(double length, double width, double height)
    {
        StockInfo& stock = project().stStockInfo;
        stock.StockShape = Square;
        stock.length = length;
        stock.width = width;
        stock.height = height;
    }

    // value() with a default leaves the map alone when the id is missing. An indexing lookup could
    // insert a null entry, and the later checks on keys() and contains() would then see a side
    // that the edit did not make.
    Coordinates* side(int id) const { return project().lstCoordinate.value(id, nullptr); }

    // A missing side gives NaN in all three components. NaN fails every EXPECT_NEAR, so the test
    // reports a failure instead of following a null pointer or taking the zero vector for a real
    // placement.
    glm::vec3 centreOf(int id) const
    {
        const Coordinates* system = side(id);
        return system ? workspace->mainScene->getCoordibatePosition(system->getUuid())
                      : glm::vec3(NAN);
    }

    // An empty uuid counts as absent, so a false result alone does not prove a removal. Tests that
    // expect a mesh to go should first assert that it was there.
    bool inScene(const std::string& uuid) const
    {
        return !uuid.empty() && workspace->mainScene->getMeshById(uuid) != nullptr;
    }

    static void expectNear(const glm::vec3& got, const glm::vec3& want)
    {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
};

// The cases run one after another on the same project, so from the second one on the call moves
// systems that already exist. With half sizes 50, 30 and 10, point 0 puts the top system at (-50,
// -30, 10) and the bottom one at (50, -30, -10): x changes sign, y stays and z goes to the lower
// face.
TEST_F(WorkCoordinates, ThreeAxisSidesArePlacedOnTheRequestedPoint)
{
    struct Case
    {
        int origin;
        glm::vec3 top;
        glm::vec3 bottom;
        int storedTop;
        int storedBottom;
    };
    // The bottom system stores the top's point plus 5, so 0 pairs with 5 and 4 with 9. A request
    // for 7 is brought back to 2 for the top system and gives the same placements as a request for
    // 2.
    const Case cases[] = {
        {2, {0, 0, 10}, {0, 0, -10}, 2, 7},
        {0, {-50, -30, 10}, {50, -30, -10}, 0, 5},
        {1, {50, -30, 10}, {-50, -30, -10}, 1, 6},
        {3, {-50, 30, 10}, {50, 30, -10}, 3, 8},
        {4, {50, 30, 10}, {-50, 30, -10}, 4, 9},
        // The bottom face's points are read as the top face's.
        {7, {0, 0, 10}, {0, 0, -10}, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        page->sltEditCoordinate(true, true, false, false, OriginPoint(c.origin), false);
        ASSERT_NE(side(0), nullptr);
        ASSERT_NE(side(1), nullptr);
        expectNear(centreOf(0), c.top);
        expectNear(centreOf(1), c.bottom);
        EXPECT_EQ(side(0)->getOriginPoint(), c.storedTop);
        EXPECT_EQ(side(1)->getOriginPoint(), c.storedBottom);
        // The project keeps the point as it was requested. In the last case this is 7, while the
        // top system stores 2.
        EXPECT_EQ(project().emOriginPoint, c.origin);
        EXPECT_EQ(side(0)->getName(), QStringLiteral("TOP"));
        EXPECT_EQ(side(1)->getName(), QStringLiteral("BOTTOM"));
    }
    // The grid is checked once after the loop, because its size comes from the stock and not from
    // the origin point.
    const glm::AABB grid = workspace->gridBox();
    expectNear(grid.max - grid.min, glm::vec3(100.0f, 60.0f, 20.0f));
}

// A drawing under the top system: a new origin point leaves it where it
// lies on the stock, from every point to every other; the same point again
// on a resized stock (as a project opening sets it) moves the system's node
// with what it holds, as it always did.
using OriginChangeKeepsDrawing = WorkCoordinates;

TEST_F(OriginChangeKeepsDrawing, EveryNewOriginPointLeavesTheDrawingOnTheStock)
{
    // Puts the top system on the given point and hangs a fresh two-point line below its node. The
    // line's coordinates are local to the node, so its place on the stock depends on where the
    // node is. The transform is synced before the box is computed, so that the box is taken with
    // the parent's placement.
    const auto drawingUnder = [this](int origin) {
        page->sltEditCoordinate(true, false, false, false, OriginPoint(origin), false);
        AxisNodeMesh* node = workspace->mainScene->getCoordinateById(side(0)->getUuid());
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {glm::vec3(5, 7, 0), glm::vec3(25, 19, 0)};
        auto* drawing = new Mesh(geometry, nullptr, MeshType::Vector2D);
        node->add(drawing);
        drawing->syncTransform();
        drawing->updateBoundingBox();
        return drawing;
    };
    // The box is recomputed before each reading, so the comparison sees the mesh where it is now
    // and not where it was at the last update.
    const auto boundsOf = [](Mesh* mesh) {
        mesh->updateBoundingBox();
        return mesh->getWorldBounds();
    };
    // Covers the 20 ordered pairs of different points among 0 to 4. Equal pairs are left out
    // because repeating a point follows the other rule, tested after the loop.
    for (int from = 0; from <= 4; ++from)
        for (int to = 0; to <= 4; ++to) {
            if (to == from)
                continue;
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            Mesh* drawing = drawingUnder(from);
            const glm::AABB before = boundsOf(drawing);
            page->sltEditCoordinate(true, false, false, false, OriginPoint(to), false);
            const glm::AABB after = boundsOf(drawing);
            expectNear(after.min, before.min);
            expectNear(after.max, before.max);
        }

    Mesh* drawing = drawingUnder(0);
    const glm::AABB before = boundsOf(drawing);
    const glm::vec3 nodeBefore = centreOf(0);
    // The length grows from 100 to 140 while the point stays 0, so the corner's x goes from -50 to
    // -70. That is the -20 expected below, and the drawing's box must shift by the same vector as
    // the node.
    block(140.0, 60.0, 20.0);
    page->sltEditCoordinate(true, false, false, false, OriginPoint(0), false);
    const glm::vec3 moved = centreOf(0) - nodeBefore;
    EXPECT_NEAR(moved.x, -20.0f, 1e-4f);
    const glm::AABB after = boundsOf(drawing);
    expectNear(after.min, before.min + moved);
    expectNear(after.max, before.max + moved);
}

// The side of the square inscribed in a circle is the diameter divided by the square root of 2: 40
// / 1.41421 = 28.2843. The grid must have this size in both y and z, across the bar's length.
TEST_F(WorkCoordinates, RoundBarGridUsesTheInscribedSquare)
{
    project().stStockInfo.StockShape = RoundBar;
    project().stStockInfo.diameter = 40.0;
    page->sltEditCoordinate(true, false, false, false, OriginPoint(11), true);
    const glm::AABB grid = workspace->gridBox();
    EXPECT_NEAR(grid.max.y - grid.min.y, 28.2843f, 1e-3f);
    EXPECT_NEAR(grid.max.z - grid.min.z, 28.2843f, 1e-3f);
}

TEST_F(WorkCoordinates, RotaryEditDropsSidesWithTheirLayersAndToolpaths)
{
    page->sltEditCoordinate(true, true, true, true, OriginPoint(11), true);
    ASSERT_EQ(project().lstCoordinate.size(), 4);
    // A toolpath mesh of an operation on the back side.
    auto* toolpath = new Mesh(new Geometry(), nullptr, MeshType::Toolpath);
    toolpath->uuid = "back-toolpath";
    // The mesh is added to the scene itself and not below the side's node. Its link to side 3 is
    // the uuid in the operation's map, so taking out the node alone would leave it behind.
    workspace->mainScene->add(toolpath);
    auto* operation = new Pocket2DPath;
    operation->setMapGcodeMeshesUuid({{0, {"back-toolpath"}}});
    side(3)->setPath({operation});
    // The ids are copied before the edit, because side(1) and side(3) return null once the sides
    // are gone.
    const std::string bottomNode = side(1)->getUuid();
    const std::string backNode = side(3)->getUuid();
    const std::string bottomLayer = side(1)->getGraphics().first()->getMeshesUuidList().front();
    ASSERT_TRUE(inScene(bottomLayer));
    ASSERT_TRUE(inScene("back-toolpath"));

    // Sides 1 and 3 are switched off while 0 and 2 stay on. The two dropped sides cover different
    // leftovers: the layer mesh for side 1 and the toolpath mesh for side 3.
    page->sltEditCoordinate(true, false, true, false, OriginPoint(11), true);
    EXPECT_EQ(project().lstCoordinate.keys(), (QList<int>{0, 2}));
    EXPECT_FALSE(inScene(bottomLayer));
    EXPECT_FALSE(inScene("back-toolpath"));
    EXPECT_EQ(workspace->mainScene->getCoordinateById(bottomNode), nullptr);
    EXPECT_EQ(workspace->mainScene->getCoordinateById(backNode), nullptr);
    // Both kept sides share one place, the middle of the end face at x = -100 / 2, and differ in
    // the stored point: 11 for side 0 and 12 for side 2.
    for (int kept : {0, 2})
        expectNear(centreOf(kept), glm::vec3(-50.0f, 0.0f, 0.0f));
    EXPECT_EQ(side(0)->getOriginPoint(), 11);
    EXPECT_EQ(side(2)->getOriginPoint(), 12);
}

// The list's back button returns to the scheme choice: every system goes,
// with its operations, its node and whatever hangs below the node.
TEST_F(WorkCoordinates, BackToTheSchemesTakesEverySystemOutOfTheScene)
{
    page->sltEditCoordinate(true, true, false, false, OriginPoint(0), false);
    ASSERT_EQ(project().lstCoordinate.size(), 2);
    auto* toolpath = new Mesh(new Geometry(), nullptr, MeshType::Toolpath);
    toolpath->uuid = "top-toolpath";
    workspace->mainScene->add(toolpath);
    auto* operation = new Pocket2DPath;
    operation->setMapGcodeMeshesUuid({{0, {"top-toolpath"}}});
    // Three kinds of content are set up: a toolpath known through an operation of side 0, a model
    // hanging below the node of side 1, and the layer each system got when it was made.
    side(0)->setPath({operation});
    auto* model = new Mesh(new Geometry(), nullptr, MeshType::Model);
    AxisNodeMesh* bottom = workspace->mainScene->getCoordinateById(side(1)->getUuid());
    ASSERT_NE(bottom, nullptr);
    bottom->add(model);
    // This id and the ones gathered below are copied now, since the systems that lead to them are
    // removed by the click.
    const std::string modelId = model->uuid;
    std::vector<std::string> nodes;
    std::vector<std::string> layers;
    for (int id : {0, 1}) {
        nodes.push_back(side(id)->getUuid());
        layers.push_back(side(id)->getGraphics().first()->getMeshesUuidList().front());
    }
    for (const std::string& uuid : std::vector<std::string>{"top-toolpath", modelId, layers[0]})
        ASSERT_TRUE(inScene(uuid)) << uuid;

    ASSERT_NE(list->backButton(), nullptr);
    list->backButton()->click();
    EXPECT_TRUE(project().lstCoordinate.isEmpty());
    EXPECT_TRUE(project().bCurSchemeWidget);
    EXPECT_EQ(project().emCurMachiningAngle, 0);
    for (const std::string& uuid : std::vector<std::string>{"top-toolpath", modelId})
        EXPECT_FALSE(inScene(uuid)) << uuid;
    for (int i : {0, 1}) {
        EXPECT_EQ(workspace->mainScene->getCoordinateById(nodes[i]), nullptr);
        EXPECT_FALSE(inScene(layers[i]));
    }
}

TEST_F(WorkCoordinates, FrontAndBackFlagsChangeNothingInThreeAxisMode)
{
    // The spy must exist before the edit, as it records only signals sent after its creation.
    QSignalSpy finished(page.get(), &CutterPathDesignArea::sigEditCoordinateFinshed);
    page->sltEditCoordinate(true, false, true, true, OriginPoint(0), false);
    EXPECT_EQ(project().lstCoordinate.keys(), (QList<int>{0}));
    // The flags go on as received.
    ASSERT_EQ(finished.size(), 1);
    // Argument 2 is the flag for side 2. It arrives as true although no such side was made, so a
    // receiver can't take the flags as the list of existing sides.
    EXPECT_EQ(finished[0][2].toBool(), true);
    EXPECT_EQ(list->lastCoordinateEdit(), (QList<bool>{true, false, true, true}));
}

TEST_F(WorkCoordinates, RemovingTheCurrentSideMakesTheTopSideCurrent)
{
    page->sltEditCoordinate(true, true, false, false, OriginPoint(0), false);
    // Side 1 is made current and its operation becomes the current path, so the edit below removes
    // what both selections refer to.
    project().emCurMachiningAngle = 1;
    auto* edited = new Pocket2DPath;
    side(1)->setPath({edited});
    ProjectManager::getInstance().setCurPath(edited);

    page->sltEditCoordinate(true, false, false, false, OriginPoint(0), false);
    Coordinates* current = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, side(0));
    EXPECT_EQ(project().emCurMachiningAngle, 0);
    EXPECT_TRUE(current->getActiveState());
    // No key of the removed side is left behind, not even an empty one.
    EXPECT_FALSE(project().lstCoordinate.contains(1));
    // The current path belonged to the removed side, so it has to be cleared and not carried over
    // to side 0.
    EXPECT_EQ(ProjectManager::getInstance().getCurPath(), nullptr);
}

// The layer's id comes from the project-wide counter, which then moves on: 15 is handed out and 16
// is left for the next layer. The name does not follow that counter and is Layer0 here.
TEST_F(WorkCoordinates, NewSystemGetsOneActiveNumberedLayer)
{
    project().nGraphihcessMaxNum = 15;
    page->sltEditCoordinate(true, false, false, false, OriginPoint(0), false);
    const QList<Graphics*> layers = side(0)->getGraphics();
    ASSERT_EQ(layers.size(), 1);
    EXPECT_EQ(layers[0]->getName(), QStringLiteral("Layer0"));
    EXPECT_EQ(layers[0]->getId(), 15);
    EXPECT_EQ(layers[0]->getColor(), QColor(0x2275FC));
    EXPECT_TRUE(layers[0]->getActiveState());
    EXPECT_TRUE(layers[0]->getShowState());
    EXPECT_EQ(project().nGraphihcessMaxNum, 16);

    // A second edit keeps the system and its layer.
    page->sltEditCoordinate(true, false, false, false, OriginPoint(2), false);
    // The lists hold pointers, so equality means the very same layer object survived, not a new
    // one with equal values.
    EXPECT_EQ(side(0)->getGraphics(), layers);
}

// The slot gets the angle as an argument, while the current system is looked up through the
// project's own angle. The third case separates the two: the project stays on side 1 and the slot
// gets 2, which gives an unassigned board side with the layers of side 1.
TEST_F(WorkCoordinates, ChangingSideRebuildsTheLayerListAndShowsTheBoardSide)
{
    page->sltEditCoordinate(true, true, false, false, OriginPoint(0), false);
    struct Case
    {
        int angle;
        PCBExecutionSide shown;
    };
    const Case cases[] = {
        {1, PCBExecutionSide::Bottom},
        {0, PCBExecutionSide::Top},
        {2, PCBExecutionSide::Unassigned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Which system is current is the project's; the angle names the
        // board side only.
        project().emCurMachiningAngle = c.angle == 2 ? 1 : c.angle;
        page->sltChangeCoordinate(MachiningAngle(c.angle));
        EXPECT_EQ(pcb->shownSide(), c.shown);
        Coordinates* current = ProjectManager::getInstance().getCurCoordinates();
        ASSERT_NE(current, nullptr);
        EXPECT_TRUE(current->getActiveState());
        // Two systems exist, so the one that is not current must have been switched off by the
        // change.
        EXPECT_FALSE(side(current->getId() == 0 ? 1 : 0)->getActiveState());
        // Comparing the whole list shows that the items of the previous side were dropped and not
        // just added to.
        EXPECT_EQ(objects->layerItemIds(), (QList<int>{current->getGraphics().first()->getId()}));
    }
}

} // namespace
