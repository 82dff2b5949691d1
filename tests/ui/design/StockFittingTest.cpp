// Stock fitting on the Design page: the stock mesh from the stock size,
// the selection aligned to the stock for each origin choice and anchor, the
// uniform refit ratio and scale, and the Z anchor suited to the objects.
#include "geometry/GizmoMath.h"
#include "scene/AxisNodeMesh.h"
#include "tests/ui/design/DesignPageFixture.h"
#include "ui/design/StockAlignTarget.h"

namespace {

using designpage::DesignPageTest;

class StockFitting : public DesignPageTest
{
protected:
    glm::vec3 stockSize() { return workspace->gridBox().getDiagonal(); }

    // A 10 mm cube centred at `centre`, selected through the object list
    // (so the page knows its anchor), the gizmo on the anchor `anchor`.
    Mesh* selectedCube(glm::vec3 centre, int anchor, int kind = MeshType::Model)
    {
        const glm::vec3 half =
            kind == MeshType::Vector2D ? glm::vec3(5.0f, 5.0f, 0.0f) : glm::vec3(5.0f);
        Mesh* mesh = box(kind, centre - half, centre + half);
        entry(nextId, kind == MeshType::Model ? 3 : 1, {mesh});
        page->sltSelectLayerOrModel({nextId}, kind == MeshType::Model);
        ++nextId;
        facade->setAnchorMode(anchor);
        return mesh;
    }

    int nextId = 1;
};

TEST_F(StockFitting, StockSizeRebuildsTheStockMeshARoundBarAsItsInscribedSquare)
{
    ProjectManager::getInstance().setIsProjectChanged(false);
    page->sltStockSizeChanged(200.0, 0.0, 0.0, 50.0, RoundBar);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    glm::vec3 size = stockSize();
    EXPECT_NEAR(size.x, 200.0f, 1e-3f);
    EXPECT_NEAR(size.y, 35.3553f, 1e-3f);
    EXPECT_NEAR(size.z, 35.3553f, 1e-3f);
    EXPECT_EQ(project().stStockInfo.StockShape, RoundBar);
    EXPECT_EQ(project().stStockInfo.diameter, 50.0);

    // The three-value form: a block with no diameter.
    page->sltStockSizeChanged(100.0, 60.0, 20.0);
    size = stockSize();
    EXPECT_NEAR(size.y, 60.0f, 1e-3f);
    EXPECT_NEAR(size.z, 20.0f, 1e-3f);
    EXPECT_EQ(project().stStockInfo.StockShape, Square);
    EXPECT_EQ(project().stStockInfo.diameter, 0.0);
}

TEST_F(StockFitting, AlignmentsMoveTheAnchorOntoTheStockPointOfTheOriginAndAnchor)
{
    page->sltStockSizeChanged(100.0, 60.0, 20.0);
    struct Row
    {
        int origin;
        int anchor;
        bool modelsCommand; // else the move dialog's stock alignment
        glm::vec3 target;
    };
    const Row rows[] = {
        {0, 8, true, {100, 60, -0.5f}}, // top right-back, 0.5 below the top
        {0, 8, false, {100, 60, 0}},    // flush with the top
        {11, 12, true, {0, -30, -10}},  // bottom left-front of a bar
        {11, 12, false, {0, -30, -10}},
        {13, 12, false, {0, -30, -10}}, // the other rotary sides as
                                        // 11
        {2, 0, true, {0, 0, -10}},
        {0, 0, true, {50, 30, -10}},
        {10, 0, false, {0, 30, 0}},
        {7, 2, false, {-50, -30, -10}}, // a bottom side as its top one
    };
    glm::vec3 centre(-100.0f, -100.0f, 40.0f);
    for (const Row& row : rows) {
        system->setOriginPoint(OriginPoint(row.origin));
        Mesh* cube = selectedCube(centre, row.anchor);
        page->syncGizmoPositionFromSelection();
        const glm::vec3 start = page->selectionPosition();
        facade->setTransformType(true, false, false);
        if (row.modelsCommand)
            page->sltQuickAlign3DModelsToStock();
        else
            page->sltQuickAlignStock();
        const glm::vec3 moved = centreOf(cube) - centre;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(page->selectionPosition()[axis], row.target[axis], 1e-3f)
                << row.origin << "/" << row.anchor << " axis " << axis;
            EXPECT_NEAR(moved[axis], row.target[axis] - start[axis], 1e-3f)
                << row.origin << "/" << row.anchor << " axis " << axis;
        }
        centre.x -= 30.0f;
    }
}

TEST_F(StockFitting, DrawingsKeepTheirHeightUnderStockAlignmentAndIgnoreTheModelsCommand)
{
    page->sltStockSizeChanged(100.0, 60.0, 20.0);
    system->setOriginPoint(OriginPoint(0));
    Mesh* drawing = selectedCube(glm::vec3(-40.0f, -40.0f, 3.0f), 8, MeshType::Vector2D);
    page->syncGizmoPositionFromSelection();
    facade->setTransformType(false, false, false);

    page->sltQuickAlign3DModelsToStock();
    EXPECT_EQ(workspace->gizmoOp, ImGuizmo::TRANSLATE);
    glm::vec3 centre = centreOf(drawing);
    EXPECT_NEAR(centre.x, -40.0f, 1e-4f) << "the models command moved a drawing";

    workspace->gizmoOp = ImGuizmo::TRANSLATE_X | ImGuizmo::TRANSLATE_Y;
    page->sltQuickAlignStock();
    centre = centreOf(drawing);
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 60.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 3.0f, 1e-4f);

    system->setOriginPoint(OriginPoint(11));
    page->sltQuickAlignStock();
    EXPECT_NEAR(centreOf(drawing).x, 100.0f, 1e-3f) << "a rotary origin moved a drawing";
}

TEST_F(StockFitting, SecondAlignmentInARowPassesNoMove)
{
    page->sltStockSizeChanged(100.0, 60.0, 20.0);
    system->setOriginPoint(OriginPoint(0));
    Mesh* cube = selectedCube(glm::vec3(-50.0f), 0);
    page->syncGizmoPositionFromSelection();
    facade->setTransformType(true, false, false);
    page->sltQuickAlignStock();
    const glm::vec3 first = centreOf(cube);
    page->sltQuickAlignStock();
    const glm::vec3 second = centreOf(cube);
    EXPECT_NEAR(second.x, first.x, 1e-5f);
    EXPECT_NEAR(second.y, first.y, 1e-5f);
    EXPECT_NEAR(second.z, first.z, 1e-5f);
}

TEST_F(StockFitting, UniformRatioIsTheSmallestSideRatioAndOneWithoutAPreviousStock)
{
    using StockAlign::StockSize;
    struct Row
    {
        StockSize previous;
        StockSize next;
        float ratio;
    };
    const Row rows[] = {
        {{100, 50, 20, 0, true}, {200, 60, 10, 0, true}, 0.5f},
        {{0, 0, 0, 0, true}, {200, 60, 10, 0, true}, 1.0f},
        {{100, 0, 0, 50, false}, {100, 0, 0, 25, false}, 0.5f},
        {{100, 50, 20, 0, true}, {100, 0, 0, 14.142135623730951, false}, 0.2f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(StockAlign::uniformScaleRatio(row.previous, row.next), row.ratio, 1e-5f);
    // The page records no previous stock.
    EXPECT_EQ(page->calcUniformStockScaleRatio(200, 60, 10, 0, Square), 1.0f);
}

TEST_F(StockFitting, UniformScaleLeavesRotarySupportsAndIgnoresTinyChanges)
{
    Mesh* model = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f));
    Mesh* support = box(MeshType::Model, glm::vec3(20.0f), glm::vec3(30.0f));
    Mesh* drawing = box(MeshType::Vector2D, glm::vec3(40.0f), glm::vec3(50.0f, 50.0f, 40.0f));
    entry(1, 3, {model});
    entry(2, 4, {support});
    entry(3, 1, {drawing});

    page->scaleAllModelsUniform(1.00005f);
    model->updateBoundingBox();
    EXPECT_NEAR(model->getWorldBounds().getDiagonal().x, 10.0f, 1e-5f);

    page->scaleAllModelsUniform(2.0f);
    model->updateBoundingBox();
    support->updateBoundingBox();
    EXPECT_NEAR(model->getWorldBounds().getDiagonal().x, 20.0f, 1e-3f);
    EXPECT_NEAR(support->getWorldBounds().getDiagonal().x, 10.0f, 1e-5f);
    EXPECT_TRUE(scene()->selectedMeshes.empty());
}

TEST_F(StockFitting, ZAnchorFollowsTheKindsOfTheProjectsObjects)
{
    Mesh* drawing = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 0.0f));
    entry(1, 1, {drawing});
    EXPECT_EQ(page->resolveStockZAnchorMode(), 0);
    Mesh* model = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f));
    Graphics* models = entry(2, 3, {model});
    EXPECT_EQ(page->resolveStockZAnchorMode(), 5);
    Mesh* step = group(MeshType::StepModel);
    models->setMeshesUuidList({"gone", model->uuid, step->uuid});
    EXPECT_EQ(page->resolveStockZAnchorMode(), 10);
    // A rotary support is not an object of the project here.
    models->setType(GraphicsType(4));
    EXPECT_EQ(page->resolveStockZAnchorMode(), 0);
}

// A new stock size keeps what stood centred on the stock centred on it,
// and leaves what the user placed elsewhere. The work system sits on a
// corner of the stock and moves with it, taking its objects along.
class StockResizeKeepsModel : public StockFitting
{
};

TEST_F(StockResizeKeepsModel, CentredObjectsStayCentredWhenTheStockGrowsFromACorner)
{
    page->sltStockSizeChanged(100.0, 60.0, 20.0);
    Mesh* node = scene()->getCoordinateById(workspace->coordinateId);
    ASSERT_NE(node, nullptr);
    node->setPosWorld(glm::vec3(-50.0f, -30.0f, 10.0f));
    const glm::AABB before = workspace->gridBox();
    // Cubes are made in the work system: the stock's centre is (50, 30)
    // from its corner.
    Mesh* centred = selectedCube(glm::vec3(50.0f, 30.0f, -8.0f), 0);
    Mesh* drawing = selectedCube(glm::vec3(50.0f, 30.0f, 0.0f), 0, MeshType::Vector2D);
    Mesh* aside = selectedCube(glm::vec3(70.0f, 40.0f, -10.0f), 0);
    ASSERT_NEAR(centreOf(centred).x, before.getCenter().x, 1e-3f);
    ASSERT_NEAR(centreOf(centred).y, before.getCenter().y, 1e-3f);
    const glm::vec3 asideFromCorner = centreOf(aside) - node->getPosWorld();
    facade->unSelectedMeshes();

    page->sltStockSizeChanged(200.0, 100.0, 30.0);
    const glm::AABB after = workspace->gridBox();
    ASSERT_NEAR(node->getPosWorld().x, -100.0f, 1e-3f) << "the work system left its corner";
    for (Mesh* mesh : {centred, drawing}) {
        EXPECT_NEAR(centreOf(mesh).x, after.getCenter().x, 1e-3f);
        EXPECT_NEAR(centreOf(mesh).y, after.getCenter().y, 1e-3f);
    }
    // Heights from the stock's top, as before.
    EXPECT_NEAR(after.max.z - centreOf(centred).z, 8.0f, 1e-3f);
    EXPECT_NEAR(after.max.z - centreOf(drawing).z, 0.0f, 1e-3f);
    // Placed by hand: it keeps its place from the work origin.
    const glm::vec3 moved = centreOf(aside) - node->getPosWorld();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(moved[axis], asideFromCorner[axis], 1e-3f);
}

} // namespace
