/*
 * Ties the steps of the standard operation dialog to the scene. loading and showEvent ghost the
 * models and show the chosen meshes, applied shows the meshes again after a computation, and
 * closeEvent undoes the display. The shown flag links these: showEvent and applied set it, and
 * closeEvent restores the models only while it is set, then clears it. The operation can be absent
 * or of another kind, so it is tested at each use.
 */
#include "ui/operations/dialogs/Chamfer3DPathWgt.h"

#include "model/Chamfer3DPath.h"
#include "ui/operations/dialogs/ChamferMeshDepths.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathToolWidget.h"
#include "ui_Chamfer3DPathWgt.h"
#include "widgets/MyMessageBox.h"
#include "workspace/ChamferDownLines.h"
#include "workspace/Interaction.h"

#include <QCloseEvent>

namespace {

// A null path gives null as well, so one test in the caller covers both a missing operation and
// one of another kind.
Chamfer3DPath* chamferOf(Paths* path)
{
    return dynamic_cast<Chamfer3DPath*>(path);
}

void showMeshes(Interaction& facade, const std::vector<std::string>& uuids, bool show)
{
    for (const std::string& uuid : uuids)
        facade.showOrhideToolPath(uuid, show, 0);
}

} // namespace

Chamfer3DPathWgt::Chamfer3DPathWgt(Interaction& facade, QWidget* parent)
    : BasePathWgt(PathType::Chamfer3D, parent), facade(facade),
      ui(std::make_unique<Ui::Chamfer3DPathWgt>())
{
    ui->setupUi(this);
    Form parts;
    parts.title = ui->widget_pathTitle;
    parts.calculate = ui->btnMainCalculate;
    parts.close = ui->pushButton_cancel_2;
    parts.depth = ui->widget_Depth;
    parts.safePosition = ui->widget_SafePosition;
    parts.tool = ui->widget_Tool;
    parts.strategy = ui->widget_Strategy;
    parts.retranslate = [this] { ui->retranslateUi(this); };
    adoptForm(parts);
}

Chamfer3DPathWgt::~Chamfer3DPathWgt() = default;

void Chamfer3DPathWgt::reset()
{
    showKindTitle(tr("3D Chamfer"));
}

std::vector<Mesh*> Chamfer3DPathWgt::GetDnLine(std::vector<glm::AABB>& boxes)
{
    std::vector<float> widths; // only the generator follows the faces' widths
    return boundChamferDownLines(boxes, widths);
}

void Chamfer3DPathWgt::showChosenMeshes()
{
    if (Paths* path = sceneOperation()) {
        const std::vector<std::string> chosen = path->getSelectedMeshesUuid();
        showMeshes(facade, chosen, true);
        facade.selectedMeshes(chosen);
    }
}

void Chamfer3DPathWgt::loading(Paths& operation)
{
    // Edges not yet chamfered are picked on ghosted models.
    if (Chamfer3DPath* chamfer = chamferOf(&operation); chamfer && !chamfer->alreadyChamfer)
        facade.showOrtransparentModel(chamfer, false);
    showChosenMeshes();
}

bool Chamfer3DPathWgt::acceptsToolValues()
{
    if (toolPanel()->isValid())
        return true;
    MyMessageBox::information(nullptr, tr("Tips"), tr("Input data error."));
    return false;
}

void Chamfer3DPathWgt::applied(int result)
{
    // Zero counts as success. Any other result leaves the mark as it was, but the meshes are shown
    // again below in both cases.
    if (Chamfer3DPath* chamfer = chamferOf(getPathInfo()); chamfer && result == 0)
        chamfer->isReturnedToList = true;
    // The computation may have hidden or deselected them, whatever it gave.
    showChosenMeshes();
    // Set again so that the next close restores the models.
    setShownFlag(true);
}

void Chamfer3DPathWgt::leaving()
{
    // Close keeps what was typed, as Calculate would store it.
    keepTypedValues();
    if (Chamfer3DPath* chamfer = chamferOf(getPathInfo()))
        chamfer->isReturnedToList = false;
}

// Repeats the scene work of loading, because closeEvent takes it back and a dialog shown again
// needs it anew.
void Chamfer3DPathWgt::showEvent(QShowEvent* /*event*/)
{
    if (Chamfer3DPath* chamfer = chamferOf(sceneOperation()); chamfer && !chamfer->alreadyChamfer)
        facade.showOrtransparentModel(chamfer, false);
    showChosenMeshes();
    setShownFlag(true);
}

void Chamfer3DPathWgt::closeEvent(QCloseEvent* event)
{
    Chamfer3DPath* chamfer = chamferOf(sceneOperation());
    // Restoring is tied to the flag, so a second close without a showing in between skips it; the
    // hiding and the pick mode below run on every close.
    if (isShownFlagSet()) {
        if (chamfer)
            facade.showOrtransparentModel(chamfer, true);
        setShownFlag(false);
    }
    // Meshes chosen by face or outline were shown for the dialog only; the
    // contour meshes always go.
    if (chamfer) {
        // With choose type 0 the selected meshes stay visible after the dialog has gone.
        if (chamfer->getChooseType() != 0)
            showMeshes(facade, chamfer->getSelectedMeshesUuid(), false);
        showMeshes(facade, chamfer->getContourMeshList(), false);
    }
    facade.setStepSelectModeToAll(true, false);
    event->accept();
}

void Chamfer3DPathWgt::receiveMouseMoveMain(std::vector<Mesh*> meshes, glm::mat4 modelWorld)
{
    const Chamfer3DPath* chamfer = chamferOf(getPathInfo());
    if (!chamfer)
        return;
    // Where the meshes disagree the field gets a "-" instead of a number.
    const ChamferDepthTexts texts =
        chamferDepthTexts(meshes, modelWorld, chamfer->alreadyChamfer, tr("-"));
    if (!texts.start.isEmpty())
        depthPanel()->setLineEditStartDepthText(texts.start);
    if (!texts.end.isEmpty())
        depthPanel()->setLineEditEndDepthText(texts.end);
}
