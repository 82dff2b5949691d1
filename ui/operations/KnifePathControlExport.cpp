// The panel's way to the machine: "Preview" and "Send to Machine" run the
// export dialog over the operations of every face and hand the chosen ones
// to the page.
#include "ui/operations/KnifePathControl.h"

#include "model/Coordinates.h"
#include "model/OperationVerdict.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "ui/operations/export/ExportPathsWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"
#include "workspace/StaleCards.h"

#include <QPushButton>

void KnifePathControl::__initExportPathDlg()
{
    if (exportDlg)
        return;
    exportDlg = new ExportPathsWidget(this);
    // Numbers changed in the dialog renew the cards' names.
    connect(exportDlg, &ExportPathsWidget::sigUpdatePathListInfo, this,
            &KnifePathControl::sltUpdatePathListName);
    connect(exportDlg, &ExportPathsWidget::sigSendToMachine, this,
            &KnifePathControl::sigSendToMachine);
}

void KnifePathControl::__showExportPathsDialog(bool preview)
{
    if (!exportDlg)
        return;
    // Every run starts from the project as it is now: what no longer holds
    // shows stale and is not offered.
    if (Interaction* facade = Interaction::getInstance())
        if (Scene* scene = facade->getScene())
            for (Paths* path :
                 StaleCards::check(*scene, ProjectManager::getInstance().getProjectInfo()))
                updatePathState(path->getId(), path->getPathState());
    exportDlg->clearTableData();
    const QMap<int, QList<Paths*>> offered = __getExportMapPathsList();
    __recheckPartCollisions(offered);
    exportDlg->setMapPathsList(offered);
    exportDlg->UpdateTreeWidgetNew(true);
    exportDlg->setPreviewToolPath(preview);
    if (ModalSeam::execDialog(*exportDlg) != QDialog::Accepted)
        return;
    const QList<Paths*> chosen = exportDlg->getPathsListSelected();
    if (chosen.isEmpty()) {
        MyMessageBox::warning(this, tr("Warning"),
                              preview ? tr("No path selected!") : tr("No selected paths."),
                              QMessageBox::Ok);
        return;
    }
    if (preview) {
        previewNeeded = false;
        emit sigPreviewPath(chosen);
    } else {
        emit sigExportToolPaths(chosen);
    }
}

void KnifePathControl::__recheckPartCollisions(const QMap<int, QList<Paths*>>& offered)
{
    Interaction* facade = Interaction::getInstance();
    const Coordinates* current = ProjectManager::getInstance().getCurCoordinates();
    if (!facade || !current)
        return;
    // The models stand in the current system's frame: only its own
    // toolpaths are checked against them.
    // The job's verdict is judged again on what the scene holds now.
    const QList<Paths*> own = current->getPath();
    QList<Paths*> made;
    for (Paths* path : own)
        if (path && path->getPathState() == PathState::Success)
            made << path;
    bool offeredOwn = false;
    for (const QList<Paths*>& paths : offered)
        for (Paths* path : paths)
            offeredOwn = offeredOwn || made.contains(path);
    if (!offeredOwn)
        return;
    QList<QString> before;
    for (const Paths* path : made)
        before << verdictSentence(*path);
    facade->judgeJob(made);
    for (int k = 0; k < made.size(); ++k)
        if (verdictSentence(*made[k]) != before[k])
            updatePathState(made[k]->getId(), made[k]->getPathState());
}

void KnifePathControl::on_btnTxtMainPrevierPath_clicked()
{
    __showExportPathsDialog(true);
}

void KnifePathControl::on_btnTxtMainExportPath_clicked()
{
    if (!previewNeeded) {
        __showExportPathsDialog(false);
        return;
    }
    MyMessageBox box(MyMessageBox::Question, tr("Tips"),
                     tr("This project has not been previewed. Preview it?"));
    QPushButton* preview = box.addButton(tr("Preview"), MyMessageBox::AcceptRole);
    box.addButton(tr("Send Anyway"), MyMessageBox::ActionRole);
    box.setDefaultButton(preview);
    // Closing the box is neither answer.
    const int answer = ModalSeam::execBox(box, box.modalRecord());
    if (answer == MyMessageBox::AcceptRole)
        __showExportPathsDialog(true);
    else if (answer == MyMessageBox::ActionRole)
        __showExportPathsDialog(false);
}
