// The part picked for a guided contour, by hand in the program's window at
// its default size: "3D Model Machining", the hole plate added, Next to
// "Create Contours", "Add Contour Path", a click on the plate's top in the
// view and the selection card closed. The card then shows the plate's
// contour selected; the page measures it from the plate where it stands,
// and the left menu offers no Move there: the pick shows no transform
// handles, and a drag where the move arrow would sit moves neither the
// contour nor the plate, with nothing to undo. Only input events reach the
// widgets; the file dialog, which opens in the user's folder, is answered
// by the modal seam.
#include "render/core/Camera.h"
#include "render/gizmo/GizmoController.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/PlateRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/commands/CommandManager.h"

#include <QApplication>
#include <QDir>

#include <vector>

namespace {

using testwait::pumpUntil;

using GuidedContourPick = plateroad::SeededWindow;

TEST_F(GuidedContourPick, ThePickShowsNoHandlesAndADragLeavesThePartInPlace)
{
    // The program's own window size.
    ASSERT_TRUE(showProgramWindow(1000, 900));
    roadsteps::DesignPage design;
    Mesh* plate = nullptr;
    ASSERT_TRUE(plateroad::plateProject(*window, script, files.path(),
                                        QStringLiteral("3D Model Machining"), design, plate));
    // Nothing opened before: Add's file dialog started in the user's folder
    // (this home has no documents folder), not the working one.
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_EQ(script.files.front().directory, QDir::homePath() + "/");
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour3D));
    auto* card =
        roadsteps::addSchemeCard<Contour3DSchemeItemWgt>(roadsteps::shownSchemePage(design));
    ASSERT_NE(card, nullptr);

    // The card's choice: its selection card (opened by the page or by its
    // button), a click on the plate's top beside the holes.
    auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    ASSERT_NE(chooser, nullptr);
    SelectObjectPopupBase* popup = chooser->popup();
    if (!popup || !popup->isOpen()) {
        ASSERT_TRUE(byhand::click(chooser, QStringLiteral("btnChooseObj")));
        popup = chooser->popup();
    }
    auto* selection = qobject_cast<SelectObject3DCard*>(popup);
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(pumpUntil("the selection card", [&] { return byhand::onScreen(popup); }));
    plate->updateBoundingBox();
    const glm::AABB bounds = plate->getWorldBounds();
    ASSERT_TRUE(byhand::framesPainted(*design.view));
    ASSERT_TRUE(byhand::hoverAndClickView(
        *design.view, glm::vec3(bounds.min.x + 25, bounds.min.y + 8, bounds.max.z)));
    ASSERT_TRUE(pumpUntil("the plate taken",
                          [&] { return selection->chooseObjBtn()->getObjCount() == 1; }));
    ASSERT_TRUE(byhand::click(popup, QStringLiteral("btnClose")));
    ASSERT_TRUE(pumpUntil("the card closed", [&] { return !popup->isVisible(); }));

    // The card shows its part selected again once its contour is made.
    Application& app = *design.view->application();
    Gizmo::GizmoController& gizmo = *app.gizmoController;
    ASSERT_TRUE(pumpUntil("the plate selected", [&] {
        return !design.scene->selectedMeshes.empty() && !gizmo.boundMeshes.empty();
    }));
    ASSERT_TRUE(byhand::framesPainted(*design.view));
    EXPECT_FALSE(gizmo.visible);

    // A drag from where the move gizmo's X arrow would be drawn.
    CommandManager* history = CommandManager::instance();
    const std::size_t steps = history->undoStack.size();
    // The pick leaves the plate's contour selected: neither it nor the
    // plate may move.
    std::vector<Mesh*> held = gizmo.boundMeshes;
    held.push_back(plate);
    const auto poses = [&] {
        std::vector<glm::mat4> matrices;
        for (const Mesh* mesh : held)
            matrices.push_back(mesh->worldMatrix);
        return matrices;
    };
    const std::vector<glm::mat4> start = poses();
    const Camera& camera = *app.camera;
    const float gizmoScale =
        (2.0f / camera.projectionMatrix()[1][1]) * 0.2f * Gizmo::GizmoController::gizmoSizeSetting;
    const QPoint onX = byhand::viewPixel(*design.view, gizmo.gizmoTransform.position +
                                                           0.7f * gizmoScale * glm::vec3(1, 0, 0));
    ASSERT_TRUE(byhand::dragView(*design.view, onX, onX + QPoint(40, 0), 4, [&] {
        return static_cast<bool>(byhand::framesPainted(*design.view));
    }));
    ASSERT_TRUE(byhand::framesPainted(*design.view));
    EXPECT_EQ(poses(), start);
    EXPECT_EQ(history->undoStack.size(), steps);
    byhand::saveGrab(window, QStringLiteral("guided-contour-pick"));
}

} // namespace
