// Starting a job on the machine (RunStart, with the upload's wait in
// RunUploadWait) and the machine's reports of an upload (UploadReports):
// the page forwards to them and does what follows an upload's end.

#include "ui/device/ControlWidget.h"

#include "machine/control/MachineController.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/storage/ControlFileStorage.h"

#include <QStackedWidget>

#include <string>

void ControlWidget::wireRunFlow()
{
    connect(panel, &ControlWidgetDisplayPanel::sigRunConfig, this, &ControlWidget::sltRunConfig);
    connect(controller, &MachineController::sigCompressFileFinished, this,
            &ControlWidget::sltHandleCompressFinished);
    connect(controller, &MachineController::sigResponseGCodesUpLoadFileInfo, this,
            &ControlWidget::sltHandleUpLoadFileInfo);
}

void ControlWidget::sltRunConfig(OperationRunConfig config, bool bBuffer)
{
    runStart->run(config, bBuffer);
}

void ControlWidget::sltHandleCompressFinished(int totalFileBlocks)
{
    uploadReports->setTotalBlocks(totalFileBlocks);
}

void ControlWidget::sltHandleUpLoadFileInfo(const std::string& response)
{
    const UploadPurpose purpose = fileHandlers->uploadPurpose();
    const QString line = QString::fromUtf8(response.data(), int(response.size()));
    if (!uploadReports->read(line, purpose, runUpload->remotePath()))
        return;
    if (purpose == UploadPurpose::RunUpload)
        emit sigFinishDepressFile(UploadSuccess, tr("finished decompress"), true, true);
    later(500, [this] {
        if (stack->currentIndex() == kFileStoragePage)
            fileStorage->emitLsCmd();
    });
    uploadReports->closeDialog();
}
