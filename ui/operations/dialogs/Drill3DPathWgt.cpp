/*
 * Runs the 3D drill form: the shared panels, the retract panel, and an end depth read from the
 * faces picked in the scene. Loading goes through the base first, then asks the scene for the face
 * boxes of the operation and turns them into the end depth text. Both leaving and closing reset
 * the picking mode through the facade, so a later dialog doesn't inherit it.
 */
#include "ui/operations/dialogs/Drill3DPathWgt.h"

#include "ui/operations/dialogs/ChosenFaceBoxes.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathRetractStrategyWidget.h"
#include "ui_Drill3DPathWgt.h"
#include "workspace/Interaction.h"

#include <QMouseEvent>

Drill3DPathWgt::Drill3DPathWgt(Interaction& facade, QWidget* parent)
    : BasePathWgt(PathType::Drill3D, parent), facade(facade),
      ui(std::make_unique<Ui::Drill3DPathWgt>())
{
    ui->setupUi(this);
    // The panel gets its type before adoptForm, so that it is set up by the time the base starts
    // working with the form.
    ui->widget_RetractStrategy->setCurrentPathType(PathType::Drill3D);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.retranslate = [this] { ui->retranslateUi(this); };
    adoptForm(parts);
}

Drill3DPathWgt::~Drill3DPathWgt() = default;

void Drill3DPathWgt::reset()
{
    showKindTitle(tr("3D Drilling"));
}

PathRetractStrategyWidget* Drill3DPathWgt::retractPanel() const
{
    return ui->widget_RetractStrategy;
}

void Drill3DPathWgt::setPathInfo(Paths* path)
{
    BasePathWgt::setPathInfo(path);
    // The base may not take the path; then neither the depth nor the retract panel is touched.
    if (!path || getPathInfo() != path)
        return;
    // The kind's defaults name the models of another operation: no scene.
    if (Paths* shownInScene = sceneOperation())
        receiveMouseMoveMain(chosenFaceBoxes(facade, *shownInScene));
    ui->widget_RetractStrategy->getCurrentPathRamping(path);
}

void Drill3DPathWgt::receiveMouseMoveMain(std::vector<glm::AABB> r_face_boxes)
{
    // An empty text means there is nothing to show and the depth field keeps its value, while "-"
    // is a real result and does replace it.
    const QString end = faceDepthText(r_face_boxes, false, tr("-"));
    if (!end.isEmpty())
        depthPanel()->setLineEditEndDepthText(end);
}

void Drill3DPathWgt::storeKindFields(Paths& operation)
{
    ui->widget_RetractStrategy->setCurrentPathRamping(&operation);
}

void Drill3DPathWgt::leaving()
{
    facade.setStepSelectModeToAll(true, false);
}

void Drill3DPathWgt::closeEvent(QCloseEvent* event)
{
    // Repeated here because a close need not come through leaving().
    facade.setStepSelectModeToAll(true, false);
    BasePathWgt::closeEvent(event);
}

void Drill3DPathWgt::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
