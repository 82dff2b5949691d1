// The registration pin side of the alignment controller: the placement
// mode, the drag of the handle with the gizmo and its live preview, the
// commit of the insets the drag gives, and the preview pins' visibility.
#include "pcb/workflow/alignment/PCBAlignmentController.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/alignment/PCBRegistrationPinLayout.h"
#include "pcb/workflow/alignment/PCBRegistrationPinMeshes.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"

#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

bool isSelected(Scene* scene, Mesh* mesh)
{
    const auto& selected = scene->selectedMeshes;
    return std::find(selected.begin(), selected.end(), mesh) != selected.end();
}

} // namespace

// Only enters the mode. The handle is selected and the preview timer started later, by
// activateRegistrationPinMoveSelection. A refused request switches the page's control off again.
void PCBAlignmentController::beginRegistrationPinPlacement(PCBAlignmentWidget* page)
{
    if (!page)
        return;
    const SchemeInfoPCB& part = pcb();
    // All of these must hold together: the page is the visible one and belongs to Top, the board
    // is double-sided and writable, pins are enabled, and the stock frame is valid, since the
    // insets are calculated from it.
    const bool allowed = pages && pages->currentWidget() == page &&
                         page->side() == PCBExecutionSide::Top && viewWidget &&
                         part.boardMode == PCBBoardMode::DoubleSided &&
                         registrationPinStockFrame(project()).valid &&
                         part.registrationPins.enabled && !part.bReadOnly;
    if (!allowed) {
        page->setRegistrationPinPlacementActive(false);
        return;
    }
    // A placement still running is closed first, which stops its timer and resets its page. Its
    // dragged position is not committed.
    if (bPlacementActive)
        finishRegistrationPinPlacement(false);
    PCBSourceService::resetRegistrationPinsToParameters(project(), boardScene());
    bPlacementActive = true;
    placementPage = page;
    if (interaction) {
        interaction->setTransformType(false, false, false);
        interaction->unSelectedMeshes();
    }
    refreshWidgets(true);
    emit sigRegistrationPinPlacementModeChanged(true);
    viewWidget->setFocus(Qt::OtherFocusReason);
    emit sigViewUpdateRequested();
}

// Makes the first preview pin the drag handle. If it is missing, hidden or can't be selected, the
// placement mode is ended rather than left active with nothing to drag.
void PCBAlignmentController::activateRegistrationPinMoveSelection()
{
    if (!bPlacementActive || !interaction)
        return;
    const QList<Mesh*> previews = registrationPinPreviewMeshes(boardScene());
    Mesh* handle = previews.isEmpty() ? nullptr : previews.first();
    Scene* scene = boardScene();
    if (handle && scene && handle->visibility()) {
        // Only the handle may be picked. The second pin follows it by calculation and must not be
        // dragged by itself.
        for (Mesh* mesh : previews)
            if (mesh)
                mesh->pickable = mesh == handle;
        scene->selectMeshes({handle}, true);
        // The selection is read back instead of assumed, so the gizmo is bound to what the scene
        // really selected, and the check below can detect a different result.
        const std::vector<Mesh*> selection = scene->selectedMeshes;
        if (gizmo.bind)
            gizmo.bind(selection);
        if (selection.size() == 1 && selection.front() == handle) {
            interaction->setTransformType(true, false, false);
            movePreviewTimer->start();
            emit sigViewUpdateRequested();
            return;
        }
    }
    finishRegistrationPinPlacement(false);
}

// One step of the live preview. While the handle is selected, it updates the page's offsets and
// the second pin without touching the stored pins; once the selection is gone, it tries to commit
// and ends the mode.
void PCBAlignmentController::synchronizeRegistrationPinMovePreview()
{
    if (!bPlacementActive)
        return;
    const QList<Mesh*> previews = registrationPinPreviewMeshes(boardScene());
    Mesh* handle = previews.isEmpty() ? nullptr : previews.first();
    Scene* scene = boardScene();
    if (handle && scene && isSelected(scene, handle)) {
        double x = 0.0;
        double y = 0.0;
        if (!registrationPinHandleCenter(boardScene(), x, y))
            return;
        const PCBRegistrationPinStockFrame frame = registrationPinStockFrame(project());
        if (!frame.valid)
            return;
        // The inset helpers take the pin's radius: a diameter of 4 mm gives 2.
        const double r = pcb().registrationPins.diameterMm / 2.0;
        if (placementPage)
            placementPage->setRegistrationPinOffsetPreview(registrationPinInsetX(frame, r, x),
                                                           registrationPinInsetY(frame, r, y));
        // Mirrors the handle across the vertical middle of the stock: with X running from 0 to
        // 100, a handle at 10 puts the second pin at 90. Y stays the same.
        const double mirroredX = frame.minX + frame.maxX - x;
        if (previews.size() >= 2 && previews.at(1) && std::isfinite(mirroredX) &&
            std::isfinite(y) && std::isfinite(frame.pinZ))
            previews.at(1)->setPosLocal(glm::vec3(float(mirroredX), float(y), float(frame.pinZ)));
        emit sigViewUpdateRequested();
        return;
    }
    // A lost selection in the middle of a drag is not taken as the end; the next call checks
    // again. Without a dragging callback, the drag counts as finished.
    if (!(gizmo.dragging && gizmo.dragging()))
        finishRegistrationPinPlacement(commitRegistrationPinMove());
}

// Turns the handle's position into insets and stores them. Returns true only if the pins were
// really replaced, which callers pass on as the validity flag.
bool PCBAlignmentController::commitRegistrationPinMove()
{
    double x = 0.0;
    double y = 0.0;
    if (!registrationPinHandleCenter(boardScene(), x, y))
        return false;
    SchemeInfoPCB& part = pcb();
    const PCBRegistrationPinStockFrame frame = registrationPinStockFrame(project());
    if (part.bReadOnly || !frame.valid || part.boardMode != PCBBoardMode::DoubleSided)
        return false;
    // Works on a copy, so that a layout which fails leaves the stored pins as they were.
    PCBRegistrationPinState moved = part.registrationPins;
    const double r = moved.diameterMm / 2.0;
    moved.datumX = registrationPinInsetX(frame, r, x);
    moved.datumY = registrationPinInsetY(frame, r, y);
    applyRegistrationPinLayout(projectRecord, boardScene(), moved, true, frame);
    // The layout reports problems through the message in the copy. Success needs an empty message
    // and exactly two positions.
    if (!moved.strLayoutMessage.isEmpty() || moved.positions.size() != 2)
        return false;
    part.registrationPins = moved;
    markChanged();
    return true;
}

// Shared exit of the mode; it commits nothing itself. Callers that want the position kept pass
// commitRegistrationPinMove() as the argument, which is evaluated first, while the handle is still
// selected or at least in place.
void PCBAlignmentController::finishRegistrationPinPlacement(bool emitValidity)
{
    if (!bPlacementActive)
        return;
    // The page must be told before placementPage is cleared below.
    if (placementPage)
        placementPage->setRegistrationPinPlacementActive(false);
    movePreviewTimer->stop();
    for (Mesh* mesh : registrationPinPreviewMeshes(boardScene()))
        if (mesh)
            mesh->pickable = false;
    if (interaction)
        interaction->unSelectedMeshes();
    placementPage = nullptr;
    // Cleared before the signals go out, so a slot that calls back into this method returns at
    // once.
    bPlacementActive = false;
    emit sigRegistrationPinPlacementModeChanged(false);
    refreshWidgets(true);
    if (emitValidity)
        emit sigValidityMayHaveChanged();
    emit sigViewUpdateRequested();
}

// Leaves without committing, so the dragged position is not stored.
void PCBAlignmentController::cancelRegistrationPinPlacement()
{
    finishRegistrationPinPlacement(false);
}

// The mode ends whether or not the commit succeeds; only a successful one emits
// sigValidityMayHaveChanged.
void PCBAlignmentController::commitRegistrationPinPlacement()
{
    if (bPlacementActive)
        finishRegistrationPinPlacement(commitRegistrationPinMove());
}

// Chooses between two displays: the editable pin layer if there is one, otherwise the preview
// pins. The scheme type decides whether pins may be shown at all and whether an editable layer may
// be created first.
void PCBAlignmentController::setRegistrationPinPreviewVisible(bool visible)
{
    ProjectInfo& project = this->project();
    SchemeInfoPCB& part = project.SchemeInfoPCB;
    bool present = false;
    bool materialize = false;
    if (project.emSchemeType == SchemeType::Custom3D) {
        if (project.bCurSchemeWidget) {
            hideRegistrationPinPreview(project, boardScene());
            return;
        }
        // Without sources, a Custom3D project has no pins to show unless the step below manages to
        // create them.
        present = !part.sources.isEmpty();
        materialize = true;
    } else if (project.emSchemeType == SchemeType::PCB) {
        present = true;
        materialize = !project.bCurSchemeWidget;
    } else {
        hideRegistrationPinPreview(project, boardScene());
        return;
    }
    // The order of the conditions matters: materializeRegistrationPins changes the project and is
    // called only when creation is permitted and no editable pins exist yet.
    if (materialize && !PCBSourceService::hasEditableRegistrationPins(project) &&
        PCBSourceService::materializeRegistrationPins(projectRecord, boardScene())) {
        // The machining meshes now belong to the editable pin layer.
        PCBRegistrationPinMeshLists& store = registrationPinMeshLists();
        // Only the record of these meshes is emptied; the meshes stay in the scene. Keeping the
        // uuids would leave two owners for the same meshes.
        store.machiningUuids.clear();
        store.machiningPositions.clear();
        store.machiningDiameter = PCBRegistrationPinMeshLists::kNone;
        store.machiningZ = PCBRegistrationPinMeshLists::kNone;
    } else if (!present) {
        hideRegistrationPinPreview(project, boardScene());
        return;
    }
    if (PCBSourceService::hasEditableRegistrationPins(project)) {
        // The preview is hidden first so that the same pins don't appear twice. The editable pins
        // are then synchronized before they are shown, and shown only for an enabled, double-sided
        // layout.
        hideRegistrationPinPreview(project, boardScene());
        PCBSourceService::synchronizeEditableRegistrationPins(projectRecord, boardScene());
        PCBSourceService::showEditableRegistrationPins(
            project, boardScene(),
            visible && part.boardMode == PCBBoardMode::DoubleSided && part.registrationPins.enabled,
            !(project.bCurSchemeWidget || part.bReadOnly));
        emit sigViewUpdateRequested();
        return;
    }
    if (!visible) {
        hideRegistrationPinPreview(project, boardScene());
        return;
    }
    showRegistrationPinPreview(projectRecord, boardScene(), part.registrationPins,
                               part.boardMode == PCBBoardMode::DoubleSided,
                               registrationPinStockFrame(project));
}

// An active placement is ended first, because that step still walks the preview meshes deleted
// here. The stored references are reset once the meshes are gone, and the derived layer goes last.
// markChanged is not called here.
void PCBAlignmentController::deleteRegistrationPinLayer()
{
    finishRegistrationPinPlacement(false);
    hideRegistrationPinPreview(project(), boardScene());
    deleteRegistrationPinPreviewMeshes(boardScene());
    clearRegistrationPinMachiningPreview(boardScene());
    resetRegistrationPinReferences(pcb().registrationPins);
    PCBSourceService::removeDerivedLayer(project(),
                                         PCBSourceService::DerivedLayer::RegistrationPins);
}
