// Image meshes traced into line meshes: the grey range, the preview's one
// mesh, the final pass's mesh per contour under the active layer with its
// progress, placement at 0.1 mm a pixel, removal, and the older single-mesh
// trace.
#include "tests/import/ImageMeshFixtures.h"

#include "import/image/ImageProgress.h"
#include "import/image/ImageTrace.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

using imagetest::imageMesh;

namespace {

// A picture of `background` with three separate squares of `shape`.
QImage threeShapes(QColor background, QColor shape, int width = 60, int height = 40)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(background);
    QPainter painter(&image);
    painter.fillRect(QRect(5, 5, 10, 10), shape);
    painter.fillRect(QRect(25, 5, 10, 10), shape);
    painter.fillRect(QRect(45, 20, 10, 10), shape);
    return image;
}

std::vector<glm::vec3> positions(Mesh* mesh)
{
    return mesh->geometry->position.data;
}

class VectorTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        coordinate = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "");
        scene.activateCoordinate(coordinate);
    }
    ~VectorTrace() override { delete image; }

    DrawnVector<Mesh*>& system() { return scene.getCoordinateById(coordinate)->children; }

    Scene scene;
    std::string coordinate;
    ImageProgress progress;
    Mesh* image = nullptr;
};

} // namespace

TEST_F(VectorTrace, PreviewMakesOneUnpickableMeshAboveTheImage)
{
    image = imageMesh(threeShapes(Qt::white, Qt::black));
    image->setPosLocal({100, 0, 0});
    const std::vector<std::string> uuids =
        progress.toTraceImageUuids(&scene, image, 0, 128, QColor(255, 0, 0), true, 1.0, 0.0);
    ASSERT_EQ(uuids.size(), 1u);
    EXPECT_EQ(progress.getMeshesUUids(), uuids);
    Mesh* preview = scene.getMeshById(uuids[0]);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parent, scene.getCoordinateById(coordinate));
    EXPECT_FALSE(preview->pickable);
    EXPECT_EQ(preview->kind, MeshType::Vector2D);
    EXPECT_EQ(preview->name, "image contour_" + image->uuid);
    EXPECT_EQ(preview->material->currentColor, glm::vec3(1, 0, 0));
    // Three closed squares, a fifth of a pixel above the image, placed by
    // the image's world matrix.
    const std::vector<glm::vec3> points = positions(preview);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.size() % 2, 0u);
    for (const glm::vec3& p : points) {
        EXPECT_FLOAT_EQ(p.z, 0.02f);
        EXPECT_GE(p.x, -2.6f);
        EXPECT_LE(p.x, 2.6f);
    }
    EXPECT_EQ(preview->worldMatrix, image->worldMatrix);

    // A new preview replaces the list; removal destroys the previews.
    progress.removeTraceMeshes(&scene, uuids);
    EXPECT_EQ(scene.getMeshById(uuids[0]), nullptr);
    EXPECT_TRUE(progress.getMeshesUUids().empty());
    EXPECT_TRUE(system().empty());
}

TEST_F(VectorTrace, FinalPassMakesOneMeshPerContourUnderTheActiveLayer)
{
    image = imageMesh(threeShapes(Qt::white, Qt::black));
    auto* layer = new Mesh("layer", nullptr, MeshType::Model);
    scene.addToCoordinate(layer);
    scene.activeLayerId = layer->uuid;
    scene.activeLayerColor = {0.2f, 0.4f, 0.6f};
    std::vector<int> steps;
    int begun = -1;
    bool shown = false;
    auto a = Sigs::get()->sigProgressStage.connect([&](QString, int n) { begun = n; });
    auto b = Sigs::get()->sigProgress.connect([&](int s) { steps.push_back(s); });
    auto c = Sigs::get()->sigProgressVisible.connect([&](bool on) { shown = on; });
    const std::vector<std::string> uuids =
        progress.toTraceImageUuidsEnd(&scene, image, 0, 128, QColor(), 1.0, 0.0);
    a.disconnect();
    b.disconnect();
    c.disconnect();
    ASSERT_EQ(uuids.size(), 3u);
    EXPECT_EQ(begun, 3);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(shown);
    ASSERT_EQ(layer->children.size(), 3u);
    for (Mesh* contour : layer->children) {
        EXPECT_EQ(contour->name, "image contour_" + image->uuid);
        EXPECT_TRUE(contour->pickable);
        EXPECT_EQ(contour->material->currentColor, glm::vec3(0.2f, 0.4f, 0.6f));
        for (const glm::vec3& p : positions(contour))
            EXPECT_EQ(p.z, 0.0f);
    }
    // Final meshes are taken out like any removed object: still whole.
    Mesh* first = layer->children.front();
    progress.removeTraceMeshes(&scene, {first->uuid});
    EXPECT_EQ(layer->children.size(), 2u);
    EXPECT_EQ(first->name, "image contour_" + image->uuid);
    delete first;

    // Without a mesh for the active layer the contours go into the active
    // coordinate system.
    scene.activeLayerId = "no such layer";
    const std::size_t before = system().size();
    EXPECT_EQ(progress.toTraceImageUuidsEnd(&scene, image, 0, 128, QColor(), 1.0, 0.0).size(), 3u);
    EXPECT_EQ(system().size(), before + 3);
}

TEST_F(VectorTrace, GreyRangeSelectsTheTracedPixels)
{
    struct Case
    {
        const char* name;
        QColor background, shape;
        double low, high;
        std::size_t contours;
    };
    const Case cases[] = {
        // Only the exact grey level: the shapes at 100 and not the
        // background at 101.
        {"low = high", QColor(101, 101, 101), QColor(100, 100, 100), 100, 100, 3},
        {"low = high, other level", QColor(101, 101, 101), QColor(100, 100, 100), 99, 99, 0},
        // A range ending at 255 traces the light shapes, not the border.
        {"range up to 255", Qt::black, QColor(200, 200, 200), 100, 255, 3},
    };
    for (const Case& c : cases) {
        image = imageMesh(threeShapes(c.background, c.shape));
        const std::vector<std::string> uuids =
            progress.toTraceImageUuidsEnd(&scene, image, c.low, c.high, QColor(), 1.0, 0.0);
        EXPECT_EQ(uuids.size(), c.contours) << c.name;
        for (const std::string& uuid : uuids) {
            Mesh* mesh = scene.getMeshById(uuid);
            ASSERT_NE(mesh, nullptr);
            // No point on the picture's border (x = +-3, y = +-2).
            for (const glm::vec3& p : positions(mesh)) {
                EXPECT_LT(std::abs(p.x), 2.9f) << c.name;
                EXPECT_LT(std::abs(p.y), 1.9f) << c.name;
            }
        }
        std::vector<Mesh*> removed = system();
        for (Mesh* mesh : removed) {
            scene.remove(mesh);
            delete mesh;
        }
        delete image;
        image = nullptr;
    }
}

TEST_F(VectorTrace, PixelsPlacedAtATenthOfAMillimetreFromTheMiddle)
{
    const float s = 1001 * 0.1f / 1001;
    const std::vector<glm::vec3> pairs = imagetrace::segmentPairs(
        {{{500, 0}, {500, 3}}, {{1, 1}}, {{0, 0}, {2, 0}, {0, 0}}}, 1001, 7, s, 0.5f);
    // There and back for two points; a contour ending on its start gets no
    // closing pair; one point gives nothing.
    ASSERT_EQ(pairs.size(), 4u + 4u);
    EXPECT_FLOAT_EQ(pairs[0].x, 0.0f);
    EXPECT_FLOAT_EQ(pairs[0].y, -0.3f);
    EXPECT_FLOAT_EQ(pairs[1].y, 0.0f);
    EXPECT_EQ(pairs[2], pairs[1]);
    EXPECT_EQ(pairs[3], pairs[0]);
    EXPECT_FLOAT_EQ(pairs[4].x, -50.0f);
    EXPECT_FLOAT_EQ(pairs[7].x, -50.0f);
    EXPECT_FLOAT_EQ(pairs[0].z, 0.5f);
}

TEST_F(VectorTrace, NothingToTraceChangesNothing)
{
    progress.setMeshesUUids({"kept"});
    auto* bare = new Mesh(std::string(), nullptr, MeshType::Model);
    EXPECT_TRUE(progress.toTraceImageUuids(&scene, bare, 0, 128, QColor(), true, 1, 0).empty());
    EXPECT_TRUE(progress.toTraceImageUuidsEnd(&scene, bare, 0, 128, QColor(), 1, 0).empty());
    EXPECT_TRUE(progress.toTraceImageUuids(&scene, nullptr, 0, 128, QColor(), true, 1, 0).empty());
    EXPECT_EQ(progress.getMeshesUUids(), std::vector<std::string>{"kept"});
    progress.removeTraceMeshes(&scene, {});
    progress.removeTraceMeshes(nullptr, {"kept"});
    EXPECT_EQ(progress.getMeshesUUids(), std::vector<std::string>{"kept"});
    // Uuids that name nothing are skipped.
    progress.removeTraceMeshes(&scene, {"gone"});
    EXPECT_TRUE(progress.getMeshesUUids().empty());
    delete bare;
    EXPECT_TRUE(system().empty());
}

TEST_F(VectorTrace, OlderTraceKeepsOneMeshPerImage)
{
    image = imageMesh(threeShapes(Qt::white, Qt::black));
    progress.toTraceImage(&scene, image, 0, 128, QColor(0, 255, 0));
    ASSERT_EQ(system().size(), 1u);
    Mesh* trace = system().front();
    EXPECT_TRUE(trace->pickable);
    const std::size_t points = trace->geometry->position.data.size();
    EXPECT_GT(points, 0u);
    for (const glm::vec3& p : positions(trace))
        EXPECT_LE(std::abs(p.x), 3.0f);
    // Again with another range: the same mesh gets the new outline.
    progress.toTraceImage(&scene, image, 200, 255, QColor(0, 255, 0));
    ASSERT_EQ(system().size(), 1u);
    EXPECT_EQ(system().front(), trace);
    EXPECT_NE(trace->geometry->position.data.size(), points);
    EXPECT_TRUE(progress.getMeshesUUids().empty());
}
