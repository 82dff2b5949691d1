// The layer mapping page bound to the project: a file's new side and type
// written into its source record, the selection and visibility of files in
// the scene, and the deletion of a file after the user confirmed it.
#include "pcb/workflow/PCBWorkflowController.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "project/ProjectInfo.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

void PCBWorkflowController::bindMappingPanel(PCBLayerMappingPanel* panel)
{
    connect(panel, &PCBLayerMappingPanel::sigMappingChanged, this,
            [this, panel](const QString& sourceId, int side, int type) {
                // The page is refilled after the click that changed it has
                // been handled: a refused mapping shows the file as it was.
                applyMapping(sourceId, PCBSourceSide(side), PCBLayerType(type));
                QTimer::singleShot(0, panel, [this, panel] {
                    panel->setSources(projectRecord.info().SchemeInfoPCB.sources);
                });
            });
    connect(panel, &PCBLayerMappingPanel::sigSourceSelected, this,
            [this, panel](const QString& sourceId) {
                // A hidden file is not selected: the scene selection is only
                // cleared.
                const bool hidden = panel->hiddenSources().contains(sourceId);
                PCBSourceService::selectSourceGraphics(
                    projectRecord.info(), hidden ? QString() : sourceId, pcbScene.context());
            });
    connect(panel, &PCBLayerMappingPanel::sigSourceVisibilityChanged, this, [this, panel] {
        if (!schemePages || schemePages->currentWidget() != panel)
            return;
        PCBSourceService::applyMappingVisibility(projectRecord.info(), panel->hiddenSources(),
                                                 pcbScene.context());
        emit sigViewUpdateRequested();
    });
    connect(panel, &PCBLayerMappingPanel::sigDeleteSourceRequested, this,
            [this, panel](const QString& sourceId) { deleteSourceAsked(panel, sourceId); });
    connect(panel, &PCBLayerMappingPanel::sigItemsChanged, this,
            [this] { notifyPCBDataChanged(true, false); });
}

bool PCBWorkflowController::applyMapping(const QString& sourceId, PCBSourceSide side,
                                         PCBLayerType type)
{
    SchemeInfoPCB& pcb = projectRecord.info().SchemeInfoPCB;
    if (pcb.bReadOnly)
        return false;
    PCBSourceRecord* source = nullptr;
    for (PCBSourceRecord& record : pcb.sources)
        if (record.sourceId == sourceId) {
            source = &record;
            break;
        }
    if (!source)
        return false;
    const PCBSourceSide oldSide = source->sourceSide;
    const PCBLayerType oldType = source->layerType;
    const PCBSourceRecord before = *source;
    const PCBBoardMode modeBefore = pcb.boardMode;
    source->sourceSide = side;
    source->executionSide = PCBSourceService::executionSide(side);
    source->layerType = type;
    source->classificationSource = PCBClassificationSource::User;
    PCBSourceService::refreshBoardMode(pcb);
    const bool review = PCBSourceService::mappingNeedsReview(side, type);
    // A file the user had to look at keeps its place at the head of the list.
    if (!source->preserveImportMappingPosition)
        source->preserveImportMappingPosition =
            source->strMappingState == QLatin1String("NeedsReview") ||
            source->strMappingState == QLatin1String("Conflict");
    source->strMappingState =
        review ? QStringLiteral("NeedsReview") : QStringLiteral("UserConfirmed");
    source->mappingReason = review ? tr("The user mapping is incomplete or incompatible.")
                                   : tr("Confirmed by the user.");
    source->strSourceKind =
        type == PCBLayerType::Drill ? QStringLiteral("Excellon") : QStringLiteral("Gerber");
    // An outline is cut along the line its strokes draw, any other layer is
    // the area they paint: a role that wants the other reading reads the
    // file again.
    QString refusal;
    if (!PCBSourceService::readStrokesForRole(projectRecord, pcbScene.context(), *source, oldType,
                                              &refusal) &&
        !refusal.isEmpty()) {
        // Its layers would keep the reading of the old role under the new
        // one: an outline cut along both edges of its stroke, or copper
        // read as bare lines. The file keeps its mapping.
        *source = before;
        pcb.boardMode = modeBefore;
        PCBSourceService::refreshBoardMode(pcb);
        const QString name =
            source->originalFileName.isEmpty() ? source->sourceId : source->originalFileName;
        const QString text =
            type == PCBLayerType::Outline
                ? tr("\"%1\" cannot be mapped as the board outline: it has to be read again "
                     "along its line, and it cannot be. %2 Import the file again to map it.")
                : tr("\"%1\" cannot be mapped as another layer than the board outline: it has to "
                     "be read again as the area it paints, and it cannot be. %2 Import the file "
                     "again to map it.");
        MyMessageBox box(MyMessageBox::Warning, tr("PCB layer mapping"), text.arg(name, refusal),
                         QMessageBox::Ok, host);
        ModalSeam::execBox(box, box.modalRecord());
        return false;
    }
    // A layer taken into or out of the board changes what the Bottom side is
    // aligned against.
    const bool ignoreInvolved = oldType == PCBLayerType::Ignore || type == PCBLayerType::Ignore;
    if (ignoreInvolved && (oldSide != side || oldType != type)) {
        pcb.bottomFace.alignmentState = PCBAlignmentState::NotChecked;
        pcb.bottomFace.alignmentAlgorithmVersion.clear();
        pcb.bottomFace.alignmentMessage.clear();
    }
    source->machiningEnabled = PCBSourceService::isMachiningEligible(*source);
    projectRecord.markChanged();
    emit sigPCBDataChanged();
    return true;
}

void PCBWorkflowController::deleteSourceAsked(PCBLayerMappingPanel* panel, const QString& sourceId)
{
    const SchemeInfoPCB& pcb = projectRecord.info().SchemeInfoPCB;
    const PCBSourceRecord* source = PCBSourceService::findSourceById(pcb, sourceId);
    if (!source || pcb.bReadOnly)
        return;
    const QString name =
        source->originalFileName.isEmpty() ? source->sourceId : source->originalFileName;
    const int answer = MyMessageBox::warning(
        host, tr("Tip"), tr("This action cannot be undone. Delete PCB file \"%1\"?").arg(name),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
    if (answer != QMessageBox::Ok ||
        !PCBSourceService::deleteSource(projectRecord, sourceId, pcbScene.context()))
        return;
    panel->setSources(projectRecord.info().SchemeInfoPCB.sources);
    notifyPCBDataChanged(true, false);
}
