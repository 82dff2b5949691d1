// The older image trace as a recorded command: it reaches the workspace's
// image processor through the services seam, traces the first selected
// image mesh into one mesh and keeps that mesh on a second run; undo leaves
// the trace; without a workspace nothing happens.
#include "tests/import/ImageMeshFixtures.h"

#include "import/image/ImageProgress.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/ImageTraceCommand.h"
#include "workspace/commands/WorkspaceServices.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Only the scene and the image processor of a workspace.
class ImageServices : public WorkspaceServices
{
public:
    ImageServices() { WorkspaceServices::bind(this); }
    ~ImageServices() override { WorkspaceServices::unbind(this); }
    Scene* scene() override { return &mainScene; }
    ImageProgress* imageProgress() override { return &images; }

    Scene mainScene;
    ImageProgress images;
};

QImage blackSquareOnWhite()
{
    QImage image = imagetest::filled(30, 20, Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(8, 5, 10, 10), Qt::black);
    return image;
}

Image_Attr traceRecord(int cutOff, int threshold)
{
    Image_Attr attr;
    attr.trace = true;
    attr.cutOffValue = cutOff;
    attr.thresholdValue = threshold;
    return attr;
}

} // namespace

TEST(ImageTraceCommand, TracesTheFirstSelectedImageIntoOneMesh)
{
    ImageServices workspace;
    Scene& scene = workspace.mainScene;
    const std::string system = scene.addCoordinate({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, "");
    scene.activateCoordinate(system);
    Mesh* image = imagetest::imageMesh(blackSquareOnWhite());
    scene.addToCoordinate(image);
    scene.selectedMeshes = {image};
    DrawnVector<Mesh*>& children = scene.getCoordinateById(system)->children;

    auto* command = new ImageTraceCommand(&scene, traceRecord(0, 128), QColor(0, 0, 255));
    EXPECT_EQ(command->name, "traceimage");
    CommandManager::instance()->add(command);
    EXPECT_TRUE(workspace.images.imageAttr.trace);
    EXPECT_EQ(workspace.images.imageAttr.thresholdValue, 128);
    ASSERT_EQ(children.size(), 2u);
    Mesh* trace = children.back();
    EXPECT_EQ(trace->material->currentColor, glm::vec3(0, 0, 1));
    const glm::AABB box = trace->getWorldBounds();
    // The square's edge, 0.1 mm a pixel around the picture's middle.
    EXPECT_NEAR(box.min.x, -0.7f, 0.15f);
    EXPECT_NEAR(box.max.x, 0.3f, 0.15f);

    // Undo keeps the trace; a second run gives the same mesh a new outline.
    CommandManager::instance()->undo();
    EXPECT_EQ(children.size(), 2u);
    CommandManager::instance()->add(
        new ImageTraceCommand(&scene, traceRecord(200, 255), QColor(0, 0, 255)));
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children.back(), trace);
    EXPECT_EQ(workspace.images.imageAttr.cutOffValue, 200);
    CommandManager::instance()->clearHistory();
}

TEST(ImageTraceCommand, NothingWithoutWorkspaceOrSelection)
{
    Scene scene;
    ImageTraceCommand unbound(&scene, traceRecord(0, 128), QColor());
    unbound.redo();

    ImageServices workspace;
    ImageTraceCommand nothingSelected(&workspace.mainScene, traceRecord(10, 20), QColor());
    nothingSelected.redo();
    EXPECT_EQ(workspace.images.imageAttr.cutOffValue, 10);
    EXPECT_TRUE(workspace.mainScene.layers.empty());
}
