/*
 * Carries hub signals to the Design page's widgets and to the 3D facade. Selection signals take
 * the gizmo's position in the active work system, store it with the selection's size in variables
 * shared with the page, and then update the status texts and the dialogs from them. The order
 * matters, because the texts and dialogs read the stored values rather than the scene. The two
 * centre-to-centre picks form a sequence: the first stores a centre and its work system, the
 * second moves by the difference. Progress signals drive one dialog while the calculation occupies
 * the same thread.
 */
#include "ui/design/HubEventRouter.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignTransforms.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceView.h"
#include "workspace/view/RenderRatePolicy.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QPixmap>
#include <QProgressDialog>
#include <QStackedWidget>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kOperationListPage = 2;
constexpr int kTopAlignmentMove = 2;

QString statusNumber(float value)
{
    return QString::number(static_cast<double>(value), 'f', 3);
}

} // namespace

// Stores each connection as a scoped one, so clearing the list disconnects the handlers. A second
// call without unsubscribing first would add a second set, and each signal would then be handled
// twice. The lambdas hold this object's address, so it must stay in place while subscribed.
void HubEventRouter::subscribe()
{
    Sigs* hub = Sigs::get();
    auto keep = [this](boost::signals2::connection connection) {
        m_connections.emplace_back(std::move(connection));
    };
    keep(hub->sigProgressVisible.connect([this](bool busy) { onBusy(busy); }));
    keep(hub->sigProgressStage.connect(
        [this](QString stage, int maximum) { onProgressStage(stage, maximum); }));
    keep(hub->sigProgress.connect([this](int value) { onProgressValue(value); }));
    keep(hub->sigSelectMeshes.connect(
        [this](std::vector<Mesh*> meshes) { onGizmoSelection(meshes); }));
    keep(hub->sigSelectEndMeshes.connect(
        [this](std::vector<Mesh*> meshes) { m_in.chooseSelectionChanged(meshes); }));
    keep(hub->sigSelectionChanged.connect(
        [this](std::vector<Mesh*> meshes, bool flag) { onSelectionMoved(meshes, flag); }));
    keep(hub->sigTransform.connect([this](MessageTransform) { onTransformCommand(); }));
    keep(hub->sigAlignSourcePicked.connect([this](Mesh* mesh) { onAlignFirstPick(mesh); }));
    keep(hub->sigAlignTargetPicked.connect([this](Mesh* mesh) { onAlignSecondPick(mesh); }));
    keep(hub->sigProjectObjectsChanged.connect([this] { onModelLayersChanged(); }));
}

void HubEventRouter::showCursorPosition()
{
    const Application* app = m_in.view ? m_in.view->application() : nullptr;
    if (!app)
        return;
    const glm::vec3& p = app->mouseCoordinatePoint;
    m_in.form->lblMousePos->setText(RenderRate::cursorStatusText(p.x, p.y, p.z).trimmed());
}

void HubEventRouter::onBusy(bool busy)
{
    if (!m_in.progress)
        return;
    if (busy) {
        m_in.progress->setLabelText(CutterPathDesignArea::tr("Calculation Processing..."));
        m_in.progress->show();
        return;
    }
    // During a scheme run the dialog stays up from one operation to the next.
    if (m_in.schemeGenerationRunning &&
        m_in.form->stackedWidget->currentIndex() != kOperationListPage)
        return;
    m_in.progress->close();
    if (m_in.view)
        m_in.view->setFocus(Qt::OtherFocusReason);
}

// The stage name is put in brackets after the general label, and an empty one leaves the label
// alone. A maximum of 0 makes the range 0 to 0, which Qt shows as a busy indicator without a
// percentage.
void HubEventRouter::onProgressStage(const QString& stage, int maximum)
{
    if (!m_in.progress)
        return;
    m_in.progress->setLabelText(stage.isEmpty()
                                    ? CutterPathDesignArea::tr("Calculation Processing...")
                                    : CutterPathDesignArea::tr("Calculation Processing...(") +
                                          stage + QStringLiteral(")"));
    m_in.progress->setRange(0, maximum);
    m_in.progress->setMaximum(maximum);
}

void HubEventRouter::onProgressValue(int value)
{
    if (!m_in.progress)
        return;
    // The calculation runs on this thread: repaint about five times.
    const int maximum = m_in.progress->maximum();
    // A maximum of 100 gives a step of 20, so 1, 20, 40 and so on up to 100 are shown. A maximum
    // of 3 would divide to 0 and takes 2 instead. At 4 the division does give 0, so the zero test
    // has to stand before the remainder; there the value 1 alone gets through.
    const int step = (maximum > -4 && maximum < 4) ? 2 : maximum / 5;
    if (value != 1 && (step == 0 || value % step != 0))
        return;
    m_in.progress->setValue(value);
    // Lets the dialog repaint in the middle of the calculation. Other pending events are delivered
    // here too, so handlers can run before this call returns.
    QCoreApplication::processEvents();
}

// The fourth column of the gizmo matrix is its world position, and the inverse of the work
// system's matrix brings it into that system. With an unturned system at (10, 0, 0), a gizmo at
// (25, 5, 0) reads (15, 5, 0). On false the argument is left untouched, so callers must not use
// it.
bool HubEventRouter::gizmoPositionInCoordinate(glm::vec3& position) const
{
    Scene* scene = m_in.facade ? m_in.facade->getScene() : nullptr;
    const Mesh* node = scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    if (!node)
        return false;
    position = glm::vec3(glm::inverse(node->worldMatrix) * m_in.facade->view().gizmoMatrix()[3]);
    return true;
}

void HubEventRouter::showUnselectedObjectHint()
{
    if (!m_in.form)
        return;
    m_in.form->lblGraphPos->setText(QString());
    // A waiting placement takes the size label over from the mouse mode help as well.
    if (!m_placementHint.isEmpty()) {
        m_in.form->lblGraphSize->setText(m_placementHint);
        return;
    }
    m_in.form->lblGraphSize->setText(CutterPathDesignArea::tr(
        "【Switch Left Button Mode】 [A] - Pointer mode | [W] - Pan view | [X] - Rotate view | "
        "[Z] - Zoom in / Alt Zoom out"));
}

// Clears the stored size but leaves the stored position at its last value; the move dialog is
// given zeros directly.
void HubEventRouter::showEmptySelection(const std::vector<Mesh*>& meshes)
{
    if (m_in.dialogs.move)
        m_in.dialogs.move->setObjPos(0.0f, 0.0f, 0.0f);
    m_in.transforms.syncRotateDialog(meshes);
    m_in.selectionSize = glm::vec3(0.0f);
    showUnselectedObjectHint();
}

// The hint is stored before the redraw because both display paths read it. With something
// selected, the position text stays and the hint replaces just the size.
void HubEventRouter::showPlacementHint(const QString& hint)
{
    m_placementHint = hint;
    Scene* scene = m_in.facade ? m_in.facade->getScene() : nullptr;
    if (!scene || scene->selectedMeshes.empty())
        showUnselectedObjectHint();
    else
        showSelectionTexts(scene->selectedMeshes, true);
}

void HubEventRouter::refreshSelectionTexts()
{
    Scene* scene = m_in.facade ? m_in.facade->getScene() : nullptr;
    glm::vec3 position;
    if (!m_in.form || !scene || scene->selectedMeshes.empty() ||
        !gizmoPositionInCoordinate(position))
        return;
    // The position must be stored before the texts are built from it. The scale dialog comes last
    // because showSelectionTexts is what measures the new size.
    m_in.selectionPosition = position;
    showSelectionTexts(scene->selectedMeshes, true);
    if (m_in.dialogs.move)
        m_in.dialogs.move->setObjPos(position.x, position.y, position.z);
    if (m_in.dialogs.scale)
        m_in.dialogs.scale->setObjSize(m_in.selectionSize.x, m_in.selectionSize.y,
                                       m_in.selectionSize.z);
}

// Besides writing the labels, this updates the shared selection size when withSize is set. Without
// it the function returns before measuring, so both the label and the stored size keep their
// earlier values.
void HubEventRouter::showSelectionTexts(const std::vector<Mesh*>& meshes, bool withSize)
{
    m_in.form->lblGraphPos->setText(CutterPathDesignArea::tr("Position") +
                                    QStringLiteral(" X: %1 Y: %2 Z: %3")
                                        .arg(statusNumber(m_in.selectionPosition.x),
                                             statusNumber(m_in.selectionPosition.y),
                                             statusNumber(m_in.selectionPosition.z)));
    if (!withSize)
        return;
    // One box encloses the whole selection, gaps included: parts spanning X 0 to 10 and 30 to 40
    // give a length of 40.
    glm::AABB box;
    for (Mesh* mesh : meshes)
        if (mesh)
            box.extend(mesh->getWorldBounds());
    const glm::vec3 extent = box.isEmpty() ? glm::vec3(0.0f) : box.getDiagonal();
    m_in.selectionSize = glm::abs(extent);
    // The hint is tested after the measuring, so the dialogs still get a current size while a
    // placement waits.
    if (!m_placementHint.isEmpty()) {
        m_in.form->lblGraphSize->setText(m_placementHint);
        return;
    }
    m_in.form->lblGraphSize->setText(
        CutterPathDesignArea::tr("Size Length:") + statusNumber(m_in.selectionSize.x) +
        CutterPathDesignArea::tr(" Width:") + statusNumber(m_in.selectionSize.y) +
        CutterPathDesignArea::tr(" Height:") + statusNumber(m_in.selectionSize.z));
}

// Sets the gizmo's handles from the page's mode flags, testing move, then rotate, then scale, and
// turns them off when none is set. The argument tells whether to fill in the move or scale
// dialog's values too; a caller that has already written them passes false.
void HubEventRouter::applyGizmoModeForDialogs(bool moveDialogPosition)
{
    if (!m_in.facade)
        return;
    const bool flat = m_in.facade->isSelected2DShape();
    if (m_in.transforms.modes().moveMode) {
        if (m_in.dialogs.move)
            m_in.dialogs.move->setCurObjType(m_in.transforms.shownPageIsAlignmentPage() || flat);
        // While centre-to-centre picking is on, this passes three false flags, so no handle is
        // active, and the dialog's position is left alone.
        m_in.facade->setTransformType(!m_in.transforms.modes().centerToCenter, false, false);
        if (!m_in.transforms.modes().centerToCenter && moveDialogPosition && m_in.dialogs.move)
            m_in.dialogs.move->setObjPos(m_in.selectionPosition.x, m_in.selectionPosition.y,
                                         m_in.selectionPosition.z);
    } else if (m_in.transforms.modes().rotateMode) {
        if (m_in.dialogs.rotate)
            m_in.dialogs.rotate->setCurObjType(flat);
        m_in.facade->setTransformType(false, true, false);
    } else if (m_in.transforms.modes().scaleMode) {
        if (m_in.dialogs.scale)
            m_in.dialogs.scale->setCurObjType(flat);
        m_in.facade->setTransformType(false, false, true);
        if (moveDialogPosition && m_in.dialogs.scale)
            m_in.dialogs.scale->setObjSize(m_in.selectionSize.x, m_in.selectionSize.y,
                                           m_in.selectionSize.z);
    } else {
        m_in.facade->setTransformType(false, false, false);
    }
}

void HubEventRouter::onGizmoSelection(const std::vector<Mesh*>& meshes)
{
    if (m_in.dialogs.scale)
        m_in.dialogs.scale->setHasSelection(!meshes.empty());
    if (meshes.empty()) {
        // A dialog without this property reads as 0 and does not match. When it does match, the
        // top alignment move is finished before the empty selection resets the dialog's position.
        if (m_in.dialogs.move &&
            m_in.dialogs.move->property("pcbAlignmentMoveTarget").toInt() == kTopAlignmentMove &&
            m_in.pcb)
            m_in.pcb->finishTopAlignmentMove();
        showEmptySelection(meshes);
        return;
    }
    glm::vec3 position;
    if (!gizmoPositionInCoordinate(position))
        return;
    m_in.selectionPosition = position;
    // This call also sets the selection size, which the next one may write into the scale dialog.
    showSelectionTexts(meshes, true);
    applyGizmoModeForDialogs(true);
    m_in.transforms.syncRotateDialog(meshes);
}

// Runs while a handle is dragged and again for moves without a drag. The position follows in both
// cases; measuring the size and setting the gizmo's mode are left out during the drag. A signal
// with the flag set is ignored entirely.
void HubEventRouter::onSelectionMoved(const std::vector<Mesh*>& meshes, bool flag)
{
    if (flag)
        return;
    if (m_in.dialogs.scale)
        m_in.dialogs.scale->setHasSelection(!meshes.empty());
    if (meshes.empty()) {
        showEmptySelection(meshes);
        return;
    }
    glm::vec3 position;
    if (!gizmoPositionInCoordinate(position))
        return;
    const bool dragging = m_in.facade && m_in.facade->view().gizmoDragging();
    m_in.selectionPosition = position;
    // While a handle is dragged the size text keeps its value.
    showSelectionTexts(meshes, !dragging);
    if (m_in.dialogs.move)
        m_in.dialogs.move->setObjPos(m_in.selectionPosition.x, m_in.selectionPosition.y,
                                     m_in.selectionPosition.z);
    m_in.transforms.syncRotateDialog(meshes);
    if (m_in.dialogs.scale)
        m_in.dialogs.scale->setObjSize(m_in.selectionSize.x, m_in.selectionSize.y,
                                       m_in.selectionSize.z);
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // The alignment is refreshed for a PCB project in move mode with the top side shown. During
    // registration pin placement the refresh waits until no handle is being dragged; otherwise it
    // follows the drag.
    if (m_in.transforms.modes().moveMode && project.emSchemeType == SchemeType::PCB && m_in.pcb &&
        m_in.transforms.shownAlignmentSide() == static_cast<int>(PCBExecutionSide::Top) &&
        (!m_in.pcb->isRegistrationPinPlacementActive() || !dragging))
        m_in.pcb->refreshAlignmentAfterTransform();
    // Stops here so that the handles are not switched while one of them is held.
    if (dragging)
        return;
    applyGizmoModeForDialogs(false);
}

// Brings the dialogs in line after a transform command. The size comes from the scene's own
// selection box, and the status labels are not rewritten here.
void HubEventRouter::onTransformCommand()
{
    Scene* scene = m_in.facade ? m_in.facade->getScene() : nullptr;
    glm::vec3 position;
    if (!scene || !gizmoPositionInCoordinate(position))
        return;
    if (m_in.dialogs.scale)
        m_in.dialogs.scale->setHasSelection(!scene->selectedMeshes.empty());
    m_in.selectionPosition = position;
    const glm::AABB box = scene->getSelectedBox();
    m_in.selectionSize = box.isEmpty() ? glm::vec3(0.0f) : box.getDiagonal();
    if (m_in.dialogs.move)
        m_in.dialogs.move->setObjPos(m_in.selectionPosition.x, m_in.selectionPosition.y,
                                     m_in.selectionPosition.z);
    m_in.transforms.syncRotateDialog(scene->selectedMeshes);
    if (m_in.dialogs.scale)
        m_in.dialogs.scale->setObjSize(m_in.selectionSize.x, m_in.selectionSize.y,
                                       m_in.selectionSize.z);
    const bool flat = m_in.facade->isSelected2DShape();
    if (m_in.dialogs.move)
        m_in.dialogs.move->setCurObjType(m_in.transforms.shownPageIsAlignmentPage() || flat);
    if (m_in.dialogs.rotate)
        m_in.dialogs.rotate->setCurObjType(flat);
    if (m_in.dialogs.scale)
        m_in.dialogs.scale->setCurObjType(flat);
    // A zero timer runs this once control is back in the event loop, after the current signal has
    // been handled. The page is the context object, so Qt drops the call if the page is destroyed
    // first. Project and shown page are read inside, as they stand at that later moment.
    QTimer::singleShot(0, m_in.page, [this] {
        const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        if (project.emSchemeType == SchemeType::PCB && m_in.pcb &&
            m_in.transforms.shownPageIsAlignmentPage())
            m_in.pcb->refreshAlignmentAfterTransform();
    });
}

void HubEventRouter::onAlignFirstPick(Mesh* mesh)
{
    if (!mesh)
        return;
    if (m_in.view)
        m_in.view->setCursor(
            QCursor(QPixmap(QStringLiteral(":/images/hs_cursor_buer2.png")), 2, 1));
    // The centre is taken at pick time, and the second pick measures from this copy rather than
    // asking the first mesh again.
    m_alignFirstCenter = glm::dvec3(mesh->getWorldBounds().getCenter());
    m_in.updateMoveDialogInfo(1);
    if (m_in.facade)
        m_in.facade->setCentertoCenterMode(2);
    m_alignFirstMesh = mesh;
    mesh->highlight(4, false);
    // A new first pick starts the pair over, so a second mesh from an earlier pair is forgotten.
    m_alignSecondMesh = nullptr;
    if (Scene* scene = m_in.facade ? m_in.facade->getScene() : nullptr)
        m_alignFirstCoordinate = scene->getCoordinateBelongTo(mesh);
}

void HubEventRouter::onAlignSecondPick(Mesh* mesh)
{
    // The PCB workflow gets the pick first, even a null one. If it handles the pick, the move
    // below does not take place.
    if (m_in.pcb && m_in.pcb->handleCenterAlignmentPick(mesh))
        return;
    if (!mesh)
        return;
    m_alignSecondMesh = mesh;
    m_alignSecondCenter = glm::dvec3(mesh->getWorldBounds().getCenter());
    if (!m_in.facade || !m_in.facade->getScene())
        return;
    // The offset runs from the first centre to the second: picks at (10, 5) and (40, 25) give 30
    // and 20. Height is ignored, and the transform below gets 0 for Z.
    float dx = static_cast<float>(m_alignSecondCenter.x - m_alignFirstCenter.x);
    const float dy = static_cast<float>(m_alignSecondCenter.y - m_alignFirstCenter.y);
    // A work system on the underside sees X mirrored. The first pick's
    // system is read only while the scene still holds it: a cleared scene
    // may have destroyed it since.
    const std::vector<AxisNodeMesh*> systems = m_in.facade->getScene()->getCoordinates();
    // The stored pointer is only compared with the scene's present systems, not followed. The test
    // below relies on this result coming first, since it stops the position from being read
    // through a dead pointer.
    const bool firstSystemAlive =
        m_alignFirstCoordinate &&
        std::find(systems.begin(), systems.end(), m_alignFirstCoordinate) != systems.end();
    // A system below world zero counts as the underside, so an offset of 30 in X becomes -30 while
    // Y stays as it is.
    if (firstSystemAlive && m_alignFirstCoordinate->getPosWorld().z < 0.0f)
        dx = -dx;
    // Move mode is selected before the offset is applied, because picking had left the handles
    // off.
    m_in.facade->setTransformType(true, false, false);
    m_in.facade->setTransform(dx, dy, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    m_in.facade->setCentertoCenterMode(0);
    m_in.facade->setTransformType(true, false, false);
    m_in.updateMoveDialogInfo(2);
    m_in.facade->setCentertoCenterMode(0);
    m_in.facade->setTransformType(false, false, false);
    if (m_in.view)
        m_in.view->setCursor(Qt::ArrowCursor);
    // Picking ends here. With the flag cleared, later calls of applyGizmoModeForDialogs can show
    // the move handles again, and the next line turns them on at once.
    m_in.transforms.modes().centerToCenter = false;
    m_in.facade->setTransformType(true, false, false);
}

void HubEventRouter::onModelLayersChanged()
{
    if (m_in.dialogs.object)
        m_in.dialogs.object->updateAllItemFromPrj();
}
