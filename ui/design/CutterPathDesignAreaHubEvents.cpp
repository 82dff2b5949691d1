// Scene events: the page follows the scene through the view's frame signal
// and ten signals of the hub: status texts, the progress dialog of long
// calculations, the move, rotate and scale dialogs, centre-to-centre picks
// and the object panel.
#include "ui/design/CutterPathDesignArea.h"

#include "commands/WorkspaceServices.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "render/Application.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/objects/ObjectDialogs.h"
#include "workspace/Interaction.h"
#include "workspace/MainWidget.h"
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

void CutterPathDesignArea::__initBindSigsSignals()
{
    connect(m_pMainWidget, &MainWidget::updateuistatus, this,
            &CutterPathDesignArea::sltUpdateUiStatus);
    Sigs* hub = Sigs::get();
    auto keep = [this](boost::signals2::connection connection) {
        m_hubConnections.emplace_back(std::move(connection));
    };
    keep(hub->sigProgressVisible.connect([this](bool busy) { __onBusy(busy); }));
    keep(hub->sigProgressStage.connect(
        [this](QString stage, int maximum) { __onProgressStage(stage, maximum); }));
    keep(hub->sigProgress.connect([this](int value) { __onProgressValue(value); }));
    keep(hub->sigSelectMeshes.connect(
        [this](std::vector<Mesh*> meshes) { __onGizmoSelection(meshes); }));
    keep(hub->sigSelectEndMeshes.connect(
        [this](std::vector<Mesh*> meshes) { __onChooseSelectionChanged(meshes); }));
    keep(hub->sigSelectionChanged.connect(
        [this](std::vector<Mesh*> meshes, bool flag) { __onSelectionMoved(meshes, flag); }));
    keep(hub->sigTransform.connect([this](MessageTransform) { __onTransformCommand(); }));
    keep(hub->sigAlignSourcePicked.connect([this](Mesh* mesh) { __onAlignFirstPick(mesh); }));
    keep(hub->sigAlignTargetPicked.connect([this](Mesh* mesh) { __onAlignSecondPick(mesh); }));
    keep(hub->sigProjectObjectsChanged.connect([this] { __onModelLayersChanged(); }));
}

void CutterPathDesignArea::sltUpdateUiStatus()
{
    const Application* app = m_pMainWidget ? m_pMainWidget->application() : nullptr;
    if (!app)
        return;
    const glm::vec3& p = app->mouseCoordinatePoint;
    ui->lblMousePos->setText(RenderRate::cursorStatusText(p.x, p.y, p.z).trimmed());
}

void CutterPathDesignArea::__onBusy(bool busy)
{
    if (!m_pProgressDialog)
        return;
    if (busy) {
        m_pProgressDialog->setLabelText(tr("Calculation Processing..."));
        m_pProgressDialog->show();
        return;
    }
    // During a scheme run the dialog stays up from one operation to the next.
    if (m_bSchemeGenerationRunning && ui->stackedWidget->currentIndex() != kOperationListPage)
        return;
    m_pProgressDialog->close();
    if (m_pMainWidget)
        m_pMainWidget->setFocus(Qt::OtherFocusReason);
}

void CutterPathDesignArea::__onProgressStage(const QString& stage, int maximum)
{
    if (!m_pProgressDialog)
        return;
    m_pProgressDialog->setLabelText(stage.isEmpty() ? tr("Calculation Processing...")
                                                    : tr("Calculation Processing...(") + stage +
                                                          QStringLiteral(")"));
    m_pProgressDialog->setRange(0, maximum);
    m_pProgressDialog->setMaximum(maximum);
}

void CutterPathDesignArea::__onProgressValue(int value)
{
    if (!m_pProgressDialog)
        return;
    // The calculation runs on this thread: repaint about five times.
    const int maximum = m_pProgressDialog->maximum();
    const int step = (maximum > -4 && maximum < 4) ? 2 : maximum / 5;
    if (value != 1 && (step == 0 || value % step != 0))
        return;
    m_pProgressDialog->setValue(value);
    QCoreApplication::processEvents();
}

bool CutterPathDesignArea::__gizmoPositionInCoordinate(glm::vec3& position) const
{
    Scene* scene = m_pInteraction ? m_pInteraction->getScene() : nullptr;
    const Mesh* node = scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
    if (!node)
        return false;
    position =
        glm::vec3(glm::inverse(node->worldMatrix) * WorkspaceServices::get().gizmoMatrix()[3]);
    return true;
}

void CutterPathDesignArea::__showUnselectedObjectHint()
{
    if (!ui)
        return;
    ui->lblGraphPos->setText(QString());
    ui->lblGraphSize->setText(
        tr("【Switch Left Button Mode】 [A] - Pointer mode | [W] - Pan view | [X] - Rotate view | "
           "[Z] - Zoom in / Alt Zoom out"));
}

void CutterPathDesignArea::__showEmptySelection(const std::vector<Mesh*>& meshes)
{
    if (m_pMoveDlg)
        m_pMoveDlg->setObjPos(0.0f, 0.0f, 0.0f);
    __syncRotateDlgFromSelection(meshes);
    m_selectionSize = glm::vec3(0.0f);
    __showUnselectedObjectHint();
}

void CutterPathDesignArea::__showSelectionTexts(const std::vector<Mesh*>& meshes, bool withSize)
{
    ui->lblGraphPos->setText(tr("Position") + QStringLiteral(" X: %1 Y: %2 Z: %3")
                                                  .arg(statusNumber(m_selectionPosition.x),
                                                       statusNumber(m_selectionPosition.y),
                                                       statusNumber(m_selectionPosition.z)));
    if (!withSize)
        return;
    glm::AABB box;
    for (Mesh* mesh : meshes)
        if (mesh)
            box.extend(mesh->getWorldBounds());
    const glm::vec3 extent = box.isEmpty() ? glm::vec3(0.0f) : box.getDiagonal();
    m_selectionSize = glm::abs(extent);
    ui->lblGraphSize->setText(tr("Size Length:") + statusNumber(m_selectionSize.x) + tr(" Width:") +
                              statusNumber(m_selectionSize.y) + tr(" Height:") +
                              statusNumber(m_selectionSize.z));
}

void CutterPathDesignArea::__applyGizmoModeForDialogs(bool moveDialogPosition)
{
    if (!m_pInteraction)
        return;
    const bool flat = m_pInteraction->isSelected2DShape();
    if (m_bMoveMode) {
        if (m_pMoveDlg)
            m_pMoveDlg->setCurObjType(__shownPageIsAlignmentPage() || flat);
        m_pInteraction->setTransformType(!m_bCenterToCenter, false, false);
        if (!m_bCenterToCenter && moveDialogPosition && m_pMoveDlg)
            m_pMoveDlg->setObjPos(m_selectionPosition.x, m_selectionPosition.y,
                                  m_selectionPosition.z);
    } else if (m_bRotateMode) {
        if (m_pRotateDlg)
            m_pRotateDlg->setCurObjType(flat);
        m_pInteraction->setTransformType(false, true, false);
    } else if (m_bScaleMode) {
        if (m_pSacleDlg)
            m_pSacleDlg->setCurObjType(flat);
        m_pInteraction->setTransformType(false, false, true);
        if (moveDialogPosition && m_pSacleDlg)
            m_pSacleDlg->setObjSize(m_selectionSize.x, m_selectionSize.y, m_selectionSize.z);
    } else {
        m_pInteraction->setTransformType(false, false, false);
    }
}

void CutterPathDesignArea::__onGizmoSelection(const std::vector<Mesh*>& meshes)
{
    if (m_pSacleDlg)
        m_pSacleDlg->setHasSelection(!meshes.empty());
    if (meshes.empty()) {
        if (m_pMoveDlg &&
            m_pMoveDlg->property("pcbAlignmentMoveTarget").toInt() == kTopAlignmentMove &&
            m_pPCBWorkflowController)
            m_pPCBWorkflowController->finishTopAlignmentMove();
        __showEmptySelection(meshes);
        return;
    }
    glm::vec3 position;
    if (!__gizmoPositionInCoordinate(position))
        return;
    m_selectionPosition = position;
    __showSelectionTexts(meshes, true);
    __applyGizmoModeForDialogs(true);
    __syncRotateDlgFromSelection(meshes);
}

void CutterPathDesignArea::__onSelectionMoved(const std::vector<Mesh*>& meshes, bool flag)
{
    if (flag)
        return;
    if (m_pSacleDlg)
        m_pSacleDlg->setHasSelection(!meshes.empty());
    if (meshes.empty()) {
        __showEmptySelection(meshes);
        return;
    }
    glm::vec3 position;
    if (!__gizmoPositionInCoordinate(position))
        return;
    const bool dragging = WorkspaceServices::get().gizmoDragging();
    m_selectionPosition = position;
    // While a handle is dragged the size text keeps its value.
    __showSelectionTexts(meshes, !dragging);
    if (m_pMoveDlg)
        m_pMoveDlg->setObjPos(m_selectionPosition.x, m_selectionPosition.y, m_selectionPosition.z);
    __syncRotateDlgFromSelection(meshes);
    if (m_pSacleDlg)
        m_pSacleDlg->setObjSize(m_selectionSize.x, m_selectionSize.y, m_selectionSize.z);
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (m_bMoveMode && project.emSchemeType == SchemeType::PCB && m_pPCBWorkflowController &&
        __shownAlignmentSide() == static_cast<int>(PCBExecutionSide::Top) &&
        (!m_pPCBWorkflowController->isRegistrationPinPlacementActive() || !dragging))
        m_pPCBWorkflowController->refreshAlignmentAfterTransform();
    if (dragging)
        return;
    __applyGizmoModeForDialogs(false);
}

void CutterPathDesignArea::__onTransformCommand()
{
    Scene* scene = m_pInteraction ? m_pInteraction->getScene() : nullptr;
    glm::vec3 position;
    if (!scene || !__gizmoPositionInCoordinate(position))
        return;
    if (m_pSacleDlg)
        m_pSacleDlg->setHasSelection(!scene->selectedMeshes.empty());
    m_selectionPosition = position;
    const glm::AABB box = scene->getSelectedBox();
    m_selectionSize = box.isEmpty() ? glm::vec3(0.0f) : box.getDiagonal();
    if (m_pMoveDlg)
        m_pMoveDlg->setObjPos(m_selectionPosition.x, m_selectionPosition.y, m_selectionPosition.z);
    __syncRotateDlgFromSelection(scene->selectedMeshes);
    if (m_pSacleDlg)
        m_pSacleDlg->setObjSize(m_selectionSize.x, m_selectionSize.y, m_selectionSize.z);
    const bool flat = m_pInteraction->isSelected2DShape();
    if (m_pMoveDlg)
        m_pMoveDlg->setCurObjType(__shownPageIsAlignmentPage() || flat);
    if (m_pRotateDlg)
        m_pRotateDlg->setCurObjType(flat);
    if (m_pSacleDlg)
        m_pSacleDlg->setCurObjType(flat);
    QTimer::singleShot(0, this, [this] {
        const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        if (project.emSchemeType == SchemeType::PCB && m_pPCBWorkflowController &&
            __shownPageIsAlignmentPage())
            m_pPCBWorkflowController->refreshAlignmentAfterTransform();
    });
}

void CutterPathDesignArea::__onAlignFirstPick(Mesh* mesh)
{
    if (!mesh)
        return;
    if (m_pMainWidget)
        m_pMainWidget->setCursor(
            QCursor(QPixmap(QStringLiteral(":/images/hs_cursor_buer2.png")), 2, 1));
    m_alignFirstCenter = glm::dvec3(mesh->getWorldBounds().getCenter());
    emit sigUpdateMoveDlgInfo(1);
    if (m_pInteraction)
        m_pInteraction->setCentertoCenterMode(2);
    m_pAlignFirstMesh = mesh;
    mesh->highlight(4, false);
    m_pAlignSecondMesh = nullptr;
    if (Scene* scene = m_pInteraction ? m_pInteraction->getScene() : nullptr)
        m_pAlignFirstCoordinate = scene->getCoordinateBelongTo(mesh);
}

void CutterPathDesignArea::__onAlignSecondPick(Mesh* mesh)
{
    if (m_pPCBWorkflowController && m_pPCBWorkflowController->handleCenterAlignmentPick(mesh))
        return;
    if (!mesh)
        return;
    m_pAlignSecondMesh = mesh;
    m_alignSecondCenter = glm::dvec3(mesh->getWorldBounds().getCenter());
    if (!m_pInteraction || !m_pInteraction->getScene())
        return;
    float dx = static_cast<float>(m_alignSecondCenter.x - m_alignFirstCenter.x);
    const float dy = static_cast<float>(m_alignSecondCenter.y - m_alignFirstCenter.y);
    // A work system on the underside sees X mirrored. The first pick's
    // system is read only while the scene still holds it: a cleared scene
    // may have destroyed it since.
    const std::vector<AxisNodeMesh*> systems = m_pInteraction->getScene()->getCoordinates();
    const bool firstSystemAlive =
        m_pAlignFirstCoordinate &&
        std::find(systems.begin(), systems.end(), m_pAlignFirstCoordinate) != systems.end();
    if (firstSystemAlive && m_pAlignFirstCoordinate->getPosWorld().z < 0.0f)
        dx = -dx;
    m_pInteraction->setTransformType(true, false, false);
    m_pInteraction->setTransform(dx, dy, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    m_pInteraction->setCentertoCenterMode(0);
    m_pInteraction->setTransformType(true, false, false);
    emit sigUpdateMoveDlgInfo(2);
    m_pInteraction->setCentertoCenterMode(0);
    m_pInteraction->setTransformType(false, false, false);
    if (m_pMainWidget)
        m_pMainWidget->setCursor(Qt::ArrowCursor);
    m_bCenterToCenter = false;
    m_pInteraction->setTransformType(true, false, false);
}

void CutterPathDesignArea::__onModelLayersChanged()
{
    if (m_pObjectDlg)
        m_pObjectDlg->updateAllItemFromPrj();
}
