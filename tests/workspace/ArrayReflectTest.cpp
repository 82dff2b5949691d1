// Arrays and mirrors of the selection through the facade on a headless
// workspace: copy offsets, progress, refusals, filling the stock, layer
// lists of the copies, and mirrors about the selection, a model's own
// origin and the stock centre, also under a moved work system and a layer
// node between, with undo restoring exact world matrices.
#include "tests/workspace/CreationFixture.h"

#include "scene/MeshHelper.h"
#include "scene/Sigs.h"
#include "workspace/commands/ArrayCommand.h"
#include "workspace/commands/MirrorCommand.h"

#include <QString>

#include <cmath>
#include <limits>

namespace {

using creationtest::CreationFixture;
using creationtest::expectMatrixNear;
using creationtest::expectVecNear;

// What the array told the progress display.
struct ProgressLog
{
    ProgressLog()
    {
        Sigs* hub = Sigs::get();
        connections.emplace_back(hub->sigProgressStage.connect(
            [this](const QString&, int maximum) { maxima.push_back(maximum); }));
        connections.emplace_back(
            hub->sigProgress.connect([this](int value) { values.push_back(value); }));
        connections.emplace_back(
            hub->sigProgressVisible.connect([this](bool on) { shown.push_back(on); }));
    }
    std::vector<int> maxima;
    std::vector<int> values;
    std::vector<bool> shown;
    std::vector<boost::signals2::scoped_connection> connections;
};

class ArrayReflect : public CreationFixture
{
protected:
    template <typename T> T* newest()
    {
        return history().undoStack.empty() ? nullptr
                                           : dynamic_cast<T*>(history().undoStack.front());
    }
    void select(std::vector<Mesh*> meshes) { scene()->selectedMeshes = std::move(meshes); }
    static glm::AABB worldBox(Mesh* mesh)
    {
        mesh->updateBoundingBox();
        return mesh->getWorldBounds();
    }
};

// A headless workspace whose grid is 100 x 60 from the world origin.
class ArrayReflectSmallStock : public ArrayReflect
{
protected:
    ArrayReflectSmallStock() : small(glm::vec3(0.0f, 0.0f, -5.0f), glm::vec3(100.0f, 60.0f, 5.0f))
    {
    }
    // Bound after the fixture's own workspace, so it is the one answering.
    HeadlessWorkspace small;
    Scene* smallScene() { return small.mainScene.get(); }
};

} // namespace

TEST_F(ArrayReflect, CustomCopiesAreWholeStepsApartInRowOrder)
{
    Mesh* source = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(10.0f, 20.0f, 0.0f));
    select({source});
    ProgressLog progress;
    EXPECT_TRUE(facade().arrayGraphicObj(5.0f, 5.0f, 2, 3, false));
    auto* command = newest<ArrayCommand>();
    ASSERT_NE(command, nullptr);
    const std::vector<glm::vec3> offsets{
        {15, 0, 0}, {30, 0, 0}, {0, 25, 0}, {15, 25, 0}, {30, 25, 0}};
    ASSERT_EQ(command->clones.size(), offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(i);
        expectVecNear(command->clones[i]->getPosLocal(), offsets[i]);
        EXPECT_EQ(command->clones[i]->parent, system());
        EXPECT_EQ(command->sources[i], source);
        EXPECT_EQ(command->parents[i], system());
    }
    EXPECT_EQ(progress.maxima, std::vector<int>{4});
    EXPECT_EQ(progress.values, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(progress.shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(scene()->selectedMeshes, std::vector<Mesh*>{source});

    facade().undo();
    EXPECT_EQ(system()->children.size(), 2u); // the drawing layer and the source
    facade().redo();
    EXPECT_EQ(system()->children.size(), 7u);
}

TEST_F(ArrayReflect, RowsTickTheProgressEvenWithoutColumns)
{
    struct Case
    {
        int countY, countX;
        bool selected;
        std::vector<int> values;
        bool command;
    };
    const Case cases[] = {
        {1, 1, true, {1, 2, 3, 4}, false},       {0, 4, true, {1, 2, 3}, false},
        {3, 0, true, {1, 2, 3, 4, 5, 6}, false}, {2, 2, false, {1, 2, 3, 4, 5}, false},
        {1, 2, true, {1, 2, 3, 4}, true},
    };
    Mesh* source = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(10.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.countY << " x " << c.countX);
        history().clearHistory();
        select(c.selected ? std::vector<Mesh*>{source} : std::vector<Mesh*>{});
        ProgressLog progress;
        EXPECT_TRUE(facade().arrayGraphicObj(1.0f, 1.0f, c.countY, c.countX, false));
        EXPECT_EQ(progress.maxima, std::vector<int>{c.countY + 2});
        EXPECT_EQ(progress.values, c.values);
        EXPECT_EQ(progress.shown, (std::vector<bool>{true, false}));
        EXPECT_EQ(history().undoStack.size(), c.command ? 1u : 0u);
    }
}

TEST_F(ArrayReflect, UnusableStepsAndTooManyCopiesAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        float spacingX, spacingY;
        int countY, countX;
        bool fill;
    };
    const Case cases[] = {
        {"step 0 across", -10.0f, 0.0f, 1, 2, false},
        {"step below 0 down", 0.0f, -15.0f, 2, 1, false},
        {"spacing not a number", nan, 0.0f, 1, 2, false},
        {"infinite spacing", inf, 0.0f, 1, 2, false},
        {"10 100 copies", 0.0f, 0.0f, 101, 100, false},
        {"too many rows", 0.0f, 0.0f, 20000, 1, false},
        {"filling with step 0", -10.0f, 0.0f, 0, 0, true},
        {"filling with a tiny step", -9.99999f, 0.0f, 0, 0, true},
        {"filling with infinite spacing", 0.0f, inf, 0, 0, true},
    };
    Mesh* source = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(10.0f));
    select({source});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressLog progress;
        EXPECT_FALSE(facade().arrayGraphicObj(c.spacingX, c.spacingY, c.countY, c.countX, c.fill));
        EXPECT_TRUE(history().undoStack.empty());
        EXPECT_EQ(system()->children.size(), 2u);
        EXPECT_TRUE(progress.values.empty());
        EXPECT_EQ(progress.shown, std::vector<bool>{false});
    }
    // A step that is never used is no reason to refuse: one row of copies
    // along x needs no usable step down.
    EXPECT_TRUE(facade().arrayGraphicObj(0.0f, -10.0f, 1, 3, false));
    ASSERT_NE(newest<ArrayCommand>(), nullptr);
    EXPECT_EQ(newest<ArrayCommand>()->clones.size(), 2u);
}

TEST_F(ArrayReflect, FillingTheStockStaysInsideTheGrid)
{
    // The grid spans -200..200 in x and y; a 10 mm square from the origin
    // with no spacing fits 18 times above (right of) itself and 19 times
    // below (left), the copies that would touch the grid edge left out:
    // 38 rows of 38.
    Mesh* source = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(10.0f, 10.0f, 0.0f));
    select({source});
    ProgressLog progress;
    EXPECT_TRUE(facade().arrayGraphicObj(0.0f, 0.0f, 0, 0, true));
    auto* command = newest<ArrayCommand>();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->clones.size(), 38u * 38u - 1u);
    const glm::AABB grid = workspace.gridBox();
    for (Mesh* clone : command->clones) {
        const glm::AABB b = worldBox(clone);
        ASSERT_GE(b.min.x, grid.min.x);
        ASSERT_LE(b.max.x, grid.max.x);
        ASSERT_GE(b.min.y, grid.min.y);
        ASSERT_LE(b.max.y, grid.max.y);
    }
    EXPECT_EQ(progress.maxima, std::vector<int>{38 + 2});

    // A selection that fits nowhere beside itself fills nothing.
    history().clearHistory();
    Mesh* wide = box(MeshType::Vector2D, glm::vec3(-100.0f), glm::vec3(150.0f));
    select({wide});
    EXPECT_TRUE(facade().arrayGraphicObj(0.0f, 0.0f, 0, 0, true));
    EXPECT_TRUE(history().undoStack.empty());
}

TEST_F(ArrayReflect, CopiesJoinTheLayerThatOwnsTheirSource)
{
    Mesh* group = this->group(MeshType::ModelLayer, "shapes");
    Mesh* drawing = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(10.0f), group);
    Mesh* loose = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(10.0f));
    Graphics* byNode = systemLayer(1, "by node", {group->uuid});
    Graphics* direct = systemLayer(1, "direct", {loose->uuid});
    Mesh* model = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f));
    Graphics* models = modelLayer(4, "models", {model->uuid});

    select({drawing, loose, model});
    EXPECT_TRUE(facade().arrayGraphicObj(1.0f, 1.0f, 1, 2, false));
    auto* command = newest<ArrayCommand>();
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->clones.size(), 3u);
    // The drawing's copy hangs under the listed group node: not listed again.
    EXPECT_EQ(byNode->getMeshesUuidList(), std::vector<std::string>{group->uuid});
    EXPECT_EQ(direct->getMeshesUuidList(),
              (std::vector<std::string>{loose->uuid, command->clones[1]->uuid}));
    EXPECT_EQ(models->getMeshesUuidList(),
              (std::vector<std::string>{model->uuid, command->clones[2]->uuid}));

    facade().undo();
    EXPECT_EQ(direct->getMeshesUuidList(), std::vector<std::string>{loose->uuid});
    EXPECT_EQ(models->getMeshesUuidList(), std::vector<std::string>{model->uuid});
    facade().redo();
    EXPECT_EQ(direct->getMeshesUuidList().size(), 2u);
}

TEST_F(ArrayReflect, MirrorAboutTheSelectionCentreSwapsDrawings)
{
    Mesh* left = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(10.0f, 5.0f, 0.0f));
    Mesh* right =
        box(MeshType::Vector2D, glm::vec3(20.0f, 0.0f, 0.0f), glm::vec3(30.0f, 5.0f, 0.0f));
    select({left, right});
    facade().mirrorGraphicObj(true, true, false);
    EXPECT_NEAR(worldBox(left).min.x, 20.0f, 1e-4f);
    EXPECT_NEAR(worldBox(left).max.x, 30.0f, 1e-4f);
    EXPECT_NEAR(worldBox(right).min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(worldBox(right).max.x, 10.0f, 1e-4f);
    facade().undo();
    EXPECT_NEAR(worldBox(left).min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(worldBox(right).min.x, 20.0f, 1e-4f);
}

TEST_F(ArrayReflectSmallStock, MirrorAboutTheStockCentreFollowsTheWorkOrigin)
{
    struct Case
    {
        glm::vec3 origin;
        bool horizontal;
        // The drawing spans 0..10 in x and y of the work system.
        glm::vec2 worldMin;
    };
    const Case cases[] = {
        // Origin (20, 30) on a 100 x 60 grid: about x = -30, or y = 0.
        {{20, 30, 0}, true, {-90, 30}},
        {{20, 30, 0}, false, {20, -40}},
        // On an axis: about the origin itself.
        {{0, 30, 0}, true, {-10, 30}},
        // Neither near an axis nor beyond 10 in x: about the selection.
        {{5, 30, 0}, true, {5, 30}},
        {{-20, -30, 0}, true, {70, -30}},
    };
    Scene* main = smallScene();
    AxisNodeMesh* node = main->getCoordinateById(small.coordinateId);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.origin.x << ", " << c.origin.y << " horizontal " << c.horizontal);
        node->setTransform(glm::translate(glm::mat4(1.0f), c.origin), false);
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {glm::vec3(0.0f), glm::vec3(10.0f, 10.0f, 0.0f)};
        auto* drawing = new Mesh(geometry, nullptr, MeshType::Vector2D);
        drawing->kind = MeshType::Vector2D;
        node->add(drawing);
        main->selectedMeshes = {drawing};
        facade().mirrorGraphicObj(c.horizontal, false, false);
        const glm::AABB b = worldBox(drawing);
        EXPECT_NEAR(b.min.x, c.worldMin.x, 1e-3f);
        EXPECT_NEAR(b.min.y, c.worldMin.y, 1e-3f);
        EXPECT_NEAR(b.max.x - b.min.x, 10.0f, 1e-3f);
    }
}

TEST_F(ArrayReflect, UnderMovedFramesMirrorsKeepTheirWorldPlaceAndUndoIsExact)
{
    // The work system at (100, 50, 0) and a layer node turned a quarter
    // about z and moved by (7, 3, 0) between it and the meshes.
    moveSystem(glm::vec3(100.0f, 50.0f, 0.0f));
    Mesh* layer = group(MeshType::ModelLayer, "layer");
    layer->setTransform(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(7.0f, 3.0f, 0.0f)),
                                    glm::radians(90.0f), glm::vec3(0, 0, 1)),
                        false);
    Mesh* model = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f, 4.0f, 2.0f), layer);
    model->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(20.0f, 0.0f, 0.0f)), false);
    Mesh* drawing = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(6.0f, 2.0f, 0.0f), layer);
    select({model, drawing});

    struct Case
    {
        bool aboutObject;
        bool horizontal;
    };
    for (const Case& c :
         {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "about object " << c.aboutObject << " horizontal " << c.horizontal);
        const glm::mat4 modelBefore = model->worldMatrix;
        const glm::mat4 drawingBefore = drawing->worldMatrix;
        const glm::AABB modelBox = worldBox(model);
        const glm::AABB drawingBox = worldBox(drawing);
        glm::AABB all = modelBox;
        all.extend(drawingBox);
        facade().mirrorGraphicObj(c.horizontal, c.aboutObject, false);
        const glm::AABB modelAfter = worldBox(model);
        const glm::AABB drawingAfter = worldBox(drawing);
        // Sizes never change.
        expectVecNear(modelAfter.max - modelAfter.min, modelBox.max - modelBox.min);
        expectVecNear(drawingAfter.max - drawingAfter.min, drawingBox.max - drawingBox.min);
        const int axis = c.horizontal ? 0 : 1;
        const int other = 1 - axis;
        if (c.aboutObject) {
            // World mirrors keep the other world axis.
            EXPECT_NEAR(modelAfter.min[other], modelBox.min[other], 1e-3f);
            EXPECT_NEAR(drawingAfter.min[other], drawingBox.min[other], 1e-3f);
            // The model about its own origin, which stays where it was; the
            // drawing about the world centre of the selection.
            expectVecNear(glm::vec3(model->worldMatrix[3]), glm::vec3(modelBefore[3]));
            const float centre = all.getCenter()[axis];
            EXPECT_NEAR(drawingAfter.min[axis], 2.0f * centre - drawingBox.max[axis], 1e-3f);
        } else {
            // The model through its parent frame: the mirror plane is the
            // layer node's axis plane, turned a quarter in the world.
            const glm::mat4 parent = layer->worldMatrix;
            const glm::mat4 flip =
                glm::scale(glm::mat4(1.0f), c.horizontal ? glm::vec3(-1.0f, 1.0f, 1.0f)
                                                         : glm::vec3(1.0f, -1.0f, 1.0f));
            const glm::mat4 expected = parent * flip * glm::inverse(parent) * modelBefore;
            expectMatrixNear(model->worldMatrix, expected);
        }
        facade().undo();
        expectMatrixNear(model->worldMatrix, modelBefore, 1e-5f);
        expectMatrixNear(drawing->worldMatrix, drawingBefore, 1e-5f);
        const glm::AABB modelBack = worldBox(model);
        expectVecNear(modelBack.min, modelBox.min);
        expectVecNear(modelBack.max, modelBox.max);
        history().clearHistory();
    }
}

TEST_F(ArrayReflect, MirroredCopiesTakeLayersThatUndoTakesBackAndRedoRestores)
{
    modelLayer(1, "existing", {});
    project().nGraphihcessMaxNum = 2;
    Mesh* model = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f, 4.0f, 2.0f));
    model->name = "part.stl";
    Mesh* first = stepModel("parts/first.step", glm::vec3(0.0f), glm::vec3(5.0f));
    Mesh* second = stepModel("parts/second.step", glm::vec3(0.0f), glm::vec3(5.0f));
    Mesh* drawing = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(3.0f), drawingLayer);
    select({model, first->children[0], first->children[1], second->children[0], drawing});
    const glm::mat4 modelBefore = model->worldMatrix;

    facade().mirrorGraphicObj(true, true, true);
    auto* command = newest<MirrorCommand>();
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->created.size(), 5u);
    expectMatrixNear(model->worldMatrix, modelBefore);
    // A layer for the model's copy and one per STEP model, whose parts
    // share one emptied clone of it.
    ASSERT_EQ(modelLayerIds(), (std::vector<int>{1, 2, 3, 4}));
    Mesh* modelCopy = command->created[0];
    EXPECT_EQ(modelCopy->name, MeshHelper::makeMirrorCloneName("part.stl"));
    const glm::AABB copyBox = worldBox(modelCopy);
    EXPECT_NEAR(copyBox.min.x, -10.0f, 1e-4f);
    EXPECT_NEAR(copyBox.max.x, 0.0f, 1e-4f);
    Mesh* firstClone = command->created[1]->parent;
    ASSERT_NE(firstClone, nullptr);
    EXPECT_EQ(command->created[2]->parent, firstClone);
    EXPECT_EQ(firstClone->children.size(), 2u);
    EXPECT_NE(command->created[3]->parent, firstClone);
    EXPECT_EQ(project().lst3DModels[2]->getMeshesUuidList(),
              std::vector<std::string>{firstClone->uuid});
    EXPECT_EQ(command->created[4]->parent, drawingLayer);
    std::vector<Graphics*> made(project().lst3DModels.begin() + 1, project().lst3DModels.end());

    facade().undo();
    EXPECT_EQ(modelLayerIds(), std::vector<int>{1});
    for (Mesh* copy : command->created) {
        EXPECT_FALSE(copy->visibility());
        EXPECT_EQ(scene()->getMeshById(copy->uuid), nullptr);
    }
    facade().redo();
    ASSERT_EQ(modelLayerIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(
        std::vector<Graphics*>(project().lst3DModels.begin() + 1, project().lst3DModels.end()),
        made);
    for (Mesh* copy : command->created)
        EXPECT_EQ(scene()->getMeshById(copy->uuid), copy);

    // With the list shortened meanwhile the layers go to the end.
    facade().undo();
    delete project().lst3DModels.takeFirst();
    facade().redo();
    EXPECT_EQ(modelLayerIds(), (std::vector<int>{2, 3, 4}));
}
