/*
 * Turns clicks on the design page's menu into open dialogs, and values entered in those dialogs
 * into transforms of the selected meshes. A click goes through one dispatcher, which settles any
 * registration pin placement, hides the open widgets and opens the requested dialog. The Move,
 * Rotation and Scale openers also set the facade's transform type and a mode flag, and the
 * matching exit method clears both. The current selection's position and size are shared state:
 * they fill the dialogs and are the base from which moves and scale factors are computed. The last
 * methods set what the left mouse button does in the view, together with its cursor.
 */
#include "ui/design/DesignTransforms.h"

#include "geometry/GizmoMath.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "ui/design/ChoosingState.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace {

// Values of the move dialog's "pcbAlignmentMoveTarget" property, which exitMoveMode() reads to
// decide how an alignment move ends. They must match the integers stored in that property; 0 means
// no alignment move.
constexpr int kMoveTargetPins = 1;
constexpr int kMoveTargetTopMove = 2;
constexpr int kMoveTargetCentre = 3;

// Left-button codes of the view.
constexpr int kLeftPick = 0;
constexpr int kLeftPan = 1;
constexpr int kLeftOrbit = 5;
constexpr int kLeftZoom = 6;

// The root is the STEP mesh whose parent is absent or of another kind. Null gives false, so
// callers may pass an unchecked pointer.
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
    // Needs a non-null mesh, since the parent is read below. Only one level is climbed: a part
    // yields its direct parent.
    if (isStepRoot(mesh))
        return mesh;
    if (mesh->parent && mesh->parent->kind == MeshType::StepModel)
        return mesh->parent;
    return mesh;
}

// An angle in (-180, 180], with magnitudes below 0.005 shown as 0.
float shownAngle(float degrees)
{
    // Whole turns are removed first, so 270 becomes -90. The second loop uses <=, so -180 becomes
    // 180 and a half turn has a single form. The small-value test comes last and therefore also
    // catches 360.002, which shows as 0.
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees <= -180.0f)
        degrees += 360.0f;
    return std::fabs(degrees) < 0.005f ? 0.0f : degrees;
}

// A missing dialog and a property that was never set both give 0, because an invalid QVariant
// converts to 0.
int moveTargetOf(const MoveDlg* dialog)
{
    return dialog ? dialog->property("pcbAlignmentMoveTarget").toInt() : 0;
}

} // namespace

// Clears the flags alone; the facade's transform type and the centre-to-centre flag stay as they
// are.
void DesignTransforms::leaveModes()
{
    m_modes.moveMode = false;
    m_modes.rotateMode = false;
    m_modes.scaleMode = false;
}

// The PCBExecutionSide of the scheme page now shown, as an integer. Callers treat 0 as "not an
// alignment page", which is also the answer without a controller or form.
int DesignTransforms::shownAlignmentSide() const
{
    if (!m_in.pcb || !m_in.form)
        return 0;
    return static_cast<int>(
        m_in.pcb->alignmentPageSide(m_in.form->stackedWidgetScheme->currentWidget()));
}

bool DesignTransforms::shownPageIsAlignmentPage() const
{
    return m_in.pcb && m_in.form &&
           m_in.pcb->isAlignmentPage(m_in.form->stackedWidgetScheme->currentWidget());
}

void DesignTransforms::menuButtonClicked(int id, const QPoint& buttonGlobalPos)
{
    const auto button = static_cast<MenuBtnType>(id);
    // Pin placement survives just one case: Move pressed while it is active. Any other button
    // cancels it. The answer is taken here, before widgets are hidden, and handed to openMove().
    bool pinPlacementRunning = false;
    if (m_in.pcb) {
        if (button == MenuBtnType::Move && m_in.pcb->isRegistrationPinPlacementActive())
            pinPlacementRunning = true;
        else
            m_in.pcb->cancelRegistrationPinPlacement();
    }
    // Undo and Redo leave open dialogs in place. For the other buttons this hide runs before the
    // dialog checks below, so a click whose dialog is missing still closes what was open.
    if (button != MenuBtnType::Undo && button != MenuBtnType::Redo)
        m_in.hideAllWidgets(false);

    const QPoint inPage = m_in.page->mapFromGlobal(buttonGlobalPos);
    // Dialogs open 10 pixels beyond the menu's width, level with the button: a button at (8, 120)
    // in the page and a menu 60 wide give (78, 120).
    const QPoint place(inPage.x() + m_in.menu->width() + 10, inPage.y());
    switch (button) {
    case MenuBtnType::Object:
        openObjectList(place);
        break;
    case MenuBtnType::Add:
        m_in.openFiles();
        m_in.menu->sltCloseMenuCheckable(QStringLiteral("AddDlg"));
        break;
    case MenuBtnType::Create:
        if (!m_in.dialogs.create)
            break;
        m_in.dialogs.create->move(place);
        m_in.hideAllWidgets(false);
        m_in.dialogs.create->show();
        // The cross cursor lasts until menuDialogClosed() receives "CreateDlg".
        m_in.view->setCursor(Qt::CrossCursor);
        break;
    case MenuBtnType::Move:
        openMove(place, pinPlacementRunning);
        break;
    case MenuBtnType::Rotation:
        openRotation(place);
        break;
    case MenuBtnType::Scale:
        openScale(place);
        break;
    case MenuBtnType::Array:
        if (!m_in.dialogs.array || !m_in.facade)
            break;
        m_in.facade->updateSelectedMeshes();
        m_in.dialogs.array->move(place);
        m_in.hideAllWidgets(false);
        m_in.dialogs.array->show();
        break;
    case MenuBtnType::Track:
        openTrace(place);
        break;
    case MenuBtnType::Mirror:
        openMirror(place);
        break;
    case MenuBtnType::Undo:
        m_in.menu->sltCloseMenuCheckable(QStringLiteral("Undo"));
        if (m_in.facade)
            m_in.facade->undo();
        break;
    case MenuBtnType::Redo:
        m_in.menu->sltCloseMenuCheckable(QStringLiteral("Redo"));
        if (m_in.facade)
            m_in.facade->redo();
        break;
    default:
        break;
    }
}

bool DesignTransforms::boardIsReadOnly() const
{
    return m_in.pcb && m_in.pcb->isReadOnly();
}

void DesignTransforms::openObjectList(const QPoint& place)
{
    if (!m_in.dialogs.object)
        return;
    m_in.dialogs.object->move(place);
    m_in.hideAllWidgets(false);
    m_in.dialogs.object->updateAllItemFromPrj();
    m_in.dialogs.object->show();
    // Picking is enabled by either of two grounds: an active menu policy that allows the object
    // list, or a scheme page that allows it.
    if ((m_in.choosing.menuPolicyActive && m_in.choosing.objectListPickAllowed) ||
        m_in.schemePageAllowsObjectList()) {
        m_in.dialogs.object->setPickMode(true);
        // The tab follows the path of the button being chosen for; without a button, or when it
        // has no path, the project's current path is used.
        Paths* chosenFor = m_in.choosing.button ? m_in.choosing.button->getPathInfo() : nullptr;
        m_in.syncObjectDlgTab(chosenFor ? chosenFor : ProjectManager::getInstance().getCurPath());
    }
}

void DesignTransforms::openMove(const QPoint& place, bool pinPlacementRunning)
{
    if (!m_in.dialogs.move || !m_in.facade)
        return;
    // On an alignment page the board's graphics become the selection before the facade refreshes
    // its selected meshes below, so the dialog is filled from them. A read-only board opens no
    // dialog.
    if (shownAlignmentSide() != 0) {
        if (boardIsReadOnly())
            return;
        // While pins are being placed the pins are selected for moving, instead of the graphics of
        // the shown side.
        if (pinPlacementRunning)
            m_in.pcb->activateRegistrationPinMoveSelection();
        else
            m_in.pcb->selectAlignmentGraphics(static_cast<PCBExecutionSide>(shownAlignmentSide()));
    }
    m_in.facade->updateSelectedMeshes();
    if (m_in.facade->isSelected())
        m_in.dialogs.move->setObjPos(m_in.selectionPosition.x, m_in.selectionPosition.y,
                                     m_in.selectionPosition.z);
    m_in.dialogs.move->move(place);
    m_in.hideAllWidgets(false);
    m_in.dialogs.move->setAnchorMode(m_in.facade->getAnchorMode());
    m_in.dialogs.move->show();
    // The three flags stand for move, rotate and scale, in that order; the exit methods pass all
    // false.
    m_in.facade->setTransformType(true, false, false);
    m_in.dialogs.move->setCurObjType(shownPageIsAlignmentPage() ||
                                     m_in.facade->isSelected2DShape());
    m_modes.moveMode = true;
}

void DesignTransforms::openRotation(const QPoint& place)
{
    if (!m_in.dialogs.rotate || !m_in.facade)
        return;
    // The order matters: the selection is refreshed before the object type and the angles are read
    // from it.
    m_in.facade->updateSelectedMeshes();
    // Rotation and scale start from anchor mode 0, whereas openMove() keeps the facade's current
    // mode and shows it in the dialog.
    m_in.facade->setAnchorMode(0);
    m_in.dialogs.rotate->move(place);
    m_in.hideAllWidgets(false);
    m_in.dialogs.rotate->show();
    m_in.facade->setTransformType(false, true, false);
    m_in.dialogs.rotate->setCurObjType(m_in.facade->isSelected2DShape());
    if (Scene* scene = m_in.facade->getScene())
        syncRotateDialog(scene->selectedMeshes);
    m_modes.rotateMode = true;
}

void DesignTransforms::openScale(const QPoint& place)
{
    if (!m_in.dialogs.scale || !m_in.facade)
        return;
    m_in.facade->updateSelectedMeshes();
    m_in.facade->setAnchorMode(0);
    m_in.dialogs.scale->move(place);
    m_in.hideAllWidgets(false);
    m_in.facade->setTransformType(false, false, true);
    m_in.dialogs.scale->setCurObjType(m_in.facade->isSelected2DShape());
    m_modes.scaleMode = true;
    // The dialog learns whether anything is selected before it is shown; the size is filled in
    // only when there is a selection.
    m_in.dialogs.scale->setHasSelection(m_in.facade->isSelected());
    if (m_in.facade->isSelected())
        m_in.dialogs.scale->setObjSize(m_in.selectionSize.x, m_in.selectionSize.y,
                                       m_in.selectionSize.z);
    m_in.dialogs.scale->show();
}

void DesignTransforms::openTrace(const QPoint& place)
{
    if (!m_in.dialogs.trace || !m_in.facade)
        return;
    m_in.dialogs.trace->move(place);
    m_in.hideAllWidgets(false);
    // An image selection is traced by mesh uuid, so the ids are gathered and null entries skipped.
    // Anything else goes to the 3D form of the dialog.
    if (m_in.facade->isSelectedImage()) {
        std::vector<std::string> ids;
        for (Mesh* mesh : m_in.facade->getSelectedMeshes())
            if (mesh)
                ids.push_back(mesh->uuid);
        m_in.dialogs.trace->showForImage(ids);
    } else {
        m_in.dialogs.trace->showFor3D();
    }
    m_in.dialogs.trace->show();
}

void DesignTransforms::openMirror(const QPoint& place)
{
    if (!m_in.dialogs.mirror || !m_in.facade)
        return;
    if (shownAlignmentSide() != 0) {
        // A board's mirror is the Bottom side's alone.
        if (shownAlignmentSide() != static_cast<int>(PCBExecutionSide::Bottom) || boardIsReadOnly())
            return;
        m_in.pcb->selectAlignmentGraphics(PCBExecutionSide::Bottom);
    }
    m_in.facade->updateSelectedMeshes();
    m_in.dialogs.mirror->move(place);
    m_in.hideAllWidgets(false);
    m_in.dialogs.mirror->show();
}

void DesignTransforms::menuDialogClosed(const QString& emDlgType)
{
    if (m_in.view &&
        (emDlgType == QLatin1String("CreateDlg") || emDlgType == QLatin1String("MoveDlg")))
        m_in.view->setCursor(Qt::ArrowCursor);
}

void DesignTransforms::exitMoveMode()
{
    // The target is read before the property is reset, and the reset precedes the controller
    // calls, so a second exit finds 0 and does not finish the same alignment move twice.
    const int target = moveTargetOf(m_in.dialogs.move);
    if (m_in.dialogs.move)
        m_in.dialogs.move->setProperty("pcbAlignmentMoveTarget", 0);
    if (m_in.pcb) {
        // Leaving the mode ends each kind differently: centre alignment is cancelled, while a top
        // move is finished and pin placement is committed.
        if (target == kMoveTargetCentre)
            m_in.pcb->cancelCenterAlignment();
        else if (target == kMoveTargetTopMove)
            m_in.pcb->finishTopAlignmentMove();
        else if (target == kMoveTargetPins)
            m_in.pcb->commitRegistrationPinPlacement();
    }
    m_modes.moveMode = false;
    if (m_in.facade)
        m_in.facade->setTransformType(false, false, false);
}

void DesignTransforms::moveTo(float dX, float dY, float dZ)
{
    // The dialog gives an absolute position but the facade takes an offset. With the selection at
    // x = 10, a request for 25 passes 15.
    if (m_in.facade)
        m_in.facade->setTransform(dX - m_in.selectionPosition.x, dY - m_in.selectionPosition.y,
                                  dZ - m_in.selectionPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                                  1.0f);
    // Storing the new position makes the next offset start from it: asking for 25 again passes 0.
    m_in.selectionPosition = glm::vec3(dX, dY, dZ);
}

void DesignTransforms::setAnchorMode(int nAnchorMode)
{
    if (m_in.facade)
        m_in.facade->setAnchorMode(nAnchorMode);
}

void DesignTransforms::setCenterToCenter(bool bFlag)
{
    m_modes.centerToCenter = bFlag;
    // The cancel waits for the next pass of the event loop, so it runs after the transform type is
    // set below. With the controller as context object, Qt drops the call if the controller is
    // destroyed first.
    if (!bFlag && m_in.pcb && m_in.pcb->isCenterAlignmentActive())
        QTimer::singleShot(0, m_in.pcb, &PCBWorkflowController::cancelCenterAlignment);
    // Free moving is off while centre-to-centre is on and returns when it is switched off.
    if (m_in.facade)
        m_in.facade->setTransformType(!bFlag, false, false);
}

// The angles go to the facade as given; unlike moveTo(), no difference from a stored value is
// taken.
void DesignTransforms::rotateBy(float dX, float dY, float dZ)
{
    if (m_in.facade)
        m_in.facade->setRotationWorld(dX, dY, dZ);
}

void DesignTransforms::resetOrientation()
{
    if (m_in.facade)
        m_in.facade->resetSelectedOrientation();
}

void DesignTransforms::exitRotationMode()
{
    m_modes.rotateMode = false;
    if (m_in.facade)
        m_in.facade->setTransformType(false, false, false);
}

void DesignTransforms::scaleTo(float dX, float dY, float dZ)
{
    if (!m_in.facade || !m_in.facade->isSelected())
        return;
    // A rejected entry puts the selection's current size back, so the dialog does not keep showing
    // a size that was not applied.
    const auto restoreDialog = [this] {
        if (m_in.dialogs.scale)
            m_in.dialogs.scale->setObjSize(m_in.selectionSize.x, m_in.selectionSize.y,
                                           m_in.selectionSize.z);
    };
    const glm::vec3 size = m_in.selectionSize;
    for (float value : {dX, dY, dZ, size.x, size.y, size.z}) {
        if (!std::isfinite(value)) {
            restoreDialog();
            return;
        }
    }
    // Each factor is the requested size over the current one: 20 to 30 gives 1.5. An axis of zero
    // size keeps factor 1, which avoids dividing by zero, and a 2D shape's Z is left unscaled in
    // the same way.
    const float fx = size.x == 0.0f ? 1.0f : dX / size.x;
    const float fy = size.y == 0.0f ? 1.0f : dY / size.y;
    const float fz = (m_in.facade->isSelected2DShape() || size.z == 0.0f) ? 1.0f : dZ / size.z;
    // Finite inputs can still overflow in the division, for instance 1e30 over 1e-20, so the
    // factors are tested as well.
    if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fz)) {
        restoreDialog();
        return;
    }
    m_in.facade->setTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, fx - 1.0f, fy - 1.0f, fz - 1.0f);
}

void DesignTransforms::exitScaleMode()
{
    m_modes.scaleMode = false;
    if (m_in.facade)
        m_in.facade->setTransformType(false, false, false);
}

// Shows one set of absolute angles, which makes sense for a single object only. An empty
// selection, a null entry or meshes of different owners show zeros. Relative inputs are reset on
// each of these paths.
void DesignTransforms::syncRotateDialog(const std::vector<Mesh*>& meshes)
{
    if (!m_in.dialogs.rotate)
        return;
    const auto showZero = [this] {
        m_in.dialogs.rotate->setAbsoluteAngle(0.0f, 0.0f, 0.0f);
        m_in.dialogs.rotate->resetRelativeInputs();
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
        // Several faces of one STEP model share an owner and so count as one object.
        const Mesh* its = ownerOf(mesh);
        if (owner && its != owner) {
            showZero();
            return;
        }
        owner = its;
    }
    // The angles come from one mesh, in this order of preference: the last selected STEP part, the
    // root's first STEP part, the root's first child, and finally the last selected mesh.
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
    // The decomposition yields degrees, which shownAngle() expects. The local matrix is used, so
    // the angles are relative to the mesh's parent.
    ImGuizmo::DecomposeMatrixToComponents(glm::value_ptr(source->localMatrix.matrix()), translation,
                                          rotation, scale);
    m_in.dialogs.rotate->setAbsoluteAngle(shownAngle(rotation[0]), shownAngle(rotation[1]),
                                          shownAngle(rotation[2]));
    m_in.dialogs.rotate->resetRelativeInputs();
}

// Sets the view's mouse mode, then swaps the cursor. A null image means no special cursor: the
// page's earlier one is removed and none is pushed.
void DesignTransforms::setLeftButtonMode(int mode, const char* cursorImage)
{
    if (Application* app = m_in.view ? m_in.view->application() : nullptr)
        app->mouseMode = mode;
    // Only the page's own cursor is popped, so at most one of its cursors
    // is ever on the application's stack.
    if (m_leftModeCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_leftModeCursor = false;
    }
    if (!cursorImage)
        return;
    // The cursor's hot spot is pixel (2, 1) of the image, near its top left corner.
    QGuiApplication::setOverrideCursor(QCursor(QPixmap(QString::fromLatin1(cursorImage)), 2, 1));
    m_leftModeCursor = true;
}

void DesignTransforms::leftButtonMove()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (project.emSchemeType == SchemeType::PCB && m_in.pcb) {
        const int side = shownAlignmentSide();
        // In a PCB project, scheme pages after the first accept this mode only when they show an
        // alignment side.
        if (m_in.form->stackedWidgetScheme->currentIndex() > 0 && side == 0)
            return;
        // Running pin placement keeps its own selection, so both the read-only test and the
        // selection of the side's graphics are skipped for it.
        if (side != 0 && !m_in.pcb->isRegistrationPinPlacementActive()) {
            if (m_in.pcb->isReadOnly())
                return;
            m_in.pcb->selectAlignmentGraphics(static_cast<PCBExecutionSide>(side));
        }
    }
    setLeftButtonMode(kLeftPan, ":/images/MenuImage/MenuImage_Move_normal.svg");
}

void DesignTransforms::leftButtonZoom()
{
    setLeftButtonMode(kLeftZoom, ":/images/Basic/zoom_in.png");
}

void DesignTransforms::leftButtonTurn()
{
    setLeftButtonMode(kLeftOrbit, ":/images/MenuImage/MenuImage_Ratation_normal.svg");
}

// Returns to picking without touching dialogs or pin placement, which cancelLeftButtonMode() also
// ends.
void DesignTransforms::leftButtonSelect()
{
    setLeftButtonMode(kLeftPick, nullptr);
}

void DesignTransforms::cancelLeftButtonMode()
{
    if (m_in.pcb)
        m_in.pcb->cancelRegistrationPinPlacement();
    m_in.hideAllWidgets(false);
    setLeftButtonMode(kLeftPick, nullptr);
}
