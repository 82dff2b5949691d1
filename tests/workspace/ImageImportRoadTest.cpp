// End to end on a headless workspace through the facade: a PNG imported as
// an image layer becomes an image mesh in the active coordinate system that
// shows grey and keeps its colour; an adjustment lightens it as one undo
// step; the recorded trace command and the facade's final trace turn it
// into line meshes (the final ones under the active layer); an oversized
// PNG changes nothing and leaves its reason.
#include "tests/support/FacadeReset.h"
#include "tests/support/FacadeView.h"
#include "tests/support/HeadlessWorkspace.h"

#include "tests/import/ImageMeshFixtures.h"

#include "import/image/ImageProgress.h"
#include "scene/AxisNodeMesh.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/ImageTraceCommand.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ImageImportRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetFacadeState();
        workspace.images = &images;
        workspace.files.imageProgress = &images;
    }
    void TearDown() override { resetFacadeState(); }

    QString writeFile(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(bytes.constData(), bytes.size());
        return path;
    }

    DrawnVector<Mesh*>& system()
    {
        return workspace.mainScene->getCoordinateById(workspace.coordinateId)->children;
    }

    QTemporaryDir dir;
    ImageProgress images;
    HeadlessWorkspace workspace;
};

// Orange ground with two dark blue squares, as PNG bytes.
QByteArray picturePng()
{
    QImage image = imagetest::filled(60, 40, QColor(250, 160, 30));
    QPainter painter(&image);
    painter.fillRect(QRect(5, 5, 15, 15), QColor(10, 20, 90));
    painter.fillRect(QRect(35, 15, 15, 15), QColor(10, 20, 90));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(ImageImportRoad, PictureToGreyImageMeshToTraces)
{
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), &workspace);
    const Interaction::ImportResult imported =
        facade.importImageModel(writeFile("picture.png", picturePng()), 4, false);
    ASSERT_EQ(imported.size(), 1u) << Interaction::getInstance()->view().openError();
    ASSERT_EQ(imported.begin()->first, 4);
    ASSERT_EQ(imported.begin()->second.size(), 1u);
    Scene& scene = *workspace.mainScene;
    Mesh* image = scene.getMeshById(imported.begin()->second.front());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, MeshType::Image);
    // 60 x 40 pixels at 0.1 mm: 6 x 4 mm.
    const glm::AABB box = image->getWorldBounds();
    EXPECT_NEAR(box.max.x - box.min.x, 6.0f, 1e-4f);
    EXPECT_NEAR(box.max.y - box.min.y, 4.0f, 1e-4f);
    EXPECT_EQ(image->image->pixelColor(30, 2), QColor(250, 160, 30));
    const std::vector<int> ground = imagetest::texel(image, 30, 2);
    EXPECT_EQ(ground[0], ground[1]);
    EXPECT_EQ(ground[1], ground[2]);
    EXPECT_EQ(ground[0], static_cast<int>(0.299 * 250 + 0.587 * 160 + 0.114 * 30));

    // Lightened as one undo step: the grey rises, the kept colour stays, and
    // undo brings the first grey back.
    scene.selectedMeshes = {image};
    facade.setImageTransform(20.0, 0.0, 1.0);
    const std::vector<int> lighter = imagetest::texel(image, 30, 2);
    EXPECT_EQ(lighter[0], lighter[2]);
    EXPECT_GT(lighter[0], ground[0]);
    EXPECT_EQ(image->image->pixelColor(30, 2), QColor(250, 160, 30));
    facade.undo();
    EXPECT_EQ(imagetest::texel(image, 30, 2), ground);

    // The recorded older trace: one trace mesh beside the image.
    scene.selectedMeshes = {image};
    Image_Attr attr;
    attr.trace = true;
    attr.cutOffValue = 0;
    attr.thresholdValue = 100;
    CommandManager::instance()->add(new ImageTraceCommand(&scene, attr, QColor(0, 255, 0)));
    EXPECT_EQ(system().size(), 2u);

    // The facade's final trace: one mesh per square under the active layer,
    // kept as the image's trace.
    auto* layer = new Mesh("layer", nullptr, MeshType::Model);
    scene.addToCoordinate(layer);
    scene.activeLayerId = layer->uuid;
    facade.setTraceImageEnd(0, 100, QColor(255, 0, 255), 1.0, 0.0);
    EXPECT_EQ(image->traceMeshIds->size(), 2u);
    EXPECT_EQ(layer->children.size(), 2u);
    for (const std::string& uuid : *image->traceMeshIds)
        EXPECT_EQ(scene.getMeshById(uuid)->parent, layer);
}

TEST_F(ImageImportRoad, OversizedPictureChangesNothing)
{
    // The picture's header made to claim 20 000 pixels across: refused from
    // the header before any pixel is decoded.
    QByteArray bytes = picturePng();
    const char wide[4] = {0, 0, 0x4e, 0x20};
    bytes.replace(16, 4, QByteArray(wide, 4));
    const std::size_t before = system().size();
    WorkspaceView& services = facadeWorkingWith(*Interaction::getInstance(), &workspace).view();
    EXPECT_TRUE(Interaction::getInstance()
                    ->importImageModel(writeFile("huge.png", bytes), 1, false)
                    .empty());
    EXPECT_NE(services.openError().find("Image is too large"), std::string::npos)
        << services.openError();
    EXPECT_EQ(system().size(), before);
    EXPECT_TRUE(images.sourceImage.isNull());
}
