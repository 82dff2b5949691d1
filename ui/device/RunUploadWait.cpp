/*
 * Holds a run in a nested event loop until its upload has an outcome, with the state of that one
 * wait kept in a Wait on the stack of upload(). begin() records the target path and listen() ties
 * the signals to the loop before the upload starts. Reports pass through complete(), which filters
 * them, to finish(), which stores the result and quits the loop; progress signals only restart the
 * watch. end() then turns the outcome into the run's answer.
 */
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

// An empty path clears the selection, so the next upload() sends the file instead of returning
// early.
void selectOnMachine(const QString& machinePath)
{
    CNCStateManager::getInstance().setStrSelectFilePath(machinePath.toUtf8().toStdString());
}

} // namespace

struct RunUploadWait::Wait
{
    QEventLoop loop;
    QPointer<MachineController> link;
    TransState result = UploadFailed;
    bool done = false;
    bool timedOut = false;
    // The page went while the loop ran: its wait must not be touched.
    bool abandoned = false;
    bool expectDecompression = false;
    QString machinePath;
    // Counts the watch's re-arms: only the latest one may give up.
    int watch = 0;
};

RunUploadWait::RunUploadWait(ControlWidget* page, Later later)
    : m_page(page), m_later(std::move(later))
{
}

// upload() may still be on the stack here: the flags tell it, once its loop returns, to leave
// without reading a member.
RunUploadWait::~RunUploadWait()
{
    if (!m_wait)
        return;
    m_wait->abandoned = true;
    m_wait->done = true;
    m_wait->loop.quit();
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
    wait.link = controller;
    begin(wait, local, name);
    listen(wait, controller);
    // Set, like the connections, before the start: a report given during startUpload() is caught,
    // and the destructor can find the wait.
    m_wait = &wait;
    const bool started =
        requests->startUpload(local, kRunUploadFolder, name, UploadPurpose::RunUpload);
    // quit() does nothing to a loop that is not running yet, so after an early report exec() must
    // not be entered at all.
    if (started && !wait.done) {
        rearm(wait);
        wait.loop.exec();
    }
    if (wait.abandoned)
        return false; // this wait and its page are gone
    // Cleared before end(), so pending() is already false while its message box is up.
    m_wait = nullptr;
    return end(wait, started);
}

void RunUploadWait::begin(Wait& wait, const QString& local, const QString& name)
{
    wait.machinePath = kRunUploadFolder + name;
    m_uploadingPath = wait.machinePath;
    m_remotePath = wait.machinePath;
    // An "lz" job of 4097 bytes named a.nc waits for the decompression report; one of 4096 bytes,
    // or one named a.bin, ends with the plain transfer success.
    wait.expectDecompression = CNCStateManager::getInstance().getFtype() == QLatin1String("lz") &&
                               QFileInfo(local).size() >= 4097 &&
                               !name.endsWith(QLatin1String(".bin"));
}

void RunUploadWait::listen(Wait& wait, MachineController* controller)
{
    QObject* context = &wait.loop;
    QObject::connect(controller, &MachineController::sigTransferFinished, context,
                     [this, &wait](TransState state, const QString& message, bool isUpload) {
                         complete(wait, state, message, isUpload, false);
                     });
    QObject::connect(
        m_page, &ControlWidget::sigFinishDepressFile, context,
        [this, &wait](TransState state, const QString& message, bool isUpload, bool decompressed) {
            complete(wait, state, message, isUpload, decompressed);
        });
    QObject::connect(controller, &MachineController::sigConnectionState, context,
                     [this, &wait](ConnectionState state) {
                         if (runLinkIsGone(state))
                             complete(wait, UploadFailed, tr("The machine was disconnected."), true,
                                      false);
                     });
    auto word = [this, &wait] { rearm(wait); };
    QObject::connect(controller, &MachineController::sigTransferProgress, context, word);
    QObject::connect(controller, &MachineController::sigUploadCompressionProgress, context, word);
    QObject::connect(controller, &MachineController::sigResponseGCodesUpLoadFileInfo, context,
                     word);
}

void RunUploadWait::complete(Wait& wait, TransState state, const QString& message, bool isUpload,
                             bool decompressed)
{
    if (!isUpload || wait.done)
        return;
    // sigTransferFinished is passed on with decompressed false, so when decompression is expected
    // its UploadSuccess is ignored until sigFinishDepressFile brings true. A failure ends the wait
    // from either signal.
    const bool accepted = (state == UploadSuccess && (!wait.expectDecompression || decompressed)) ||
                          isFailedRunUpload(state);
    if (!accepted || m_uploadingPath != wait.machinePath)
        return;
    finish(wait, state, message);
}

void RunUploadWait::finish(Wait& wait, TransState state, const QString& message)
{
    // The controller may be destroyed during the wait; the QPointer is then null and the reset is
    // skipped.
    if (FileSystemNetworkManager* fs = wait.link ? wait.link->fileSystemManager() : nullptr)
        fs->resetOpCode();
    qInfo() << "Run upload finish, upload state: " << int(state) << ", message" << message;
    selectOnMachine(state == UploadSuccess ? wait.machinePath : QString());
    wait.result = state;
    wait.done = true;
    m_uploadingPath.clear();
    if (state != UploadSuccess)
        m_remotePath.clear();
    wait.loop.quit();
}

void RunUploadWait::rearm(Wait& wait)
{
    // Earlier timers are not cancelled, they just find a newer number. With a 120 s watch, a start
    // at 0 s and a word at 50 s, the timer due at 120 s holds 1 against 2 and does nothing; the
    // one due at 170 s gives up.
    const int watch = ++wait.watch;
    QPointer<QEventLoop> alive(&wait.loop);
    m_later(m_watchMs, [this, alive, &wait, watch] {
        // The loop is tested first: wait refers into the frame of upload() and may be read only
        // while that loop exists.
        if (!alive || wait.done || watch != wait.watch)
            return;
        wait.timedOut = true;
        finish(wait, UploadFailed, QStringLiteral("no report"));
    });
}

bool RunUploadWait::end(const Wait& wait, bool started)
{
    if (!started) {
        m_uploadingPath.clear();
        m_remotePath.clear();
        selectOnMachine(QString());
        return false;
    }
    if (wait.timedOut)
        MyMessageBox::warning(m_page, tr("Upload Failed"),
                              tr("The machine did not report the end of the upload."));
    return wait.result == UploadSuccess;
}
