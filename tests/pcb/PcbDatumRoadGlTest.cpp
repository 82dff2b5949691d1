// The band outline's centreline as the 3D view draws it: the board's band
// imported and placed, its centreline preview shown on Top and a contour
// generated over it, drawn from above in a real GL context and saved as
// "pcb-datum-road.png". The preview's colour lies on the centreline and
// not midway between it and the board's middle.

#include "model/Contour2DPath.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "model/Tool.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/support/FacadeView.h"
#include "tests/support/TestData.h"
#include "tests/support/WorkspaceHost.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceScenePort.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <glm/mat4x4.hpp>

#include <string>

namespace {

using Side = PCBExecutionSide;

// Whether a pixel within `reach` of (x, y) shows the outline colour
// #FF00D9 (strong red and blue, hardly any green).
bool outlineColourNear(const QImage& image, int x, int y, int reach)
{
    // Scans a square of 2 * reach + 1 pixels a side, so a reach of 2 looks at 25 pixels and allows
    // for rounding and line smoothing.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // Pixels outside the image are skipped, so a point that falls out of view counts as
            // not showing the colour.
            if (!image.valid(x + dx, y + dy))
                continue;
            const QColor c = image.pixelColor(x + dx, y + dy);
            // The pure colour is 255, 0, 217. The limits leave room for edge pixels blended with
            // the background, yet a grey or white pixel fails on green.
            if (c.red() > 180 && c.blue() > 150 && c.green() < 90)
                return true;
        }
    return false;
}

} // namespace

TEST(PcbDatumRoadGl, TheCentrelinePreviewIsDrawnWhereItsContourCuts)
{
    EngineHeightsGuard heights;
    WorkspaceHost host(800, 600);
    // Checked before the application is dereferenced, since nothing below works without a valid
    // host.
    ASSERT_TRUE(host.valid());
    Application& app = *host.app;
    Scene* scene = app.getScene();
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), app.workspaceView.get());
    WorkspaceScenePort pcbScene(&facade);
    ProjectManager& projects = ProjectManager::getInstance();
    // Copied by value before the project is opened. The manager is a singleton that outlives this
    // test, so the copy is put back at the end.
    const ProjectServices services = projects.services();
    projects.resetProjectInfo();
    const ProjectRecord record = openProjectRecord(projects);
    ProjectInfo& project = record.info();
    project.emSchemeType = SchemeType::PCB;
    project.emCurMachiningAngle = 0;
    project.stStockInfo.length = 100.0;
    project.stStockInfo.width = 80.0;
    project.stStockInfo.height = 1.6;
    project.emOriginPoint = 0;
    // The coordinate must exist before the import, and its uuid is used again below to find the
    // frame that maps board positions to the world.
    Coordinates* top = PCBSourceService::ensureMachiningCoordinate(project, Side::Top, &pcbScene);
    ASSERT_NE(top, nullptr);
    scene->activateCoordinate(top->getUuid());
    // Answers an offscreen request at once with a null image, so it is completed without a picture
    // being drawn.
    app.onOffscreenRequest = [&app] { app.takeOffscreenRequest().done(QImage()); };

    // The files are imported from copies in a temporary folder, which is removed when the test
    // ends.
    QTemporaryDir folder;
    QList<QString> files;
    for (const char* name : {"band-outline.gko", "board-top.gtl"}) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(QFile::copy(
            QString::fromStdString(brenwick::test::dataPath(std::string("pcb/") + name)), path));
        files.append(path);
    }
    QStringList messages;
    ASSERT_TRUE(PCBSourceService::importFiles(record, &pcbScene, files, &messages));
    QString error;
    // Placement follows the import, because it works on the layers that the import has put into
    // the scene.
    ASSERT_TRUE(PCBSourceService::reconcileCoordinatePlacement(record, &pcbScene, &error))
        << error.toStdString();

    PCBOutlineFallbackState state;
    state.fallbackId = "band";
    state.side = Side::Top;
    state.enabled = true;
    state.contourMode = PCBOutlineFallbackMode::DoubleLine;
    for (const PCBSourceRecord& source : project.SchemeInfoPCB.sources)
        if (source.layerType == PCBLayerType::Outline)
            for (const Graphics* layer : PCBSourceService::graphicsForSource(project, source))
                for (const std::string& uuid : layer->getMeshesUuidList())
                    scene->getMeshById(uuid)->traverse([&state](Mesh* node) {
                        // Grouping nodes and meshes without points are passed over, so only drawn
                        // lines become references of the outline.
                        if (node->kind != MeshType::Vector2D || !node->geometry ||
                            node->geometry->position.data.empty())
                            return;
                        PCBObjectReference reference;
                        reference.meshUuids = QStringList{QString::fromStdString(node->uuid)};
                        state.objectReferences.append(reference);
                    });
    // The double line mode needs both edges of the band; any other count would mean that the
    // centreline is not being taken between two lines.
    ASSERT_EQ(state.objectReferences.size(), 2);
    // The list stores a copy, so the references have to be collected before this point.
    project.SchemeInfoPCB.outlineFallbacks.append(state);

    // The preview is shown first, because the mesh id resolved next is looked up in the scene.
    PCBOutlineCenterlineService::showRepresentation(scene, record, state, Side::Top);
    const PCBOutlineRepresentation outline =
        PCBOutlineCenterlineService::resolveRepresentation(scene, project, state, Side::Top);
    ASSERT_TRUE(outline.resolved) << outline.message.toStdString();
    Mesh* preview = scene->getMeshById(outline.meshId.toStdString());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->visibility());

    Contour2DPath path;
    auto* tool = new Tool();
    tool->setToolName("Test cutter");
    tool->setToolType(1);
    tool->setDiameter(1.0);
    // A step of 0.8 down to the end depth of 1.6 gives two passes through the full stock height.
    tool->setStepDown(0.8);
    path.appendTool(tool);
    // The contour is generated from the preview mesh itself, so both follow the same centreline.
    path.setSelectedMeshesUuid({preview->uuid});
    path.setContourPosition(static_cast<ContourPosition>(2));
    path.getDepth()->setStartDepth(0.0);
    path.getDepth()->setEndDepth(1.6);
    // Zero is the success value here.
    ASSERT_EQ(facade.generateContourPath(&path), 0);

    // From above, over the middle of the board's band, 64 x 48 mm in view.
    AxisNodeMesh* frame = scene->getCoordinateById(top->getUuid());
    // The matrix is copied on the next line, so the frame's transform has to be current by then.
    frame->syncTransform();
    const glm::mat4 topToWorld = frame->worldMatrix;
    // The fourth component of 1 makes the frame's translation count; with 0 only its rotation and
    // scale would apply.
    const glm::vec3 middle = glm::vec3(topToWorld * glm::vec4(30.0f, 25.0f, 0.0f, 1.0f));
    Camera& camera = *app.camera;
    camera.eye = middle + glm::vec3(0.0f, 0.0f, 70.0f);
    camera.target = middle;
    camera.up = glm::vec3(0.0f, 1.0f, 0.0f);
    // The view is 64 x 48 mm, the same 4:3 shape as the 800 x 600 host, so one millimetre is 12.5
    // pixels in both directions.
    camera.orthoLeft = -32.0f;
    camera.orthoRight = 32.0f;
    camera.orthoBottom = -24.0f;
    camera.orthoTop = 24.0f;
    host.frame();
    host.frame();
    const QImage image = host.fbo->toImage();
    const QString out = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                            .filePath(QStringLiteral("pcb-datum-road.png"));
    EXPECT_TRUE(image.save(out)) << out.toStdString();

    // Follows a board position through the frame, view and projection to a pixel. The y term is
    // subtracted because image rows count downwards. With the frame's axes along the world's, x =
    // 9.5 lies 20.5 left of the middle: -20.5 / 32 = -0.641, which maps to 0.180 of the width, or
    // column 143.
    const auto pixelOf = [&](float x, float y) {
        const glm::vec4 world = topToWorld * glm::vec4(x, y, 0.0f, 1.0f);
        const glm::vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * world;
        return QPoint(int((clip.x / clip.w * 0.5f + 0.5f) * float(image.width())),
                      int((0.5f - clip.y / clip.w * 0.5f) * float(image.height())));
    };
    // On the centreline's left edge at x = 9.5, and 10 mm inside it.
    const QPoint onLine = pixelOf(9.5f, 25.0f);
    // Ten millimetres are 125 pixels, far beyond the reach of 2, so the line at 9.5 cannot be
    // picked up here.
    const QPoint inside = pixelOf(19.5f, 25.0f);
    EXPECT_TRUE(outlineColourNear(image, onLine.x(), onLine.y(), 2))
        << onLine.x() << "," << onLine.y();
    // This check gives the first one its meaning: it would fail if the colour filled the area or
    // the line were drawn too far inwards.
    EXPECT_FALSE(outlineColourNear(image, inside.x(), inside.y(), 2))
        << inside.x() << "," << inside.y();

    // The scene is cleared while the project still exists: first the generated path meshes, then
    // the previews of each scope. The saved services and an empty project follow last, so later
    // tests start without this board.
    facade.deletePathMeshesFromPaths(&path);
    for (const QByteArray& scope : representationScopes())
        eraseRepresentation(scene, scope);
    projects.services() = services;
    projects.resetProjectInfo();
}
