// Each collaborator of the workspace facade made on its own, with a scene,
// engines and view calls of the test's making and no workspace bound: what
// it works on is what it was handed, and it does its job on that.

#include "tests/workspace/BridgeFixture.h"

#include "geometry/Aabb.h"
#include "model/Contour2DPath.h"
#include "model/Pocket2DPath.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Application.h"
#include "workspace/FeatureMeasures.h"
#include "workspace/Interaction.h"
#include "workspace/ModelRadialReach.h"
#include "workspace/Same2DGroupCache.h"
#include "workspace/SameShapeGroups.h"
#include "workspace/SceneArrays.h"
#include "workspace/SceneExport.h"
#include "workspace/SceneImport.h"
#include "workspace/SceneSelection.h"
#include "workspace/SceneStockFit.h"
#include "workspace/SceneTrace.h"
#include "workspace/SceneVisibility.h"
#include "workspace/TabClickPlacement.h"
#include "workspace/ToolpathGeneration.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A scene of the test's own: a floor grid from (-100, -100, -5) to (100,
// 100, 5) and one active coordinate system at the origin. Nothing is bound:
// every check starts and ends with no workspace and no view published.
class CollaboratorTakesWhatItUses : public ::testing::Test
{
protected:
    // Builds the scene that the tests share. The order matters: outline() adds its meshes through
    // addToCoordinate without naming a system, so a coordinate system must be active before any
    // test body draws.
    CollaboratorTakesWhatItUses()
    {
        Mesh* grid = MeshHelper::createGridCube2(gridMin, gridMax, glm::vec3(0.5f));
        // createGridCube2 returns a plain Mesh pointer, so the corners are set again only where
        // the object really is a GridMesh. The bounding box is updated after this, once the final
        // extent is known.
        if (auto* box = dynamic_cast<GridMesh*>(grid))
            box->changeTo(gridMin, gridMax);
        grid->name = "grid";
        grid->pickable = false;
        grid->updateBoundingBox();
        scene.addNoSave(grid);
        // addCoordinate returns the id of the new system, and activateCoordinate needs that id, so
        // it is kept in between.
        const std::string frame = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                      glm::vec3(0.0f, 0.0f, 1.0f), "");
        scene.activateCoordinate(frame);
    }

    // GoogleTest runs SetUp after the constructor and TearDown before the destructor. The first
    // check therefore also covers building the scene, and the second runs while the scene,
    // selection and stock fit still exist.
    void SetUp() override { expectNothingBound(); }
    void TearDown() override { expectNothingBound(); }

    // Both checks are EXPECT rather than ASSERT, so a leftover workspace and a leftover view are
    // reported together.
    static void expectNothingBound()
    {
        EXPECT_FALSE(WorkspaceServices::isBound());
        EXPECT_EQ(Application::this_instance, nullptr);
    }

    // The scene's answer, counted.
    Reach<Scene> ownScene()
    {
        // The callable captures the fixture and returns a pointer to its member, so it must not be
        // called after the fixture is gone. Each call raises sceneAsked, which lets a test tell
        // that a collaborator really went to this scene.
        return [this] {
            ++sceneAsked;
            return &scene;
        };
    }

    // A line list through the points, closed, in the active system.
    Mesh* outline(const std::vector<glm::vec2>& points, float z = 0.0f)
    {
        // Vertices are stored in pairs, one pair for each segment, so n points give 2n vertices.
        // An empty point list gives an empty geometry.
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const glm::vec2& a = points[i];
            // The modulo closes the outline: with four points, i = 3 joins points[3] back to
            // points[0].
            const glm::vec2& b = points[(i + 1) % points.size()];
            geometry->position.data.emplace_back(a.x, a.y, z);
            geometry->position.data.emplace_back(b.x, b.y, z);
        }
        auto* mesh =
            new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
        // The mesh is constructed as a Model and turned into a Vector2D before it enters the
        // scene. The trace test relies on this, as it needs a selected mesh that is not a model.
        mesh->kind = MeshType::Vector2D;
        scene.addToCoordinate(mesh);
        return mesh;
    }
    // (x, y) is the corner with the smallest coordinates, and the other corners follow
    // counter-clockwise. rectangle(90, 0, 20, 20) thus spans x from 90 to 110 and holds four
    // segments, or eight vertices.
    Mesh* rectangle(float x, float y, float width, float height, float z = 0.0f)
    {
        return outline({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}, z);
    }

    // The stock fit every collaborator that measures the stock is handed.
    SceneStockFit& stockFit()
    {
        // Made on first use and then shared by later calls. The selection is created first because
        // the fit is constructed on it. A test that dereferences `selection` must have called
        // stockFit() before that, otherwise the pointer is still null.
        if (!fit) {
            selection = std::make_unique<SceneSelection>(ownScene(), Reach<PathGenerator>(),
                                                         SceneSelection::View());
            fit = std::make_unique<SceneStockFit>(*selection, SelectionMoves(), ownScene(),
                                                  SceneStockFit::Gizmo());
        }
        return *fit;
    }

    // The corners are initialised before the constructor body runs, which uses them for the grid.
    // The arrays test hands out the same box as its grid bounds.
    const glm::vec3 gridMin{-100.0f, -100.0f, -5.0f};
    const glm::vec3 gridMax{100.0f, 100.0f, 5.0f};
    // Declared ahead of the selection and the fit, so it is destroyed after them and their
    // callables never outlive the scene they point to.
    Scene scene;
    int sceneAsked = 0;
    // Must stay above `fit`: members are destroyed in reverse order, so the fit goes before the
    // selection it was constructed on.
    std::unique_ptr<SceneSelection> selection;
    std::unique_ptr<SceneStockFit> fit;
};

TEST_F(CollaboratorTakesWhatItUses, SelectionSelectsInItsSceneAndTellsItsView)
{
    std::vector<std::vector<Mesh*>> gizmoBound;
    std::vector<bool> shift;
    SceneSelection::View view;
    // The view's callables write into locals of this test by reference, so those locals are
    // declared before the selection that holds the view.
    view.bindGizmo = [&](const std::vector<Mesh*>& meshes) { gizmoBound.push_back(meshes); };
    view.gizmoPlanar = [] { return true; };
    view.setShiftHeld = [&](bool on) { shift.push_back(on); };
    SceneSelection picked(ownScene(), Reach<PathGenerator>(), view);

    Mesh* first = rectangle(0, 0, 10, 10);
    Mesh* second = rectangle(20, 0, 10, 10);
    picked.selectVisible({second->uuid, first->uuid});
    EXPECT_TRUE(picked.any());
    // An unknown uuid is dropped and a repeated one counts once: three entries, two of them the
    // same mesh and one not in the scene, resolve to a single mesh.
    EXPECT_EQ(picked.resolveOnce({first->uuid, "gone", first->uuid}), std::vector<Mesh*>{first});
    EXPECT_EQ(scene.selectedMeshes.size(), 2u);
    EXPECT_TRUE(picked.planar());
    picked.setShiftHeld(true);
    EXPECT_EQ(shift, std::vector<bool>{true});
    picked.clear();
    EXPECT_TRUE(scene.selectedMeshes.empty());
    EXPECT_GT(sceneAsked, 0);

    // Without a view nothing is told and the gizmo is not planar.
    SceneSelection blind(ownScene(), Reach<PathGenerator>(), SceneSelection::View());
    blind.setShiftHeld(true);
    EXPECT_FALSE(blind.planar());
    // The list is filled only by the view given to `picked`, so this also states that selecting
    // and clearing there bound no gizmo.
    EXPECT_TRUE(gizmoBound.empty());
}

TEST_F(CollaboratorTakesWhatItUses, TabPlacementWorksTheClickStateItIsHanded)
{
    int mode = Application::PlacementNone;
    std::array<float, 8> sizes{};
    std::vector<SupportPlacementCallback> handlers;
    // The click state is handed over as pointers to the three locals, so what the placement writes
    // can be read here directly. The locals have to outlive `tabs`.
    TabClickPlacement tabs(ownScene(), Reach<PathGenerator>(), [&] {
        return TabClickPlacement::Clicks{&mode, &sizes, &handlers};
    });
    Contour2DPath contour;

    tabs.enter(2, 0, 4.0f, 1.5f, &contour);
    EXPECT_EQ(mode, Application::PlacementSupport);
    // The third and fourth arguments of enter() arrive in the first two slots: 4.0 in sizes[0] and
    // 1.5 in sizes[1].
    EXPECT_EQ(sizes[0], 4.0f);
    EXPECT_EQ(sizes[1], 1.5f);
    EXPECT_EQ(handlers.size(), 1u);
    EXPECT_EQ(scene.pickFilter, 1);
    tabs.leave();
    EXPECT_EQ(mode, Application::PlacementNone);
    EXPECT_TRUE(handlers.empty());
    EXPECT_EQ(scene.pickFilter, 0);

    // Without a view's click state the mode is not entered.
    TabClickPlacement viewless(ownScene(), Reach<PathGenerator>(), nullptr);
    // leave() has just put the pick filter back to 0, so a value of 1 afterwards could only come
    // from this call.
    viewless.enter(2, 0, 4.0f, 1.5f, &contour);
    EXPECT_EQ(scene.pickFilter, 0);
}

TEST_F(CollaboratorTakesWhatItUses, StockFitMeasuresAgainstItsScenesGrid)
{
    Mesh* inside = rectangle(-10, -10, 20, 20);
    // Spans x from 90 to 110 while the grid ends at 100, so it is partly in and partly out.
    // Overlapping the blank is not enough to count as inside.
    Mesh* across = rectangle(90, 0, 20, 20);
    EXPECT_TRUE(stockFit().meshInsideBlank(inside));
    EXPECT_FALSE(stockFit().meshInsideBlank(across));
    EXPECT_GT(sceneAsked, 0);
}

TEST_F(CollaboratorTakesWhatItUses, StockFitMovesInItsSceneAndRebindsTheGizmoItIsHanded)
{
    Mesh* part = rectangle(0, 0, 10, 10);
    int rebinds = 0;
    SceneStockFit::Gizmo gizmo;
    gizmo.rebind = [&rebinds] { ++rebinds; };
    SceneSelection picked(ownScene(), Reach<PathGenerator>(), SceneSelection::View());
    SceneStockFit fitting(picked, SelectionMoves(), ownScene(), gizmo);
    const glm::mat4 shift = glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 0.0f, 0.0f));
    // Nothing selected: nothing moves, nothing is recorded or rebound.
    fitting.transformSelection(shift);
    EXPECT_EQ(rebinds, 0);

    // The mesh is put straight into the scene's selection list, without going through `picked`.
    // The fit must therefore read the selection from the scene at the time of the move.
    scene.selectedMeshes.push_back(part);
    // Read before the move, since the same mesh is changed in place and its bounds shift from 0 to
    // 5 in x.
    const float before = part->getWorldBounds().min.x;
    fitting.transformSelection(shift);
    EXPECT_NEAR(part->getWorldBounds().min.x, before + 5.0f, 1e-4f);
    EXPECT_EQ(rebinds, 1);
    scene.selectedMeshes.clear();
    // The undo step holds the mesh, which goes with this scene.
    CommandManager::instance()->clearHistory();
}

// The four-axis reach is a free function: it measures the scene it is
// handed, and finds nothing of these models in another.
TEST_F(CollaboratorTakesWhatItUses, RotaryReachMeasuresTheSceneItIsHanded)
{
    // This is a reference into the project singleton, so the changes below would reach later
    // tests. The checks before the restoring line are EXPECT, not ASSERT, because an ASSERT that
    // failed would return early and leave the altered stock behind.
    StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const StockInfo saved = stock;
    stock.length = 60.0;
    stock.width = stock.height = 20.0;
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kTriangles;
    // Measured from the X axis, the first two vertices lie at sqrt(3² + 4²) = 5 and the third at
    // sqrt(2² + 1²), about 2.24. The reach is the largest of these, 5.
    geometry->position.data = {glm::vec3(-5.0f, 3.0f, 4.0f), glm::vec3(5.0f, 3.0f, 4.0f),
                               glm::vec3(0.0f, -2.0f, 1.0f)};
    auto* model = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    scene.addToCoordinate(model);
    EXPECT_NEAR(modelsRadialReach(&scene, {model->uuid}), 5.0, 1e-5);

    Scene other;
    // The second scene gets an active system too, so the missing model is what sets it apart from
    // the first.
    other.activateCoordinate(other.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                 glm::vec3(0.0f, 0.0f, 1.0f), ""));
    // An unknown uuid and a null scene both give the same marker value, not a measured length,
    // hence the exact comparison.
    EXPECT_EQ(modelsRadialReach(&other, {model->uuid}), Interaction::kNoDepth);
    EXPECT_EQ(modelsRadialReach(nullptr, {model->uuid}), Interaction::kNoDepth);
    stock = saved;
}

TEST_F(CollaboratorTakesWhatItUses, ArraysCloneIntoTheirScene)
{
    int gridAsked = 0;
    SceneArrays arrays(ownScene(), [&] {
        ++gridAsked;
        return glm::AABB(gridMin, gridMax);
    });
    Mesh* original = rectangle(0, 0, 10, 10);
    const std::map<std::string, std::string> clones = arrays.cloneByUuids({original->uuid});
    // ASSERT, because the following lines dereference begin(), which is not allowed on an empty
    // map.
    ASSERT_EQ(clones.size(), 1u);
    // The map runs from the original's uuid to the clone's, so the value is what finds the new
    // mesh in the scene.
    EXPECT_EQ(clones.begin()->first, original->uuid);
    Mesh* clone = scene.getMeshById(clones.begin()->second);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, original);
    EXPECT_GT(sceneAsked, 0);
}

TEST_F(CollaboratorTakesWhatItUses, VisibilityShowsInItsSceneAndPaintsItsBackground)
{
    std::vector<glm::vec3> painted;
    SceneVisibility visibility(ownScene(),
                               [&](const glm::vec3& colour) { painted.push_back(colour); });
    Mesh* drawing = rectangle(0, 0, 10, 10);
    visibility.showDrawing(drawing->uuid, false);
    EXPECT_FALSE(drawing->visible);
    visibility.showDrawing(drawing->uuid, true);
    EXPECT_TRUE(drawing->visible);
    visibility.setBackground(0.25f, 0.5f, 1.0f);
    // The three components are exactly representable as floats, so the colour can be compared
    // without a tolerance.
    EXPECT_EQ(painted, std::vector<glm::vec3>{glm::vec3(0.25f, 0.5f, 1.0f)});
}

TEST_F(CollaboratorTakesWhatItUses, ImportReadsThroughTheOpenerItIsHanded)
{
    SceneVisibility visibility(ownScene(), nullptr);
    std::vector<std::wstring> opened;
    // The mesh is already in the scene. The opener below only reports its uuid, as if reading the
    // file had produced it.
    Mesh* read = rectangle(0, 0, 10, 10);
    read->name = "read outline";
    // Called before the importer is built because it also creates `selection`, which the next
    // statement dereferences.
    SceneStockFit& fitted = stockFit();
    SceneImport importer(*selection, fitted, visibility, SelectionMoves(), ownScene(),
                         [&](const std::wstring& path, LoadFormat, bool) {
                             opened.push_back(path);
                             return std::vector<std::string>{read->uuid};
                         });
    QList<QString> names;
    const SceneImport::ImportResult layers =
        importer.importDrawings(QStringLiteral("outline.dxf"), 7, names, false);
    EXPECT_EQ(opened, std::vector<std::wstring>{L"outline.dxf"});
    // The result maps the layer number passed in, 7, to the uuids the opener returned, while the
    // mesh's name goes out through `names`.
    EXPECT_EQ(layers, (SceneImport::ImportResult{{7, {read->uuid}}}));
    EXPECT_EQ(names, QList<QString>{QStringLiteral("read outline")});

    // No opener: nothing is read.
    SceneImport closed(*selection, stockFit(), visibility, SelectionMoves(), ownScene(), nullptr);
    EXPECT_TRUE(closed.importDrawings(QStringLiteral("outline.dxf"), 7, names, false).empty());
}

TEST_F(CollaboratorTakesWhatItUses, SameShapesGroupTheirScenesShapes)
{
    std::vector<std::vector<std::string>> groups;
    std::unordered_map<std::string, int> groupIndex;
    std::vector<Same2DCircleGroup> circleGroups;
    SameShapeGroups shapes(groups, groupIndex, circleGroups, ownScene());
    Mesh* a = rectangle(0, 0, 10, 5);
    Mesh* b = rectangle(30, 30, 10, 5);
    // A rectangle of another size, so that the scene holds more than the matching pair.
    rectangle(60, 0, 7, 7);
    const std::vector<SameSizeGroup2D> found = shapes.findSameRectangles();
    bool paired = false;
    // The order of the meshes within a group is left open, so either order is accepted. The group
    // must hold exactly these two: one that also took in the 7 by 7 rectangle would not match.
    for (const SameSizeGroup2D& group : found)
        paired = paired || group.meshes == std::vector<Mesh*>{a, b} ||
                 group.meshes == std::vector<Mesh*>{b, a};
    EXPECT_TRUE(paired);
    EXPECT_TRUE(shapes.rectangleTest(a).isRectangle);

    // Without a scene nothing is found.
    SameShapeGroups sceneless(groups, groupIndex, circleGroups, Reach<Scene>());
    EXPECT_TRUE(sceneless.findSameRectangles().empty());
}

TEST_F(CollaboratorTakesWhatItUses, TraceRefusesWhatItsSceneHoldsButModels)
{
    SceneVisibility visibility(ownScene(), nullptr);
    SceneStockFit& fitted = stockFit();
    SceneImport importer(*selection, fitted, visibility, SelectionMoves(), ownScene(), nullptr);
    std::vector<std::string> previews;
    int generatorAsked = 0;
    SceneTrace trace(previews, importer, visibility, ownScene(), Reach<ImageProgress>(), [&] {
        ++generatorAsked;
        // The cast gives the lambda the return type PathGenerator* instead of the type of nullptr.
        return static_cast<PathGenerator*>(nullptr);
    });
    EXPECT_EQ(trace.outlineSelectedModels(), -1);
    Mesh* drawing = rectangle(0, 0, 10, 10);
    scene.selectMeshes({drawing}, true);
    // Reset so that the count covers only the next call. Together the two checks show that the
    // refusal comes after a look at the scene and before the engine is asked for.
    sceneAsked = 0;
    EXPECT_EQ(trace.outlineSelectedModels(), -1);
    EXPECT_GT(sceneAsked, 0);
    EXPECT_EQ(generatorAsked, 0);
    // Without an image tracer a preview leaves the scene as it is.
    trace.preview(0, 128, QColor(Qt::red), true, 0.0, 0.0);
    EXPECT_TRUE(previews.empty());
}

TEST_F(CollaboratorTakesWhatItUses, ExportDrawsTheProjectPictureThroughItsView)
{
    rectangle(0, 0, 10, 10);
    std::vector<std::vector<std::string>> asked;
    SceneExport::View view;
    view.picture = [&](const std::vector<std::string>& ids, int width, int height, int, bool,
                       SceneExport::PictureDone done) {
        asked.push_back(ids);
        // The picture is made at whatever size is requested, so the 800 by 600 checked below is
        // decided by the exporter. `done` is called before the callable returns.
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        done(picture);
        return true;
    };
    SceneExport exporter(stockFit(), ownScene(), view);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("project.png"));
    QString error;
    ASSERT_TRUE(exporter.saveProjectPicture(file, &error)) << error.toStdString();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(QImage(file).size(), QSize(800, 600));

    // Without a scene the picture is refused and no file is written.
    SceneExport sceneless(stockFit(), Reach<Scene>(), view);
    const QString none = folder.filePath(QStringLiteral("none.png"));
    EXPECT_FALSE(sceneless.saveProjectPicture(none, &error));
    EXPECT_FALSE(QFile::exists(none));
    // Both exporters share this view, so a count still at 1 shows that the refusal came before any
    // picture was requested.
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(CollaboratorTakesWhatItUses, GenerationRunsTheEngineItIsHandedIntoItsScene)
{
    bridgetest::RecordingPathGenerator engine(&scene);
    // The 2 returns below as the number of stored preview meshes, and 12.5 as the estimated
    // processing time.
    engine.script = {2, 0, 12.5, false};
    SceneVisibility visibility(ownScene(), nullptr);
    SceneStockFit& fitted = stockFit();
    SceneExport exporter(fitted, ownScene(), SceneExport::View());
    ToolpathGeneration::Engines engines;
    engines.path = [&] { return static_cast<PathGenerator*>(&engine); };
    ToolpathGeneration generation(*selection, stockFit(), exporter, visibility, GenerationTabs(),
                                  ownScene(), engines);
    Mesh* pocketed = rectangle(0, 0, 40, 30);
    Pocket2DPath path;
    path.appendTool(bridgetest::cutter());
    path.setSelectedMeshesUuid({pocketed->uuid});

    EXPECT_EQ(generation.pocket2D(&path), 0);
    EXPECT_EQ(engine.runs, 1);
    EXPECT_EQ(engine.handedMeshes, std::vector<Mesh*>{pocketed});
    const bridgetest::PreviewMap stored = path.getMapGcodeMeshesUuid();
    ASSERT_EQ(stored.at(0).size(), 2u);
    for (const std::string& id : stored.at(0))
        EXPECT_NE(scene.getMeshById(id), nullptr);
    EXPECT_EQ(path.getEstimatedProcessingTime(), 12.5);

    // A kind whose engine it was not handed generates nothing.
    ToolpathGeneration engineless(*selection, stockFit(), exporter, visibility, GenerationTabs(),
                                  ownScene(), ToolpathGeneration::Engines());
    // The return value is 0 here as well, just as after a real run, so only the unchanged run
    // count tells the two cases apart.
    EXPECT_EQ(engineless.pocket2D(&path), 0);
    EXPECT_EQ(engine.runs, 1);
}

TEST_F(CollaboratorTakesWhatItUses, MeasuresReadTheirScenesMeshes)
{
    std::vector<Same2DCircleGroup> circleGroups;
    FeatureMeasures measures(circleGroups, ownScene());
    Mesh* low = rectangle(0, 0, 10, 10, -3.0f);
    Mesh* alsoLow = rectangle(20, 0, 10, 10, -3.0f);
    Mesh* lower = rectangle(40, 0, 10, 10, -4.5f);
    // Depth is positive downwards: two outlines at z = -3 share the depth 3. Adding one at -4.5
    // instead leaves no common value, and the marker for different depths is returned rather than
    // a maximum or a mean.
    EXPECT_NEAR(measures.depthOfMeshes({low->uuid, alsoLow->uuid}), 3.0, 1e-6);
    EXPECT_EQ(measures.depthOfMeshes({low->uuid, lower->uuid}), meshdepths::kDifferentDepths);

    FeatureMeasures sceneless(circleGroups, Reach<Scene>());
    EXPECT_EQ(sceneless.depthOfMeshes({low->uuid}), Interaction::kNoDepth);
}

} // namespace
