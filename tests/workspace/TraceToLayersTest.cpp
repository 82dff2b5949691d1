// Tracing through the facade on a headless workspace: image previews and
// final traces over a processor that makes one known mesh per traced image
// (a preview never costs the confirmed trace), hiding subtrees, and 3D
// models outlined into drawing layers by the real 2.5D generator.
#include "tests/workspace/CreationFixture.h"

#include "tests/import/ImportFiles.h"

#include "import/LoadingManager.h"
#include "import/image/ImageProgress.h"
#include "scene/Sigs.h"
#include "workspace/ImportLayers.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace {

using creationtest::CreationFixture;

// Makes one line mesh per traced image: previews unpickable under the
// work system (so removing them destroys them), final traces under the
// scene's current layer.
class OneMeshTracer : public ImageProgress
{
public:
    // Logs the arguments before making the mesh, so a test can check which limits reached the
    // processor. The colour and the last two numbers are ignored. The returned uuid is all the
    // caller gets to find the preview by later.
    std::vector<std::string> toTraceImageUuids(Scene* scene, Mesh* image, double low, double high,
                                               const QColor&, bool first, double, double) override
    {
        previews.push_back({image, low, high, first});
        Mesh* mesh = line(image);
        mesh->pickable = false;
        scene->addToCoordinate(mesh);
        return {mesh->uuid};
    }
    // The final trace has no `first` argument, so the logged call holds false there.
    std::vector<std::string> toTraceImageUuidsEnd(Scene* scene, Mesh* image, double low,
                                                  double high, const QColor&, double,
                                                  double) override
    {
        finals.push_back({image, low, high, false});
        Mesh* mesh = line(image);
        // The mesh gets a parent only when activeLayerId names a mesh in the scene. The check that
        // a confirmed trace's parent is drawingLayer rests on this branch.
        if (Mesh* layer = scene->getMeshById(scene->activeLayerId))
            layer->add(mesh);
        return {mesh->uuid};
    }

    struct Call
    {
        Mesh* image;
        double low, high;
        bool first;
    };
    std::vector<Call> previews;
    std::vector<Call> finals;

private:
    static Mesh* line(Mesh* image)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        const glm::AABB box = image->getWorldBounds();
        geometry->position.data = {box.min, box.max};
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        mesh->kind = MeshType::Vector2D;
        return mesh;
    }
};

class TraceToLayers : public CreationFixture
{
protected:
    void SetUp() override
    {
        // The base runs first because the lines below use the workspace and scene it prepares. The
        // workspace gets only the address of `tracer`, which stays a member of this fixture.
        CreationFixture::SetUp();
        workspace.images = &tracer;
        image = box(MeshType::Image, glm::vec3(0.0f), glm::vec3(6.0f, 4.0f, 0.0f));
        // The trace calls in the tests name no image; they work on the selected one.
        scene()->selectedMeshes = {image};
    }
    void TearDown() override
    {
        // `tracer` is destroyed before the members of the base class, so the workspace must drop
        // its pointer here and not keep it into its own destruction.
        workspace.images = nullptr;
        CreationFixture::TearDown();
    }

    // Looks the mesh up by uuid because a removed mesh may already be destroyed; the tests keep
    // uuids across a trace or cancel, not pointers.
    bool inScene(const std::string& uuid) { return scene()->getMeshById(uuid) != nullptr; }
    // False for a hidden mesh and for a missing one alike. A test that means "hidden but kept" has
    // to check inScene as well.
    bool shown(const std::string& uuid)
    {
        Mesh* mesh = scene()->getMeshById(uuid);
        return mesh && mesh->visibility();
    }

    OneMeshTracer tracer;
    Mesh* image = nullptr;
};

// Box triangles wound outwards, for a binary STL.
std::vector<std::array<float, 9>> boxTriangles(const glm::vec3& a, const glm::vec3& b)
{
    const float x0 = a.x, y0 = a.y, z0 = a.z, x1 = b.x, y1 = b.y, z1 = b.z;
    // Two triangles a side, in the order top, bottom, y0, y1, x0, x1, each as three corners of x,
    // y, z. The first runs (x0,y0), (x1,y0), (x1,y1) at z1, counter-clockwise from above, so its
    // normal points up. The winding is outward only while each coordinate of `a` is below that of
    // `b`.
    return {
        {x0, y0, z1, x1, y0, z1, x1, y1, z1}, {x0, y0, z1, x1, y1, z1, x0, y1, z1},
        {x0, y0, z0, x1, y1, z0, x1, y0, z0}, {x0, y0, z0, x0, y1, z0, x1, y1, z0},
        {x0, y0, z0, x1, y0, z0, x1, y0, z1}, {x0, y0, z0, x1, y0, z1, x0, y0, z1},
        {x0, y1, z0, x1, y1, z1, x1, y1, z0}, {x0, y1, z0, x0, y1, z1, x1, y1, z1},
        {x0, y0, z0, x0, y1, z1, x0, y1, z0}, {x0, y0, z0, x0, y0, z1, x0, y1, z1},
        {x1, y0, z0, x1, y1, z0, x1, y1, z1}, {x1, y0, z0, x1, y1, z1, x1, y0, z1},
    };
}

} // namespace

TEST_F(TraceToLayers, TwoPreviewsLeaveOnlyTheSecondsMeshes)
{
    facade().setTraceImage(0, 128, QColor(255, 0, 255), true, 1.0, 0.0);
    ASSERT_EQ(facade().traceImageMeshIds.size(), 1u);
    // Copied, not referenced: the next preview replaces the list this string comes from.
    const std::string first = facade().traceImageMeshIds.front();
    EXPECT_TRUE(tracer.imageAttr.trace);
    // The upper limit ends up in thresholdValue and the lower one in cutOffValue: 128 here, and 20
    // after the second call with 20 and 100.
    EXPECT_EQ(tracer.imageAttr.thresholdValue, 128);

    facade().setTraceImage(20, 100, QColor(255, 0, 255), false, 1.0, 0.0);
    ASSERT_EQ(facade().traceImageMeshIds.size(), 1u);
    EXPECT_FALSE(inScene(first));
    EXPECT_TRUE(inScene(facade().traceImageMeshIds.front()));
    ASSERT_EQ(tracer.previews.size(), 2u);
    EXPECT_EQ(tracer.previews[1].low, 20.0);
    EXPECT_EQ(tracer.previews[1].high, 100.0);
    EXPECT_TRUE(tracer.previews[0].first);
    EXPECT_FALSE(tracer.previews[1].first);
    EXPECT_EQ(tracer.imageAttr.cutOffValue, 20);

    // Cancel removes the preview and leaves the image as it was.
    const std::string second = facade().traceImageMeshIds.front();
    facade().cancelTraceImage();
    EXPECT_FALSE(inScene(second));
    EXPECT_TRUE(facade().traceImageMeshIds.empty());
    EXPECT_TRUE(inScene(image->uuid));
    // Previews are listed in the facade's traceImageMeshIds only. The image's own traceMeshIds is
    // for confirmed traces, so a cancelled preview leaves no entry there.
    EXPECT_TRUE(image->traceMeshIds->empty());
}

TEST_F(TraceToLayers, APreviewOnlyHidesTheConfirmedTraceUntilANewOneReplacesIt)
{
    int closed = 0;
    // The signal outlives this test while the lambda refers to the local `closed`, so the
    // connection has to end with the scope. Only emissions of false are counted.
    boost::signals2::scoped_connection progress =
        Sigs::get()->sigProgressVisible.connect([&closed](bool on) { closed += on ? 0 : 1; });
    facade().setTraceImage(0, 128, QColor(255, 0, 255), true, 1.0, 0.0);
    const std::string preview = facade().traceImageMeshIds.front();
    facade().setTraceImageEnd(0, 128, QColor(255, 0, 255), 1.0, 0.0);
    // The count covers the preview and the final trace together: progress is closed once over
    // both.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(inScene(preview));
    ASSERT_EQ(image->traceMeshIds->size(), 1u);
    const std::string confirmed = image->traceMeshIds->front();
    EXPECT_EQ(scene()->getMeshById(confirmed)->parent, drawingLayer);

    // Preview, then cancel: the confirmed outline comes back.
    facade().setTraceImage(10, 128, QColor(255, 0, 255), false, 1.0, 0.0);
    // Still in the scene but not shown: the outline is hidden rather than removed, which lets the
    // cancel bring back the same mesh under the same uuid.
    EXPECT_TRUE(inScene(confirmed));
    EXPECT_FALSE(shown(confirmed));
    facade().cancelTraceImage();
    EXPECT_TRUE(shown(confirmed));
    EXPECT_EQ(*image->traceMeshIds, std::vector<std::string>{confirmed});

    // The image left the selection before the cancel: still shown again.
    facade().setTraceImage(10, 128, QColor(255, 0, 255), false, 1.0, 0.0);
    // With nothing selected, the cancel cannot find the hidden outline through the selection.
    scene()->selectedMeshes.clear();
    facade().cancelTraceImage();
    EXPECT_TRUE(shown(confirmed));

    // A new final trace replaces it.
    scene()->selectedMeshes = {image};
    facade().setTraceImage(10, 128, QColor(255, 0, 255), false, 1.0, 0.0);
    facade().setTraceImageEnd(10, 128, QColor(255, 0, 255), 1.0, 0.0);
    EXPECT_FALSE(inScene(confirmed));
    ASSERT_EQ(image->traceMeshIds->size(), 1u);
    EXPECT_TRUE(shown(image->traceMeshIds->front()));
    EXPECT_TRUE(facade().traceImageMeshIds.empty());
}

TEST_F(TraceToLayers, TracingAHiddenImageLayerAndHidingSubtrees)
{
    // The image layer whose first mesh is selected is hidden, mesh by mesh.
    Mesh* other = box(MeshType::Image, glm::vec3(10.0f), glm::vec3(12.0f));
    // Both layers list the same two meshes and differ only in order, so only the position of the
    // selected image decides which layer is hidden.
    Graphics* imageLayer = systemLayer(0, "picture", {image->uuid, other->uuid});
    Graphics* notFirst = systemLayer(0, "behind", {other->uuid, image->uuid});
    facade().highGraphicImage();
    EXPECT_FALSE(imageLayer->getShowState());
    EXPECT_TRUE(notFirst->getShowState());
    // The meshes are hidden although the layer "behind" lists them too and keeps its show state: a
    // layer's state and its meshes' visibility are separate.
    EXPECT_FALSE(image->visibility());
    EXPECT_FALSE(other->visibility());
    // Hiding the only selected mesh cleared the selection.
    EXPECT_TRUE(scene()->selectedMeshes.empty());

    // A group with a selected child: hiding takes the child out of a
    // selection of several; showing leaves tab markers hidden.
    Mesh* group = this->group(MeshType::ModelLayer, "group");
    Mesh* child = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f), group);
    Mesh* marker = box(MeshType::TabMarker, glm::vec3(0.0f), glm::vec3(1.0f), group);
    // Hidden beforehand, so that showing the group below has a hidden marker it could wrongly
    // reveal.
    marker->show(false);
    Mesh* elsewhere = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f));
    scene()->selectedMeshes = {elsewhere, child};
    facade().showOrhideToolPath(group->uuid, false, 1);
    EXPECT_EQ(scene()->selectedMeshes, std::vector<Mesh*>{elsewhere});
    EXPECT_FALSE(group->pickable);
    EXPECT_FALSE(child->visibility());
    facade().showOrhideToolPath(group->uuid, true, 2);
    EXPECT_TRUE(group->pickable);
    EXPECT_TRUE(child->visibility());
    EXPECT_FALSE(marker->visibility());
    // The only selected mesh hidden through its parent: selection cleared.
    scene()->selectedMeshes = {child};
    facade().showOrhideToolPath(group->uuid, false, 0);
    EXPECT_TRUE(scene()->selectedMeshes.empty());
    // The earlier show made the group pickable. Hiding with 0 as the last argument leaves that
    // alone, whereas hiding with 1 cleared it.
    EXPECT_TRUE(group->pickable);
}

TEST_F(TraceToLayers, ModelOutlinesGoToADrawingLayerNamedAfterTheParent)
{
    Mesh* housing = stepModel("parts/housing.step", glm::vec3(0.0f), glm::vec3(10.0f));
    Mesh* drawing = box(MeshType::Vector2D, glm::vec3(0.0f), glm::vec3(1.0f));
    int changes = 0;
    boost::signals2::scoped_connection counting =
        Sigs::get()->sigProjectObjectsChanged.connect([&changes] { ++changes; });

    // Three selections are refused: nothing, a model mixed with a drawing, and an image alone. The
    // checks after the loop show that a refusal adds no layer and sends no change signal.
    for (const std::vector<Mesh*>& refused :
         {std::vector<Mesh*>{}, std::vector<Mesh*>{housing->children[0], drawing},
          std::vector<Mesh*>{image}}) {
        scene()->selectedMeshes = refused;
        EXPECT_EQ(facade().trace3DModelToVector(), -1);
    }
    EXPECT_TRUE(coordinates->getGraphics().isEmpty());
    EXPECT_EQ(changes, 0);

    // The counter supplies the next layer's id and then moves on: starting at 5, the new layer
    // gets id 5 and palette colour 5, and the counter reads 6.
    project().nGraphihcessMaxNum = 5;
    scene()->selectedMeshes = {housing->children[0]};
    EXPECT_EQ(facade().trace3DModelToVector(), 0);
    ASSERT_EQ(coordinates->getGraphics().size(), 1);
    const Graphics* layer = coordinates->getGraphics().front();
    // Only the last part of the parent's name "parts/housing.step" is used.
    EXPECT_EQ(layer->getName(), "housing.step");
    EXPECT_EQ(layer->getType(), static_cast<GraphicsType>(importlayers::DrawingLayer));
    EXPECT_EQ(layer->getId(), 5);
    EXPECT_EQ(layer->getColor(), importlayers::paletteColour(5));
    EXPECT_FALSE(layer->getActiveState());
    EXPECT_TRUE(layer->getShowState());
    EXPECT_EQ(project().nGraphihcessMaxNum, 6);
    EXPECT_EQ(changes, 1);

    // The same name again reuses the layer and tells nobody.
    scene()->selectedMeshes = {housing->children[1]};
    EXPECT_EQ(facade().trace3DModelToVector(), 0);
    EXPECT_EQ(coordinates->getGraphics().size(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(TraceToLayers, ARealPlateGivesClosedOutlinesAndASecondTraceAddsToThem)
{
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brenwick-trace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "plate.stl";
    {
        // The inner scope closes the stream, which flushes the file before it is opened for
        // reading below.
        std::ofstream out(file, std::ios::binary);
        const auto triangles = boxTriangles(glm::vec3(0.0f), glm::vec3(100.0f, 60.0f, 10.0f));
        out << importtest::binaryStl(static_cast<uint32_t>(triangles.size()), triangles);
    }
    const std::vector<std::string> opened =
        facade().view().open(file.wstring(), LoadFormat::ByExtension, false);
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // folder behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(opened.size(), 1u) << facade().view().openError();
    Mesh* plate = scene()->getMeshById(opened.front());
    ASSERT_NE(plate, nullptr);
    Mesh* holder = group(MeshType::ModelLayer, "models/plate.stl");
    // The layer is named after the mesh's parent, so the plate moves under `holder`. It leaves the
    // work system first so that two parents never list it.
    system()->remove(plate);
    holder->add(plate);

    scene()->selectedMeshes = {plate};
    ASSERT_EQ(facade().trace3DModelToVector(), 0);
    ASSERT_EQ(coordinates->getGraphics().size(), 1);
    Graphics* layer = coordinates->getGraphics().front();
    EXPECT_EQ(layer->getName(), "plate.stl");
    const std::vector<std::string> first = layer->getMeshesUuidList();
    ASSERT_FALSE(first.empty());
    for (const std::string& uuid : first) {
        Mesh* outline = scene()->getMeshById(uuid);
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->bCloseOrOpenGraphic());
        const glm::AABB b = outline->getWorldBounds();
        // Each outline must span the plate's full 100 by 60, so a partial contour fails even if it
        // is closed.
        EXPECT_NEAR(b.max.x - b.min.x, 100.0f, 0.01f);
        EXPECT_NEAR(b.max.y - b.min.y, 60.0f, 0.01f);
        const glm::vec3 colour = outline->material->color;
        const QColor expected = layer->getColor();
        // QColor channels run from 0 to 255 and the material's from 0 to 1, hence the division.
        EXPECT_NEAR(colour.r, expected.red() / 255.0f, 1e-5f);
    }

    ASSERT_EQ(facade().trace3DModelToVector(), 0);
    const std::vector<std::string> both = layer->getMeshesUuidList();
    // This must stop the test on a mismatch: std::equal below reads first.size() entries from
    // `both` without checking its length. The first trace's uuids stay in front, in their order,
    // and the new ones follow.
    ASSERT_EQ(both.size(), 2 * first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), both.begin()));
}
