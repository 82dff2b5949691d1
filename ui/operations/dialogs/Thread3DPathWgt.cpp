/*
 * Edits a 3D thread operation and ties its depths to the faces chosen in the scene. A load passes
 * the boxes of those faces to receiveMouseMoveMain, the same slot that takes boxes from outside,
 * and then fills the thread panel. Storing copies the tool panel's thread values into the
 * operation, and leaving the dialog keeps the typed values and returns the selection mode.
 */
#include "ui/operations/dialogs/Thread3DPathWgt.h"

#include "model/Thread3DPath.h"
#include "ui/operations/dialogs/ChosenFaceBoxes.h"
#include "ui/operations/dialogs/ThreadDialogSteps.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathThreadTypeWidget.h"
#include "ui/operations/panels/PathToolWidget.h"
#include "ui_Thread3DPathWgt.h"
#include "workspace/Interaction.h"

// The facade is held by reference and used until the dialog closes, so it must outlive the dialog.
Thread3DPathWgt::Thread3DPathWgt(Interaction& facade, QWidget* parent)
    : BasePathWgt(PathType::Thread3D, parent), facade(facade),
      ui(std::make_unique<Ui::Thread3DPathWgt>())
{
    ui->setupUi(this);
    ui->widget_ThreadType->setCurrentPathType(PathType::Thread3D);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel_2;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.strategy = ui->widget_Strategy;
    adoptForm(parts);
}

Thread3DPathWgt::~Thread3DPathWgt() = default;

void Thread3DPathWgt::reset()
{
    showKindTitle(tr("3D Thread"));
}

PathThreadTypeWidget* Thread3DPathWgt::threadPanel() const
{
    return ui->widget_ThreadType;
}

void Thread3DPathWgt::setPathInfo(Paths* path)
{
    BasePathWgt::setPathInfo(path);
    // Nothing below may run for null or for an operation the base did not take on.
    if (!path || getPathInfo() != path)
        return;
    // The kind's defaults name the models of another operation: no scene.
    if (Paths* shownInScene = sceneOperation())
        receiveMouseMoveMain(chosenFaceBoxes(facade, *shownInScene));
    loadThreadPanel(*ui->widget_ThreadType, *toolPanel(), *path);
}

void Thread3DPathWgt::receiveMouseMoveMain(std::vector<glm::AABB> r_face_boxes)
{
    // Faces whose tops agree but whose bottoms differ give a number for the start and "-" for the
    // end. An empty text leaves its field alone.
    const QString start = faceDepthText(r_face_boxes, true, tr("-"));
    const QString end = faceDepthText(r_face_boxes, false, tr("-"));
    if (!start.isEmpty())
        depthPanel()->setLineEditStartDepthText(start);
    if (!end.isEmpty())
        depthPanel()->setLineEditEndDepthText(end);
}

void Thread3DPathWgt::storeKindFields(Paths& operation)
{
    if (auto* thread = dynamic_cast<Thread3DPath*>(&operation)) {
        // The values come from the tool panel, not from a Tool object, so they are the ones on
        // show.
        const PathToolWidget& tool = *toolPanel();
        thread->luoJu = tool.valueThreadPitch();
        thread->hangJu = tool.valuePlungeRate();
        thread->jiaJiao = tool.valueThreadAngle();
        thread->threadDiameter = tool.valueThreadSize();
        thread->holeScrew = tool.valueDrillDiameter();
    }
    storeThreadPanel(*ui->widget_ThreadType, operation);
}

void Thread3DPathWgt::storeBeforeToolCommit(Paths&)
{
    toolPanel()->takeTypedThreadValues();
}

void Thread3DPathWgt::leaving()
{
    // Close keeps what was typed, as Calculate would store it.
    toolPanel()->takeTypedThreadValues();
    // Comes after the thread values are taken, so that they are among what is kept.
    keepTypedValues();
    facade.setStepSelectModeToAll(true, false);
}

void Thread3DPathWgt::closeEvent(QCloseEvent* event)
{
    // A close event can arrive without a button of the dialog being pressed, so the selection mode
    // is returned here as well.
    facade.setStepSelectModeToAll(true, false);
    BasePathWgt::closeEvent(event);
}
