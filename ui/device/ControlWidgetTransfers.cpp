// Following every transfer between the computer and the machine: one
// progress dialog driven by the transfer's signals, its Cancel, a link
// lost in the middle of a transfer (stopped when it stays lost), and
// the outcome of an upload, a failed one shown with its reason. Downloads
// end with the file browser's requests (FileStorageRequests), which know
// what the user asked for.

#include "ui/device/ControlWidget.h"

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "widgets/MyMessageBox.h"
#include "widgets/QuietProgress.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalBlocker>
#include <QtDebug>

#include <string>

namespace {

bool isRunUploadPurpose(UploadPurpose purpose)
{
    return purpose == UploadPurpose::LoadAndUpload || purpose == UploadPurpose::RunUpload;
}

bool isFailedUpload(TransState state)
{
    return state == UploadCanceledByUser || state == UploadCanceledByMachine ||
           state == UploadFailed;
}

QProgressDialog* makeTransferDialog(QWidget* page)
{
    auto* dialog = new QProgressDialog(
        QString(), QCoreApplication::translate("ControlWidget", "Cancel"), 0, 100, page);
    dialog->setObjectName(QStringLiteral("TransferProgressDialog"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    // A new progress dialog shows itself after its minimum duration; this
    // one waits for the first transfer.
    dialog->reset();
    dialog->hide();
    return dialog;
}

// The bar moves without letting queued reports in (the transfer's end
// among them), and a finished transfer does not bring the dialog back.
void showTransferPercent(QProgressDialog& dialog, const QString& label, int percent)
{
    dialog.setLabelText(label);
    if (percent < 100) {
        dialog.show();
        setProgressQuietly(dialog, percent);
    } else if (dialog.isVisible()) {
        setProgressQuietly(dialog, dialog.maximum());
    }
}

// Back to its idle look, without taking the dialog's own cancel for the
// user's.
void restoreTransferDialog(QProgressDialog& dialog)
{
    const QSignalBlocker quiet(&dialog);
    dialog.hide();
    dialog.reset();
    dialog.setRange(0, 100);
    dialog.setCancelButtonText(QCoreApplication::translate("ControlWidget", "Cancel"));
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        button->setEnabled(true);
}

// The machine's own words, when it gave some, say why.
QString machineCancelText(const QString& message)
{
    QString text = QCoreApplication::translate("ControlWidget", "The machine canceled the upload!");
    if (!message.isEmpty() && message != FileTransferManager::tr("File uploaded failed"))
        text +=
            QStringLiteral("\n") +
            QCoreApplication::translate("ControlWidget", "The machine answered: %1").arg(message);
    return text;
}

} // namespace

void ControlWidget::wireTransfers()
{
    m_pProgressDialog = makeTransferDialog(this);
    connect(m_pProgressDialog, &QProgressDialog::canceled, this,
            &ControlWidget::onProgressDialogCanceled);
    connect(
        controller, &MachineController::sigTransferProgress, this, [this](int, int, int percent) {
            if (!m_pProgressDialog || m_bCancelling)
                return;
            showTransferPercent(*m_pProgressDialog,
                                fileHandlers->operationKind() == Upload ? tr("Uploading file...")
                                                                        : tr("Downloading file..."),
                                percent);
        });
    connect(controller, &MachineController::sigUploadCompressionProgress, this,
            [this](int percent) { showTransferStep(tr("Compressing file..."), 100, percent); });
    connect(controller, &MachineController::sigUploadTransferStarting, this,
            [this] { showTransferStep(tr("Uploading file..."), 100, 0); });
    connect(controller, &MachineController::sigUploadChecksumStarting, this,
            [this] { showTransferStep(tr("Checking file..."), 0, 0); });
    connect(controller, &MachineController::disconnected, this,
            &ControlWidget::onLinkLostInTransfer);
    connect(controller, &MachineController::sigTransferFinished, this,
            &ControlWidget::sltTransferFinished);
}

void ControlWidget::showTransferStep(const QString& label, int maximum, int value)
{
    if (!m_pProgressDialog || m_bCancelling)
        return;
    m_pProgressDialog->setLabelText(label);
    m_pProgressDialog->setRange(0, maximum);
    m_pProgressDialog->show();
    setProgressQuietly(*m_pProgressDialog, value);
}

void ControlWidget::onLinkLostInTransfer()
{
    fileStorage->initSDPath();
    ConnectionManager* link = controller ? controller->connectionManager() : nullptr;
    if (link && link->isTransferring() && !m_bDisconnectedInTransfer) {
        m_bDisconnectedInTransfer = true;
        // The transfer ends as soon as its link goes; should one still run
        // after the watch, it is stopped as the link's failure (not as the
        // user's cancel), and its own end says how far the file got.
        later(m_transferLossWatchMs, [this] {
            ConnectionManager* still = controller ? controller->connectionManager() : nullptr;
            if (!still || !still->isTransferring())
                return;
            qCritical() << "Network disconnected > 30s during transfer, stopping it";
            still->fileTransferManager()->abandonTransfer();
        });
    }
    if (m_pProgressDialog && m_pProgressDialog->isVisible())
        m_pProgressDialog->hide();
}

void ControlWidget::onProgressDialogCanceled()
{
    const ButtonType kind = fileHandlers->operationKind();
    if (m_bCancelling || (kind != Select && kind != Download && kind != Upload))
        return;
    qInfo() << "# m_pProgressDialog canceled!";
    ConnectionManager* link = controller ? controller->connectionManager() : nullptr;
    if (!link || !m_pProgressDialog)
        return;
    m_bCancelling = true;
    link->cancelTransfer();
    m_pProgressDialog->setLabelText(tr("Canceling..."));
    m_pProgressDialog->setCancelButtonText(tr("Canceling..."));
    for (QPushButton* button : m_pProgressDialog->findChildren<QPushButton*>())
        button->setEnabled(false);
    m_pProgressDialog->setRange(0, 0);
    m_pProgressDialog->show();
}

void ControlWidget::sltTransferFinished(TransState transState, QString message, bool isUpload)
{
    if (m_pProgressDialog)
        restoreTransferDialog(*m_pProgressDialog);
    m_bCancelling = false;
    if (!isUpload)
        return; // the browser's requests finish their downloads
    if (isFailedUpload(transState) && isRunUploadPurpose(fileHandlers->uploadPurpose()))
        CNCStateManager::getInstance().setStrSelectFilePath(std::string());
    switch (transState) {
    case UploadAlarm:
        MyMessageBox::information(this, tr("information"),
                                  tr("the machine is uploading/downloading files!, try again "
                                     "later!"));
        break;
    case UploadCanceledByUser:
        MyMessageBox::information(this, tr("information"), tr("Brenwick canceled the upload!"));
        break;
    case UploadCanceledByMachine:
        MyMessageBox::information(this, tr("information"), machineCancelText(message));
        break;
    case UploadFailed:
        // The transfer layer's text says why (a compression that could not
        // run, a machine that stopped answering); without it the user would
        // see only a wizard or a browser that did not move on.
        MyMessageBox::warning(this, tr("Upload Failed"),
                              message.isEmpty() ? tr("The file could not be uploaded.") : message);
        break;
    default:
        break;
    }
}
