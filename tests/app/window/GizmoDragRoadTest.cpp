// The transform gizmo by hand in the program's own window: a new custom
// three-axis project, a 10 x 20 x 5 mm box added as an STL through the
// menu and picked in the 3D view, then dragged by the move gizmo's X arrow
// and Y arrow on the view from above. Each drag moves the box along its own
// axis only, by the pixels it went, and is one undo step; two clicks on
// Undo put both poses back in order. Only input events reach the widgets;
// the file dialog is answered by the modal seam.
#include "render/core/Camera.h"
#include "render/gizmo/Gizmo3D.h"
#include "render/gizmo/GizmoController.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/CustomDesignRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/render/GlStateSnapshot.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/TransCommand.h"

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QTemporaryDir>

#include <glm/gtc/matrix_access.hpp>

#include <vector>

namespace {

using testwait::pumpUntil;

class GizmoDragRoad : public CustomDesignRoad
{
protected:
    // Waits until the view has drawn two more frames: the newest input then
    // went through a whole frame of the gizmo.
    bool framesDrawn(MainWidget& view)
    {
        const int target = frames + 2;
        view.update();
        return static_cast<bool>(pumpUntil("two frames of the view", [&] {
            view.update();
            return frames >= target;
        }));
    }

    int frames = 0;
};

TEST_F(GizmoDragRoad, TwoArrowDragsAreTwoUndoStepsAlongTheirAxes)
{
    roadsteps::DesignPage design;
    ASSERT_TRUE(openCustomDesign(design));
    MainWidget& view = *design.view;
    Application& app = *view.application();
    QObject::connect(&view, &MainWidget::updateuistatus, [this] { ++frames; });

    // The box through the left menu's Add, picked in the view; the home
    // view looks from above, orthographically.
    Camera& camera = *app.camera;
    ASSERT_FALSE(camera.perspective);
    ASSERT_NEAR(glm::normalize(camera.eye - camera.target).z, 1.0f, 1e-4f);
    script.answerFile({roadsteps::writeBoxStl(files.filePath("box.stl"), {10, 20, 5})});
    Mesh* box = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickModel(design, box));
    // "Move" in the left menu shows the gizmo's move arrows.
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Move")));
    Gizmo::GizmoController& gizmo = *app.gizmoController;
    ASSERT_TRUE(pumpUntil("the gizmo on the box", [&] {
        return gizmo.visible && gizmo.enabled && gizmo.boundMeshes == std::vector<Mesh*>{box};
    }));
    ASSERT_TRUE(gizmo.operation & ImGuizmo::TRANSLATE);
    ASSERT_TRUE(framesDrawn(view));

    CommandManager* history = CommandManager::instance();
    history->clearHistory();
    const glm::mat4 start = box->worldMatrix;
    const float unitsPerPixel =
        (camera.orthoRight - camera.orthoLeft) / static_cast<float>(view.width());
    const float gizmoScale =
        (2.0f / camera.projectionMatrix()[1][1]) * 0.2f * Gizmo::GizmoController::gizmoSizeSetting;
    const auto arrowPixel = [&](glm::vec3 axis) {
        return byhand::viewPixel(view, gizmo.gizmoTransform.position + 0.7f * gizmoScale * axis);
    };

    // The X arrow's pixel shows the X colour.
    const QPoint onX = arrowPixel({1, 0, 0});
    const QImage frame = view.grabFramebuffer();
    const QColor seen = frame.pixelColor(onX);
    EXPECT_EQ(seen.red(), 229) << seen.name().toStdString();
    EXPECT_EQ(seen.green(), 72);
    EXPECT_EQ(seen.blue(), 91);
    byhand::saveGrab(window, QStringLiteral("gizmo-drag-road"));

    // A frame that draws the scene, the gizmo's batches and the overlay
    // leaves OpenGL as the frame before left it: the state read between two
    // frames equals the one read at the end of the next, its overlay done.
    view.makeCurrent();
    QOpenGLFunctions_4_1_Core* gl = view.context()->versionFunctions<QOpenGLFunctions_4_1_Core>();
    ASSERT_NE(gl, nullptr);
    const std::vector<GLint> beforeFrame = glStateSnapshot(*gl);
    view.doneCurrent();
    std::vector<GLint> afterFrame;
    const QMetaObject::Connection reading = QObject::connect(
        &view, &MainWidget::updateuistatus, [&] { afterFrame = glStateSnapshot(*gl); });
    ASSERT_TRUE(framesDrawn(view));
    QObject::disconnect(reading);
    EXPECT_EQ(afterFrame, beforeFrame);

    // 40 pixels to the right on the X arrow.
    const auto dragged = [&] { return framesDrawn(view); };
    ASSERT_TRUE(byhand::dragView(view, onX, onX + QPoint(40, 0), 4, dragged));
    ASSERT_TRUE(pumpUntil("the first step", [&] { return history->undoStack.size() == 1; }));
    const glm::mat4 afterX = box->worldMatrix;
    EXPECT_NEAR(afterX[3].x - start[3].x, 40.0f * unitsPerPixel, 0.01f);
    EXPECT_NEAR(afterX[3].y, start[3].y, 1e-4f);
    EXPECT_NEAR(afterX[3].z, start[3].z, 1e-4f);
    auto* first = dynamic_cast<TransCommand*>(history->undoStack.back());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->operationKind, 0);
    EXPECT_EQ(first->meshes, std::vector<Mesh*>{box});
    ASSERT_TRUE(framesDrawn(view));

    // Then 30 pixels up the Y arrow: a second step from the new pose.
    const QPoint onY = arrowPixel({0, 1, 0});
    ASSERT_TRUE(byhand::dragView(view, onY, onY + QPoint(0, -30), 3, dragged));
    ASSERT_TRUE(pumpUntil("the second step", [&] { return history->undoStack.size() == 2; }));
    const glm::mat4 afterY = box->worldMatrix;
    EXPECT_NEAR(afterY[3].y - afterX[3].y, 30.0f * unitsPerPixel, 0.01f);
    EXPECT_NEAR(afterY[3].x, afterX[3].x, 1e-4f);

    // Undo twice: first the Y move, then the X move, exactly.
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Undo")));
    ASSERT_TRUE(pumpUntil("the Y move undone", [&] { return box->worldMatrix == afterX; }));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Undo")));
    ASSERT_TRUE(pumpUntil("the X move undone", [&] { return box->worldMatrix == start; }));
}

} // namespace
