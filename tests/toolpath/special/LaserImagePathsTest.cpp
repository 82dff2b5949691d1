// Laser image paths: the picture of each selected image mesh turned,
// resampled to one pixel per line interval, dotted and inverted as asked,
// and placed as a textured plane over its footprint; failures take the
// planes of the call out again.

#include "geometry/MathConstants.h"
#include "tests/toolpath/special/SpecialScene.h"

#include "import/image/ImageProgress.h"
#include "scene/AxisNodeMesh.h"
#include "toolpath/special/LaserPathGenerator.h"

#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"
#include "scene/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <stdexcept>

namespace {

using namespace specialtest;

// The generator reaches pictures only through these four calls. The last three change the image
// they are given in place.
LaserImageServices imageServices()
{
    LaserImageServices s;
    s.getImage = [](Mesh* mesh) { return ImageProgress::getImage(mesh); };
    s.toSetImageDPI = [](QImage& image, float pitch, float w, float h) {
        ImageProgress::toSetImageDPI(image, pitch, w, h);
    };
    s.toDotHandle = [](QImage& image) { ImageProgress::toDotHandle(image); };
    s.toReverseImage = [](QImage& image) { ImageProgress::toReverseImage(image); };
    return s;
}

// An image mesh w x h mm centred at `centre`, turned by `degrees` about z,
// showing `picture` (null: no texture at all).
Mesh* imageMesh(const QImage& picture, float w, float h, glm::vec3 centre, float degrees = 0.0f)
{
    auto* material = new MeshBasicMaterial(glm::vec3(1.0f), std::string());
    // A null picture leaves the material without a texture, which is how a test builds an image
    // mesh that must fail.
    if (!picture.isNull()) {
        // One fixed format with four bytes per pixel, matching the row length below and the
        // channel count of 4 given to the texture.
        const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
        std::vector<unsigned char> bytes;
        for (int row = 0; row < rgba.height(); ++row)
            bytes.insert(bytes.end(), rgba.constScanLine(row),
                         rgba.constScanLine(row) + rgba.width() * 4);
        material->texture =
            TextureManager::get()->creatTexture(bytes.data(), rgba.width(), rgba.height(), 4);
    }
    auto* mesh = new Mesh(std::string(), nullptr, MeshType::Model);
    // The corners lie round the origin and go lower left, upper left, upper right, lower right.
    // Position and turn come from the transform alone.
    mesh->setGeometry(new PlaneGeometry({-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0},
                                        {w / 2, -h / 2, 0}));
    mesh->material = material;
    mesh->kind = MeshType::Image;
    // The turn applies first and the shift second, so the mesh turns about its own centre. The
    // other way round, the centre itself would swing about the origin.
    const glm::mat4 placed =
        glm::rotate(glm::translate(glm::mat4(1.0f), centre), glm::radians(degrees), {0, 0, 1});
    mesh->setTransform(placed, false);
    return mesh;
}

QImage filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

LaserImageParam imageRecord(bool forward = true, bool branches = false)
{
    LaserImageParam p;
    p.forward = forward;
    p.branches = branches;
    p.lineInterval = 0.1f;
    return p;
}

class LaserImagePaths : public ::testing::Test
{
protected:
    LaserImagePaths() { generator.setImageServices(imageServices()); }

    Mesh* add(Mesh* mesh)
    {
        world.scene.add(mesh);
        return mesh;
    }

    std::vector<Mesh*> run(const std::vector<Mesh*>& meshes, LaserImageParam param, int& code)
    {
        generator.setSelectedMeshes(meshes);
        // Cleared before each call, so a code left by an earlier failure cannot be taken for the
        // result of this one.
        code = 0;
        return previewMeshes(world.scene, generator.generateToScene1(param, code));
    }

    // The raster a preview plane shows.
    static QImage rasterOf(Mesh* plane) { return ImageProgress::getImage(plane); }

    size_t planesInScene()
    {
        size_t count = 0;
        world.scene.getCoordinateById(world.coordinateId)->traverse([&](Mesh* m) {
            // The source images are planes as well; the kind tells the generated ones from them.
            count += dynamic_cast<PlaneGeometry*>(m->geometry.get()) != nullptr &&
                             m->kind == MeshType::Toolpath
                         ? 1
                         : 0;
        });
        return count;
    }

    // Comes before the generator that points to its scene, and so outlives it.
    brenwick::test::EngineScene world;
    LaserPathGenerator generator{&world.scene};
};

TEST_F(LaserImagePaths, PlaneCoversTheFootprintAtOnePixelPerInterval)
{
    Mesh* image = add(imageMesh(filled(8, 4, Qt::gray), 40, 20, {5, 6, 2}));
    int code = 0;
    const auto previews = run({image}, imageRecord(), code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(previews.size(), 1u);
    Mesh* plane = previews[0];
    EXPECT_EQ(plane->kind, MeshType::Toolpath);
    auto* geometry = dynamic_cast<PlaneGeometry*>(plane->geometry.get());
    ASSERT_NE(geometry, nullptr);
    const auto& corners = geometry->position.data;
    ASSERT_EQ(corners.size(), 4u);
    // The plane lies 0.001 above the image at z = 2. Its corners follow from the centre and half
    // the size: x is 5 - 20 = -15 and 5 + 20 = 25, y is 6 - 10 = -4 and 6 + 10 = 16.
    const float z = 2.001f;
    const glm::vec3 expected[] = {{-15, -4, z}, {-15, 16, z}, {25, 16, z}, {25, -4, z}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(corners[k].x, expected[k].x, 1e-4) << k;
        EXPECT_NEAR(corners[k].y, expected[k].y, 1e-4) << k;
        EXPECT_NEAR(corners[k].z, expected[k].z, 1e-6) << k;
    }
    const QImage raster = rasterOf(plane);
    // 40 / 0.1 by 20 / 0.1. The source has only 8 x 4 pixels, so the size comes from the footprint
    // and the interval and not from the picture.
    EXPECT_EQ(raster.size(), QSize(400, 200));
}

TEST_F(LaserImagePaths, TurnedPictureCornersAreWhiteInEitherDirection)
{
    Mesh* image = add(imageMesh(filled(40, 20, Qt::black), 40, 20, {0, 0, 0}, 30.0f));
    // Size of the upright box round the turned rectangle: 34.64 + 10 = 44.64 wide and 20 + 17.32 =
    // 37.32 high, which makes a raster of 446 x 373.
    const double w = 40 * std::cos(Math::kPi / 6) + 20 * std::sin(Math::kPi / 6);
    const double h = 40 * std::sin(Math::kPi / 6) + 20 * std::cos(Math::kPi / 6);
    for (bool forward : {true, false}) {
        int code = 0;
        const auto previews = run({image}, imageRecord(forward), code);
        ASSERT_EQ(previews.size(), 1u) << forward;
        const QImage raster = rasterOf(previews[0]);
        EXPECT_EQ(raster.size(), QSize(std::lround(w / 0.1), std::lround(h / 0.1))) << forward;
        // These corners lie outside the turned picture. They must be white for both directions, so
        // the fill may not be inverted along with the picture; black corners would be burnt as
        // part of it.
        for (QPoint corner : {QPoint(0, 0), QPoint(raster.width() - 1, raster.height() - 1)})
            EXPECT_EQ(raster.pixelColor(corner), QColor(Qt::white)) << forward;
        const QColor middle = raster.pixelColor(raster.width() / 2, raster.height() / 2);
        EXPECT_EQ(middle, forward ? QColor(Qt::black) : QColor(Qt::white)) << forward;
    }
}

TEST_F(LaserImagePaths, ReverseInvertsAfterTheDots)
{
    // Twenty pixels across 2 mm already match the interval of 0.1, so the raster keeps the pixel
    // positions: (10, 10) is inside the black block and (1, 1) outside.
    QImage square = filled(20, 20, Qt::white);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            square.setPixelColor(x, y, Qt::black);
    Mesh* picture = add(imageMesh(square, 2, 2, {0, 0, 0}));
    int code = 0;
    // at(0) throws when a run gives no preview, where plain indexing would read past the end.
    QImage reversed = rasterOf(run({picture}, imageRecord(false), code).at(0));
    EXPECT_EQ(reversed.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(reversed.pixelColor(1, 1), QColor(Qt::black));

    Mesh* grey = add(imageMesh(filled(20, 20, QColor(128, 128, 128)), 2, 2, {10, 0, 0}));
    // Inverting the dotted picture by hand must give what the reversed run gives. If inversion
    // came first, the dots would be made from grey 127 instead of 128 and could fall differently.
    QImage dots = rasterOf(run({grey}, imageRecord(true, true), code).at(0));
    QImage dotsReversed = rasterOf(run({grey}, imageRecord(false, true), code).at(0));
    ImageProgress::toReverseImage(dots);
    // Both sides are brought to one format, so that the comparison is about pixels alone.
    EXPECT_EQ(dots.convertToFormat(QImage::Format_RGBA8888),
              dotsReversed.convertToFormat(QImage::Format_RGBA8888));
}

TEST_F(LaserImagePaths, OnlyImageMeshesInSelectionOrder)
{
    Mesh* outline = add(rectangleOutline(0, 0, 10, 10));
    Mesh* first = add(imageMesh(filled(4, 4, Qt::gray), 4, 4, {0, 0, 0}));
    Mesh* second = add(imageMesh(filled(4, 4, Qt::gray), 2, 2, {20, 0, 0}));
    int code = 0;
    const auto previews = run({second, outline, first}, imageRecord(), code);
    ASSERT_EQ(previews.size(), 2u);
    // The sizes tell the meshes apart: 2 mm gives 20 pixels and 4 mm gives 40, so the mesh
    // selected first comes first. The outline between them is passed over without an error.
    EXPECT_EQ(rasterOf(previews[0]).size(), QSize(20, 20));
    EXPECT_EQ(rasterOf(previews[1]).size(), QSize(40, 40));

    // Again: the earlier planes leave the scene (the design area frees them).
    const auto again = run({first}, imageRecord(), code);
    ASSERT_EQ(again.size(), 1u);
    for (Mesh* old : previews) {
        // The old planes are out of the scene but not freed, so the uuid can still be read and the
        // test has to delete them.
        EXPECT_EQ(world.scene.getMeshById(old->uuid), nullptr);
        delete old;
    }
    // Nothing to do is not a failure: the result is empty but the code stays 0, unlike the -1 for
    // a picture that cannot be used.
    EXPECT_TRUE(run({outline}, imageRecord(), code).empty());
    EXPECT_EQ(code, 0);
}

TEST_F(LaserImagePaths, AFailingPictureTakesTheCallsPlanesOut)
{
    // The good image goes first, so its plane is already made when the blank one fails, and it
    // must be taken out too.
    Mesh* good = add(imageMesh(filled(4, 4, Qt::gray), 4, 4, {0, 0, 0}));
    Mesh* blank = add(imageMesh(QImage(), 4, 4, {10, 0, 0}));
    int code = 0;
    EXPECT_TRUE(run({good, blank}, imageRecord(), code).empty());
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(generator.getGcodeMeshesUuidMap().empty());
    EXPECT_EQ(planesInScene(), 0u);

    // A pitch the resampling refuses: its error passes, nothing stays.
    LaserImageParam bad = imageRecord();
    bad.lineInterval = 0.0f;
    // An interval of zero ends in an exception instead of a code. The count after it shows that
    // the scene is cleared on this way out as well.
    generator.setSelectedMeshes({good, good});
    EXPECT_THROW(generator.generateToScene1(bad, code), std::invalid_argument);
    EXPECT_EQ(planesInScene(), 0u);

    // Without the image services every picture is null.
    LaserPathGenerator bare(&world.scene);
    bare.setSelectedMeshes({good});
    LaserImageParam p = imageRecord();
    // Set back to 0 so that the -1 below can only come from this call.
    code = 0;
    EXPECT_TRUE(bare.generateToScene1(p, code).empty());
    EXPECT_EQ(code, -1);
}

TEST_F(LaserImagePaths, RotationFillsTheCornersOfTheTurnedBounds)
{
    const QImage strip = filled(2, 1, Qt::black);
    // A quarter turn must swap the sides exactly. Rounding in the sine and cosine may not widen
    // the box by a pixel.
    const QImage quarter = generator.rotateImage(strip, 90.0, Qt::white);
    EXPECT_EQ(quarter.size(), QSize(1, 2));
    EXPECT_EQ(quarter.format(), strip.format());
    // The box round a 10 x 10 square turned by 45 degrees is about 14.1 wide, so its corners show
    // the fill colour.
    const QImage turned = generator.rotateImage(filled(10, 10, Qt::black), 45.0, Qt::white);
    EXPECT_GT(turned.width(), 10);
    EXPECT_EQ(turned.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_TRUE(generator.rotateImage(QImage(), 10.0, Qt::white).isNull());
}

} // namespace
