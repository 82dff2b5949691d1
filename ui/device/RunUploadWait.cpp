#include "ui/device/RunUploadWait.h"

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/UploadPurpose.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QtDebug>

#include <string>
#include <utility>

namespace {

const QString kRunUploadFolder = QStringLiteral("/sd/gcodes/");

bool isFailedRunUpload(TransState state)
{
    return state == UploadCanceledByUser || state == UploadFailed || state == UploadAlarm ||
           state == UploadCanceledByMachine;
}

bool runLinkIsGone(ConnectionState state)
{
    return state == StateReconnecting || state == 9 || state == StateDeviceRemoved;
}

} // namespace

struct RunUploadWait::Wait
{
    QEventLoop loop;
    TransState result = UploadFailed;
    bool done = false;
    bool timedOut = false;
    bool expectDecompression = false;
    QString machinePath;
    // Counts the watch's re-arms: only the latest one may give up.
    int watch = 0;
};

RunUploadWait::RunUploadWait(ControlWidget* page, Later later)
    : m_page(page), m_later(std::move(later))
{
}

bool RunUploadWait::upload(MachineController* controller, FileStorageRequests* requests,
                           const QString& localPath)
{
    QString local = localPath;
    if (local.isEmpty() || !CNCStateManager::getInstance().getStrSelectFilePath().empty())
        return true;
    QString name;
    if (!requests->prepareUpload(local, kRunUploadFolder, name))
        return false;
    Wait wait;
    wait.machinePath = kRunUploadFolder + name;
    m_uploadingPath = wait.machinePath;
    m_remotePath = wait.machinePath;
    wait.expectDecompression = CNCStateManager::getInstance().getFtype() == QLatin1String("lz") &&
                               QFileInfo(local).size() >= 4097 &&
                               !name.endsWith(QLatin1String(".bin"));

    QPointer<MachineController> link(controller);
    auto finish = [this, &wait, link](TransState state, const QString& message) {
        if (FileSystemNetworkManager* fs = link ? link->fileSystemManager() : nullptr)
            fs->resetOpCode();
        qInfo() << "Run upload finish, upload state: " << int(state) << ", message" << message;
        CNCStateManager::getInstance().setStrSelectFilePath(
            state == UploadSuccess ? wait.machinePath.toUtf8().toStdString() : std::string());
        wait.result = state;
        wait.done = true;
        m_uploadingPath.clear();
        if (state != UploadSuccess)
            m_remotePath.clear();
        wait.loop.quit();
    };
    auto complete = [this, &wait, finish](TransState state, const QString& message, bool isUpload,
                                          bool decompressed) {
        if (!isUpload || wait.done)
            return;
        const bool accepted =
            (state == UploadSuccess && (!wait.expectDecompression || decompressed)) ||
            isFailedRunUpload(state);
        if (!accepted || m_uploadingPath != wait.machinePath)
            return;
        finish(state, message);
    };
    // A word of the transfer or of the machine re-arms the watch.
    auto rearm = [this, &wait, finish] {
        const int watch = ++wait.watch;
        QPointer<QEventLoop> alive(&wait.loop);
        m_later(m_watchMs, [alive, &wait, watch, finish] {
            if (!alive || wait.done || watch != wait.watch)
                return;
            wait.timedOut = true;
            finish(UploadFailed, QStringLiteral("no report"));
        });
    };
    QObject* context = &wait.loop;
    QObject::connect(controller, &MachineController::sigTransferFinished, context,
                     [complete](TransState state, const QString& message, bool isUpload) {
                         complete(state, message, isUpload, false);
                     });
    QObject::connect(m_page, &ControlWidget::sigFinishDepressFile, context, complete);
    QObject::connect(controller, &MachineController::sigConnectionState, context,
                     [complete](ConnectionState state) {
                         if (runLinkIsGone(state))
                             complete(UploadFailed, tr("The machine was disconnected."), true,
                                      false);
                     });
    QObject::connect(controller, &MachineController::sigTransferProgress, context, rearm);
    QObject::connect(controller, &MachineController::sigUploadCompressionProgress, context, rearm);
    QObject::connect(controller, &MachineController::sigResponseGCodesUpLoadFileInfo, context,
                     rearm);

    m_wait = &wait;
    const bool started =
        requests->startUpload(local, kRunUploadFolder, name, UploadPurpose::RunUpload);
    if (started && !wait.done) {
        rearm();
        wait.loop.exec();
    }
    m_wait = nullptr;
    if (!started) {
        m_uploadingPath.clear();
        m_remotePath.clear();
        CNCStateManager::getInstance().setStrSelectFilePath(std::string());
        return false;
    }
    if (wait.timedOut)
        MyMessageBox::warning(m_page, tr("Upload Failed"),
                              tr("The machine did not report the end of the upload."));
    return wait.result == UploadSuccess;
}
