// Board files into the project: the import with its question about a file
// named like one already imported and its report; the recovery of a
// project saved before its layers were sources, or before its outline was
// read along its line; the mapping page's selection when another page is shown; and the board side
// the view looks at.
#include "pcb/workflow/PCBWorkflowController.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "pcb/workflow/PCBWizardPages.h"
#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "pcb/workflow/wizard/PCBSourcePathDisplay.h"
#include "project/ProjectInfo.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// True only when the user chose to keep both files; Escape or closing the
// box skips the new one.
bool askKeepDuplicate(QWidget* host, const QString& existingPath, const QString& incomingPath,
                      PCBSourceService::ContentMatch match)
{
    const QString text =
        match == PCBSourceService::ContentMatch::DifferentContent
            ? PCBWorkflowController::tr(
                  "A file with the same name but different contents is already imported.")
            : PCBWorkflowController::tr(
                  "A file with the same name is already imported. Its contents could not be "
                  "verified.");
    MyMessageBox box(MyMessageBox::Warning, PCBWorkflowController::tr("PCB import"), text,
                     QMessageBox::NoButton, host);
    // The paths come from outside: escaped, they show as written.
    box.setTextFormat(Qt::RichText);
    box.setText(text.toHtmlEscaped());
    box.setInformativeText(
        QStringLiteral("<p align='left'><b>%1</b><br>%2</p><p align='left'><b>%3</b><br>%4</p>")
            .arg(PCBWorkflowController::tr("Existing file").toHtmlEscaped(),
                 displaySourcePath(existingPath).toHtmlEscaped(),
                 PCBWorkflowController::tr("Incoming file").toHtmlEscaped(),
                 displaySourcePath(incomingPath).toHtmlEscaped()));
    QPushButton* keepBoth =
        box.addButton(PCBWorkflowController::tr("Keep both"), MyMessageBox::AcceptRole);
    QPushButton* skip =
        box.addButton(PCBWorkflowController::tr("Skip new file"), MyMessageBox::RejectRole);
    box.setDefaultButton(skip);
    box.setEscapeButton(skip);
    ModalSeam::execBox(box, box.modalRecord());
    return box.clickedButton() == keepBoth;
}

// What became of outlines a project held as their strokes' two edges,
// told in one box; true when any was read again.
bool tellSavedOutlinesRead(QWidget* host, const PCBSourceService::SavedOutlineReading& reading)
{
    QStringList paragraphs;
    for (const QString& name : reading.readAgain)
        paragraphs << PCBWorkflowController::tr(
                          "The board outline \"%1\" was saved as the two edges of its line and "
                          "is now read along the line itself. Generate the programs again "
                          "before they are exported.")
                          .arg(name);
    paragraphs << reading.refused;
    if (paragraphs.isEmpty())
        return false;
    MyMessageBox box(reading.refused.isEmpty() ? MyMessageBox::Information : MyMessageBox::Warning,
                     PCBWorkflowController::tr("Board outline"),
                     paragraphs.join(QLatin1String("\n\n")), QMessageBox::Ok, host);
    ModalSeam::execBox(box, box.modalRecord());
    return !reading.readAgain.isEmpty();
}

} // namespace

bool PCBWorkflowController::importFiles(const QList<QString>& files)
{
    QStringList report;
    QWidget* parent = host;
    const bool changed = PCBSourceService::importFiles(
        projectRecord, pcbScene.context(), files, &report,
        [parent](const QString& existing, const QString& incoming,
                 PCBSourceService::ContentMatch match) {
            return askKeepDuplicate(parent, existing, incoming, match);
        });
    if (projectRecord.info().emSchemeType == SchemeType::PCB)
        refreshMappingPanel();
    if (changed)
        emit sigPCBDataChanged();
    if (!report.isEmpty()) {
        // Each line is an HTML fragment built from escaped names.
        MyMessageBox box(MyMessageBox::Warning, tr("PCB import"),
                         report.join(QStringLiteral("<br>")), QMessageBox::Ok, host);
        box.setTextFormat(Qt::RichText);
        ModalSeam::execBox(box, box.modalRecord());
    }
    return changed;
}

bool PCBWorkflowController::recoverLegacySources()
{
    ProjectInfo& project = projectRecord.info();
    const bool layerSynchronized =
        PCBOutlineSelectionService::synchronizeDeletedLayer(boardScene(), project);
    const bool recovered = PCBSourceService::recoverLegacySources(project);
    const bool outlinesRead = tellSavedOutlinesRead(
        host,
        PCBSourceService::readSavedOutlinesAlongTheirLines(projectRecord, pcbScene.context()));
    // A reopened project's board operations select hidden meshes that are
    // not saved; they are built again from the sources.
    const bool board =
        project.emSchemeType == SchemeType::PCB || project.emSchemeType == SchemeType::Custom3D;
    if (board && !project.SchemeInfoPCB.sources.isEmpty())
        PCBToolpathGeneration::restoreHiddenGeometry(boardScene(), project);
    // The window takes an opened project as its file until something
    // changes after the open: the outlines read again differ from it.
    if (outlinesRead)
        QTimer::singleShot(0, this, [this] { projectRecord.markChanged(); });
    if (layerSynchronized || recovered || outlinesRead)
        emit sigPCBDataChanged();
    return layerSynchronized || recovered || outlinesRead;
}

void PCBWorkflowController::clearMappingSelectionUnless(QWidget* page)
{
    PCBLayerMappingPanel* panel = mappingPanel();
    if (panel && panel != page)
        panel->clearSelection();
}

void PCBWorkflowController::applyExecutionView(PCBExecutionSide side)
{
    executionSide = side;
    if (projectRecord.info().emSchemeType == SchemeType::PCB)
        PCBSourceService::applyExecutionView(side, pcbScene.context());
    alignment->setRegistrationPinPreviewVisible(side == PCBExecutionSide::Top);
}
