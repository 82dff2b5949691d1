// Object transform commands: the object dialogs and their wiring, the left
// menu's buttons, typed moves, turns and scales, the rotate dialog kept in
// step with the selection, and the view's left-button modes.
#include "ui/design/CutterPathDesignArea.h"

#include "geometry/GizmoMath.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "render/Application.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ObjectDialogs.h"
#include "workspace/Interaction.h"
#include "workspace/MainWidget.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>
#include <QVariant>

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace {

constexpr int kMoveTargetPins = 1;
constexpr int kMoveTargetTopMove = 2;
constexpr int kMoveTargetCentre = 3;

// Left-button codes of the view.
constexpr int kLeftPick = 0;
constexpr int kLeftPan = 1;
constexpr int kLeftOrbit = 5;
constexpr int kLeftZoom = 6;

bool isStepRoot(const Mesh* mesh)
{
    return mesh && mesh->kind == MeshType::StepModel &&
           !(mesh->parent && mesh->parent->kind == MeshType::StepModel);
}

bool isStepPart(const Mesh* mesh)
{
    return mesh && mesh->kind == MeshType::StepModel && !isStepRoot(mesh);
}

// The object a selected mesh belongs to: a STEP model's root for its face
// and edge meshes, the mesh itself otherwise.
const Mesh* ownerOf(const Mesh* mesh)
{
    if (isStepRoot(mesh))
        return mesh;
    if (mesh->parent && mesh->parent->kind == MeshType::StepModel)
        return mesh->parent;
    return mesh;
}

// An angle in (-180, 180], with magnitudes below 0.005 shown as 0.
float shownAngle(float degrees)
{
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees <= -180.0f)
        degrees += 360.0f;
    return std::fabs(degrees) < 0.005f ? 0.0f : degrees;
}

int moveTargetOf(const MoveDlg* dialog)
{
    return dialog ? dialog->property("pcbAlignmentMoveTarget").toInt() : 0;
}

} // namespace

void CutterPathDesignArea::__initCreateDlg()
{
    m_pCreateDlg = new CreateDlg(this);
    m_pCreateDlg->hide();
    connect(m_pCreateDlg, &CreateDlg::sigcloseBtnCheckable, m_pMenuListWidget,
            &MenuListWidget::sltCloseMenuCheckable);
    connect(m_pCreateDlg, &CreateDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitMenuBtnDlg);
}

void CutterPathDesignArea::__initMoveDlg()
{
    m_pMoveDlg = new MoveDlg(this);
    m_pMoveDlg->hide();
    connect(m_pMoveDlg, &MoveDlg::sigcloseBtnCheckable, m_pMenuListWidget,
            &MenuListWidget::sltCloseMenuCheckable);
    connect(m_pMoveDlg, &MoveDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitMoveMode);
    connect(m_pMoveDlg, &MoveDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitMenuBtnDlg);
    connect(m_pMoveDlg, &MoveDlg::sigAlignStock, this, &CutterPathDesignArea::sltQuickAlignStock);
    connect(m_pMoveDlg, &MoveDlg::sigMoveObj, this, &CutterPathDesignArea::sltMoveObj);
    connect(m_pMoveDlg, &MoveDlg::sigSetAnchorMode, this, &CutterPathDesignArea::sltSetAnchorMode);
    connect(m_pMoveDlg, &MoveDlg::sigCenterToCenter, this,
            &CutterPathDesignArea::sltSetCenterToCenter);
    connect(this, &CutterPathDesignArea::sigUpdateMoveDlgInfo, m_pMoveDlg,
            &MoveDlg::sltUpdateMoveDlgInfo);
}

void CutterPathDesignArea::__initRotateDlg()
{
    m_pRotateDlg = new RotateDlg(this);
    m_pRotateDlg->hide();
    connect(m_pRotateDlg, &RotateDlg::sigcloseBtnCheckable, m_pMenuListWidget,
            &MenuListWidget::sltCloseMenuCheckable);
    connect(m_pRotateDlg, &RotateDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitRotationMode);
    connect(m_pRotateDlg, &RotateDlg::sigRotateDelta, this, &CutterPathDesignArea::sltRotateDelta);
    connect(m_pRotateDlg, &RotateDlg::sigResetOrientation, this,
            &CutterPathDesignArea::sltResetOrientation);
}

void CutterPathDesignArea::__initScaleDlg()
{
    m_pSacleDlg = new ScaleDlg(this);
    m_pSacleDlg->hide();
    connect(m_pSacleDlg, &ScaleDlg::sigcloseBtnCheckable, m_pMenuListWidget,
            &MenuListWidget::sltCloseMenuCheckable);
    connect(m_pSacleDlg, &ScaleDlg::sigcloseBtnCheckable, this,
            &CutterPathDesignArea::sltExitZoomMode);
    connect(m_pSacleDlg, &ScaleDlg::sigScaleObj, this, &CutterPathDesignArea::sltScaleObj);
}

void CutterPathDesignArea::__intiObjectDlg()
{
    m_pObjectDlg = new ObjectDlg(this);
    m_pObjectDlg->hide();
    connect(m_pObjectDlg, &ObjectDlg::sigAddNewLayer, this, &CutterPathDesignArea::sltAddNewLayer);
    connect(m_pObjectDlg, &ObjectDlg::sigActiveLayer, this, &CutterPathDesignArea::sltActiveLayer);
    connect(m_pObjectDlg, &ObjectDlg::sigObjectIsShow, this,
            &CutterPathDesignArea::sltObjectIsShow);
    connect(m_pObjectDlg, &ObjectDlg::sigObjectColorChanged, this,
            &CutterPathDesignArea::sltObjectColorChanged);
    connect(m_pObjectDlg, &ObjectDlg::sigDeleteLayerOrModel, this,
            &CutterPathDesignArea::sltDeleteLayerOrModel);
    connect(m_pObjectDlg, &ObjectDlg::sigSelectLayerOrModel, this,
            &CutterPathDesignArea::sltSelectLayerOrModel);
    connect(m_pObjectDlg, &ObjectDlg::sigUnselectLayerOrModel, this,
            &CutterPathDesignArea::sltUnselectLayerOrModel);
    connect(m_pObjectDlg, &ObjectDlg::sigCloneModel, this, &CutterPathDesignArea::sltCloneModel);
    connect(m_pObjectDlg, &ObjectDlg::sigTrace3DModelContour, this,
            &CutterPathDesignArea::sltTrace3DModelContour);
    connect(m_pObjectDlg, &ObjectDlg::sigRenameLayerOrModel, this,
            &CutterPathDesignArea::sltRenameLayerOrModel);
    connect(m_pObjectDlg, &ObjectDlg::sigUpdateLayersOrder, this,
            &CutterPathDesignArea::sltUpdateLayersOrder);
    m_pObjectDlg->hide();
    m_pObjectDlg->raise();
}

int CutterPathDesignArea::__shownAlignmentSide() const
{
    if (!m_pPCBWorkflowController || !ui)
        return 0;
    return static_cast<int>(
        m_pPCBWorkflowController->alignmentPageSide(ui->stackedWidgetScheme->currentWidget()));
}

bool CutterPathDesignArea::__shownPageIsAlignmentPage() const
{
    return m_pPCBWorkflowController && ui &&
           m_pPCBWorkflowController->isAlignmentPage(ui->stackedWidgetScheme->currentWidget());
}

void CutterPathDesignArea::sltMenubuttonClickedById(int id, QPoint buttonGlobalPos)
{
    const auto button = static_cast<MenuBtnType>(id);
    bool pinPlacementRunning = false;
    if (m_pPCBWorkflowController) {
        if (button == MenuBtnType::Move &&
            m_pPCBWorkflowController->isRegistrationPinPlacementActive())
            pinPlacementRunning = true;
        else
            m_pPCBWorkflowController->cancelRegistrationPinPlacement();
    }
    if (button != MenuBtnType::Undo && button != MenuBtnType::Redo)
        __hideAllWidgets(false);

    const QPoint inPage = mapFromGlobal(buttonGlobalPos);
    const QPoint place(inPage.x() + m_pMenuListWidget->width() + 10, inPage.y());
    const bool sideIsBoard = __shownAlignmentSide() != 0;
    const bool readOnly = m_pPCBWorkflowController && m_pPCBWorkflowController->isReadOnly();

    switch (button) {
    case MenuBtnType::Object:
        if (!m_pObjectDlg)
            break;
        m_pObjectDlg->move(place);
        __hideAllWidgets(false);
        m_pObjectDlg->updateAllItemFromPrj();
        m_pObjectDlg->show();
        if ((m_choosing.menuPolicyActive && m_choosing.objectListPickAllowed) ||
            __currentSchemePageAllowsObjectList()) {
            m_pObjectDlg->setPickMode(true);
            Paths* chosenFor = m_choosing.button ? m_choosing.button->getPathInfo() : nullptr;
            __syncObjectDlgTabForChoose(chosenFor ? chosenFor
                                                  : ProjectManager::getInstance().getCurPath());
        }
        break;
    case MenuBtnType::Add:
        sltOpen3DModel(-1);
        m_pMenuListWidget->sltCloseMenuCheckable(QStringLiteral("AddDlg"));
        break;
    case MenuBtnType::Create:
        if (!m_pCreateDlg)
            break;
        m_pCreateDlg->move(place);
        __hideAllWidgets(false);
        m_pCreateDlg->show();
        m_pMainWidget->setCursor(Qt::CrossCursor);
        break;
    case MenuBtnType::Move: {
        if (!m_pMoveDlg || !m_pInteraction)
            break;
        if (sideIsBoard) {
            if (readOnly)
                break;
            if (pinPlacementRunning)
                m_pPCBWorkflowController->activateRegistrationPinMoveSelection();
            else
                m_pPCBWorkflowController->selectAlignmentGraphics(
                    static_cast<PCBExecutionSide>(__shownAlignmentSide()));
        }
        m_pInteraction->updateSelectedMeshes();
        if (m_pInteraction->isSelected())
            m_pMoveDlg->setObjPos(m_selectionPosition.x, m_selectionPosition.y,
                                  m_selectionPosition.z);
        m_pMoveDlg->move(place);
        __hideAllWidgets(false);
        m_pMoveDlg->setAnchorMode(m_pInteraction->getAnchorMode());
        m_pMoveDlg->show();
        m_pInteraction->setTransformType(true, false, false);
        m_pMoveDlg->setCurObjType(__shownPageIsAlignmentPage() ||
                                  m_pInteraction->isSelected2DShape());
        m_bMoveMode = true;
        break;
    }
    case MenuBtnType::Rotation:
        if (!m_pRotateDlg || !m_pInteraction)
            break;
        m_pInteraction->updateSelectedMeshes();
        m_pInteraction->setAnchorMode(0);
        m_pRotateDlg->move(place);
        __hideAllWidgets(false);
        m_pRotateDlg->show();
        m_pInteraction->setTransformType(false, true, false);
        m_pRotateDlg->setCurObjType(m_pInteraction->isSelected2DShape());
        if (Scene* scene = m_pInteraction->getScene())
            __syncRotateDlgFromSelection(scene->selectedMeshes);
        m_bRotateMode = true;
        break;
    case MenuBtnType::Scale:
        if (!m_pSacleDlg || !m_pInteraction)
            break;
        m_pInteraction->updateSelectedMeshes();
        m_pInteraction->setAnchorMode(0);
        m_pSacleDlg->move(place);
        __hideAllWidgets(false);
        m_pInteraction->setTransformType(false, false, true);
        m_pSacleDlg->setCurObjType(m_pInteraction->isSelected2DShape());
        m_bScaleMode = true;
        m_pSacleDlg->setHasSelection(m_pInteraction->isSelected());
        if (m_pInteraction->isSelected())
            m_pSacleDlg->setObjSize(m_selectionSize.x, m_selectionSize.y, m_selectionSize.z);
        m_pSacleDlg->show();
        break;
    case MenuBtnType::Array:
        if (!m_pArrayDlg || !m_pInteraction)
            break;
        m_pInteraction->updateSelectedMeshes();
        m_pArrayDlg->move(place);
        __hideAllWidgets(false);
        m_pArrayDlg->show();
        break;
    case MenuBtnType::Track: {
        if (!m_pTraceDlg || !m_pInteraction)
            break;
        m_pTraceDlg->move(place);
        __hideAllWidgets(false);
        if (m_pInteraction->isSelectedImage()) {
            std::vector<std::string> ids;
            for (Mesh* mesh : m_pInteraction->getSelectedMeshes())
                if (mesh)
                    ids.push_back(mesh->uuid);
            m_pTraceDlg->showForImage(ids);
        } else {
            m_pTraceDlg->showFor3D();
        }
        m_pTraceDlg->show();
        break;
    }
    case MenuBtnType::Mirror:
        if (!m_pMirrorDlg || !m_pInteraction)
            break;
        if (sideIsBoard) {
            if (__shownAlignmentSide() != static_cast<int>(PCBExecutionSide::Bottom) || readOnly)
                break;
            m_pPCBWorkflowController->selectAlignmentGraphics(PCBExecutionSide::Bottom);
        }
        m_pInteraction->updateSelectedMeshes();
        m_pMirrorDlg->move(place);
        __hideAllWidgets(false);
        m_pMirrorDlg->show();
        break;
    case MenuBtnType::Undo:
        m_pMenuListWidget->sltCloseMenuCheckable(QStringLiteral("Undo"));
        if (m_pInteraction)
            m_pInteraction->undo();
        break;
    case MenuBtnType::Redo:
        m_pMenuListWidget->sltCloseMenuCheckable(QStringLiteral("Redo"));
        if (m_pInteraction)
            m_pInteraction->redo();
        break;
    default:
        break;
    }
}

void CutterPathDesignArea::sltExitMenuBtnDlg(QString emDlgType)
{
    if (m_pMainWidget &&
        (emDlgType == QLatin1String("CreateDlg") || emDlgType == QLatin1String("MoveDlg")))
        m_pMainWidget->setCursor(Qt::ArrowCursor);
}

void CutterPathDesignArea::sltExitMoveMode()
{
    const int target = moveTargetOf(m_pMoveDlg);
    if (m_pMoveDlg)
        m_pMoveDlg->setProperty("pcbAlignmentMoveTarget", 0);
    if (m_pPCBWorkflowController) {
        if (target == kMoveTargetCentre)
            m_pPCBWorkflowController->cancelCenterAlignment();
        else if (target == kMoveTargetTopMove)
            m_pPCBWorkflowController->finishTopAlignmentMove();
        else if (target == kMoveTargetPins)
            m_pPCBWorkflowController->commitRegistrationPinPlacement();
    }
    m_bMoveMode = false;
    if (m_pInteraction)
        m_pInteraction->setTransformType(false, false, false);
}

void CutterPathDesignArea::sltMoveObj(float dX, float dY, float dZ)
{
    if (m_pInteraction)
        m_pInteraction->setTransform(dX - m_selectionPosition.x, dY - m_selectionPosition.y,
                                     dZ - m_selectionPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                                     1.0f);
    m_selectionPosition = glm::vec3(dX, dY, dZ);
}

void CutterPathDesignArea::sltSetAnchorMode(int nAnchorMode)
{
    if (m_pInteraction)
        m_pInteraction->setAnchorMode(nAnchorMode);
}

void CutterPathDesignArea::sltSetCenterToCenter(bool bFlag)
{
    m_bCenterToCenter = bFlag;
    if (!bFlag && m_pPCBWorkflowController && m_pPCBWorkflowController->isCenterAlignmentActive())
        QTimer::singleShot(0, m_pPCBWorkflowController,
                           &PCBWorkflowController::cancelCenterAlignment);
    if (m_pInteraction)
        m_pInteraction->setTransformType(!bFlag, false, false);
}

void CutterPathDesignArea::sltRotateDelta(float dX, float dY, float dZ)
{
    if (m_pInteraction)
        m_pInteraction->setRotationWorld(dX, dY, dZ);
}

void CutterPathDesignArea::sltResetOrientation()
{
    if (m_pInteraction)
        m_pInteraction->resetSelectedOrientation();
}

void CutterPathDesignArea::sltExitRotationMode()
{
    m_bRotateMode = false;
    if (m_pInteraction)
        m_pInteraction->setTransformType(false, false, false);
}

void CutterPathDesignArea::sltScaleObj(float dX, float dY, float dZ)
{
    if (!m_pInteraction || !m_pInteraction->isSelected())
        return;
    const auto restoreDialog = [this] {
        if (m_pSacleDlg)
            m_pSacleDlg->setObjSize(m_selectionSize.x, m_selectionSize.y, m_selectionSize.z);
    };
    const glm::vec3 size = m_selectionSize;
    for (float value : {dX, dY, dZ, size.x, size.y, size.z}) {
        if (!std::isfinite(value)) {
            restoreDialog();
            return;
        }
    }
    const float fx = size.x == 0.0f ? 1.0f : dX / size.x;
    const float fy = size.y == 0.0f ? 1.0f : dY / size.y;
    const float fz = (m_pInteraction->isSelected2DShape() || size.z == 0.0f) ? 1.0f : dZ / size.z;
    if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fz)) {
        restoreDialog();
        return;
    }
    m_pInteraction->setTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, fx - 1.0f, fy - 1.0f,
                                 fz - 1.0f);
}

void CutterPathDesignArea::sltExitZoomMode()
{
    m_bScaleMode = false;
    if (m_pInteraction)
        m_pInteraction->setTransformType(false, false, false);
}

void CutterPathDesignArea::__syncRotateDlgFromSelection(const std::vector<Mesh*>& meshes)
{
    if (!m_pRotateDlg)
        return;
    const auto showZero = [this] {
        m_pRotateDlg->setAbsoluteAngle(0.0f, 0.0f, 0.0f);
        m_pRotateDlg->resetRelativeInputs();
    };
    if (meshes.empty()) {
        showZero();
        return;
    }
    const Mesh* owner = nullptr;
    for (const Mesh* mesh : meshes) {
        if (!mesh) {
            showZero();
            return;
        }
        const Mesh* its = ownerOf(mesh);
        if (owner && its != owner) {
            showZero();
            return;
        }
        owner = its;
    }
    const Mesh* source = nullptr;
    for (const Mesh* mesh : meshes)
        if (isStepPart(mesh))
            source = mesh;
    if (!source && isStepRoot(owner)) {
        for (const Mesh* child : owner->children) {
            if (isStepPart(child)) {
                source = child;
                break;
            }
        }
        if (!source && !owner->children.empty())
            source = owner->children.front();
    }
    if (!source)
        source = meshes.back();

    float translation[3];
    float rotation[3];
    float scale[3];
    ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(source->localMatrix), translation,
                                          rotation, scale);
    m_pRotateDlg->setAbsoluteAngle(shownAngle(rotation[0]), shownAngle(rotation[1]),
                                   shownAngle(rotation[2]));
    m_pRotateDlg->resetRelativeInputs();
}

void CutterPathDesignArea::__setLeftButtonMode(int mode, const char* cursorImage)
{
    if (Application* app = m_pMainWidget ? m_pMainWidget->application() : nullptr)
        app->mouseMode = mode;
    // Only the page's own cursor is popped, so at most one of its cursors
    // is ever on the application's stack.
    if (m_bLeftModeCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_bLeftModeCursor = false;
    }
    if (!cursorImage)
        return;
    QGuiApplication::setOverrideCursor(QCursor(QPixmap(QString::fromLatin1(cursorImage)), 2, 1));
    m_bLeftModeCursor = true;
}

void CutterPathDesignArea::on_actionMove_triggered()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (project.emSchemeType == SchemeType::PCB && m_pPCBWorkflowController) {
        const int side = __shownAlignmentSide();
        if (ui->stackedWidgetScheme->currentIndex() > 0 && side == 0)
            return;
        if (side != 0 && !m_pPCBWorkflowController->isRegistrationPinPlacementActive()) {
            if (m_pPCBWorkflowController->isReadOnly())
                return;
            m_pPCBWorkflowController->selectAlignmentGraphics(static_cast<PCBExecutionSide>(side));
        }
    }
    __setLeftButtonMode(kLeftPan, ":/images/MenuImage/MenuImage_Move_normal.svg");
}

void CutterPathDesignArea::on_actionZoom_triggered()
{
    __setLeftButtonMode(kLeftZoom, ":/images/Basic/zoom_in.png");
}

void CutterPathDesignArea::on_actionTurn_triggered()
{
    __setLeftButtonMode(kLeftOrbit, ":/images/MenuImage/MenuImage_Ratation_normal.svg");
}

void CutterPathDesignArea::on_actionSelect_triggered()
{
    __setLeftButtonMode(kLeftPick, nullptr);
}

void CutterPathDesignArea::on_actionCancelLeftMode_triggered()
{
    if (m_pPCBWorkflowController)
        m_pPCBWorkflowController->cancelRegistrationPinPlacement();
    __hideAllWidgets(false);
    __setLeftButtonMode(kLeftPick, nullptr);
}
