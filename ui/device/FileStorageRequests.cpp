/*
 * Turns the file browser's signals into card commands, downloads and uploads for the current
 * machine, and the machine's answers back into listings, message boxes and follow-up requests.
 * Card commands pass through one queue: sendCardCommand appends, sendNextCardCommand sends while
 * no answer is awaited, and cardAnswered frees the way again. Transfers bypass that queue and end
 * in onTransferFinished, which relies on what the request left in m_kind, m_downloading,
 * m_uploadPurpose and the browser's transfer paths. A file upload goes through prepareUpload and
 * then startUpload; firmware held in memory skips the first step.
 */
#include "ui/device/FileStorageRequests.h"

#include "base/AppSettings.h"
#include "base/FileDialogStart.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/protocol/MachineArgumentEscape.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "machine/transfer/MachineMirror.h"
#include "machine/transport/TransState.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/UploadTarget.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "ui/device/storage/UploadFileNameRules.h"
#include "ui/device/storage/UploadRenameDialog.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QtDebug>

namespace {

// Looks the words up in the "ControlWidget" translation context, not under this class's name;
// translations filed under another context would not be found.
QString text(const char* source)
{
    return QCoreApplication::translate("ControlWidget", source);
}

// Copies by length, so a zero byte inside the data does not cut it short. The queued commands
// capture the copy, because they may run long after the signal's own argument is gone.
std::string bytes(const QByteArray& data)
{
    return std::string(data.constData(), size_t(data.size()));
}

// Copies through a save file that only replaces `to` once every byte is
// written.
bool copyWhole(const QString& from, const QString& to, QString* reason)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *reason = source.errorString();
        return false;
    }
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        *reason = target.errorString();
        return false;
    }
    for (;;) {
        const QByteArray chunk = source.read(65536);
        // An empty chunk means either the end of the file or a read error, and only error() tells
        // them apart. Without the check a half-read source would be committed as a complete copy.
        if (chunk.isEmpty()) {
            if (source.error() != QFileDevice::NoError) {
                *reason = source.errorString();
                target.cancelWriting();
                return false;
            }
            break;
        }
        // A short write counts as a failure too, not only the -1 of an error.
        if (target.write(chunk) != chunk.size()) {
            *reason = target.errorString();
            target.cancelWriting();
            return false;
        }
    }
    // The old file is replaced only here, so a failure up to this point leaves `to` as it was.
    if (!target.commit()) {
        *reason = target.errorString();
        return false;
    }
    return true;
}

// Gives the part after the last dot, without the dot: "part.tar.gz" gives "gz". A name without a
// dot and a name ending in one both give an empty string.
QString suffixOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

// Connects only the browser's signals, which stay connected for this object's whole life. The
// machine's signals are connected in setMachineController, since the controller can change.
FileStorageRequests::FileStorageRequests(ControlFileStorage* browser,
                                         ControlWidgetDisplayPanel* panel, QWidget* dialogParent,
                                         QObject* parent)
    : QObject(parent), m_browser(browser), m_panel(panel), m_dialogParent(dialogParent)
{
    m_answerTimeout.setSingleShot(true);
    m_answerTimeout.setInterval(FileSystemNetworkManager::kFileLoadTimeoutMs);
    connect(&m_answerTimeout, &QTimer::timeout, this, [this] {
        // Read before cardAnswered, which clears the flag.
        const bool listing = m_awaitingListing;
        cardAnswered();
        // A listing never answered would leave "Loading..." for good.
        if (listing)
            m_browser->showListingFailure(QString());
        sendNextCardCommand();
    });
    connect(browser, &ControlFileStorage::requestCmdLsGCodes, this,
            &FileStorageRequests::onListRequest);
    connect(browser, &ControlFileStorage::requestCmdDelGCodes, this,
            &FileStorageRequests::onDeleteRequest);
    connect(browser, &ControlFileStorage::requestCmdMoveFileGCodes, this,
            [this](const QByteArray& from, const QByteArray& to) {
                // The paths are captured as copies, because the command may wait in the queue
                // until an earlier one is answered.
                sendCardCommand([from = bytes(from), to = bytes(to)](FileSystemNetworkManager& fs) {
                    fs.moveFile(from, to);
                });
            });
    connect(browser, &ControlFileStorage::requestCmdNewFolder, this,
            [this](const QByteArray& path) {
                sendCardCommand([path = bytes(path)](FileSystemNetworkManager& fs) {
                    fs.createDirectory(path);
                });
            });
    connect(browser, &ControlFileStorage::requestCmdDownLoadFileGCodes, this,
            &FileStorageRequests::handleDownloadRequest);
    connect(browser, &ControlFileStorage::requestUpload, this,
            &FileStorageRequests::onUploadRequest);
}

void FileStorageRequests::setMachineController(MachineController* controller)
{
    // Cuts the old controller's signals to this object, so that its late answers cannot free the
    // queue or fill the browser while another machine is in use. The pointer is a QPointer, so a
    // controller already destroyed reads as null here.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    // Commands queued for the previous machine name paths on its card; they are dropped before the
    // new controller is set so that none reaches the new machine.
    forgetCardCommands();
    m_controller = controller;
    // The browser is told of a null controller as well, before the early return below.
    m_browser->setMachineController(controller);
    if (!controller)
        return;
    // Each answer frees the card for the next command, once the answer's
    // own handling (which may ask for more) is done.
    connect(controller, &MachineController::sigResponseGCodes, this,
            [this](const std::string& reply) {
                // The wait ends first, so a command the browser asks for while it reads the reply
                // goes through the queue and may leave at once. In that case the closing
                // sendNextCardCommand finds an answer due and does nothing.
                cardAnswered();
                m_browser->setUpResponse(QByteArray(reply.data(), int(reply.size())));
                sendNextCardCommand();
            });
    connect(controller, &MachineController::sigResponseGCodesListFailed, this,
            [this](const std::string& answer) {
                cardAnswered();
                m_browser->showListingFailure(QString::fromUtf8(answer.data(), int(answer.size())));
                sendNextCardCommand();
            });
    connect(controller, &MachineController::sigResponseGCodesDeleteFile, this,
            [this](bool success, const std::string& answer) {
                cardAnswered();
                onDeleteAnswer(success, answer);
                sendNextCardCommand();
            });
    connect(controller, &MachineController::sigResponseGCodesReNameInfo, this,
            [this](bool success, const std::string&) {
                cardAnswered();
                MyMessageBox::information(m_dialogParent, text("tips"),
                                          success ? text("Rename successful!")
                                                  : text("Rename failed!"));
                // Listed again after a failed rename too, so the browser shows what the card holds
                // now. The request is made once the box has returned.
                m_browser->emitLsCmd();
                sendNextCardCommand();
            });
    connect(controller, &MachineController::sigResponseGCodesMkdir, this,
            [this](bool success, const std::string&) {
                cardAnswered();
                MyMessageBox::information(m_dialogParent, text("tips"),
                                          success ? text("Directory created successfully!")
                                                  : text("Could not create directory!"));
                m_browser->emitLsCmd();
                sendNextCardCommand();
            });
    connect(controller, &MachineController::sigTransferFinished, this,
            [this](TransState state, const QString& message, bool isUpload) {
                onTransferFinished(int(state), message, isUpload);
            });
    connect(controller, qOverload<bool, QString>(&MachineController::initSequenceFinished), this,
            [this](bool success, const QString&) {
                // Only a completed start-up sequence leads to the first listing; a failed one
                // leaves the browser as it is.
                if (!success)
                    return;
                m_browser->initSDPath();
                m_browser->emitLsCmd();
            });
    connect(controller, &MachineController::disconnected, this, [this] {
        // Nothing can answer any more, so the queue and the running time-out go. The path is reset
        // without a listing, since there is no link to ask over.
        forgetCardCommands();
        m_browser->initSDPath();
    });
    // Back after a reconnection: the card is listed again unless a transfer
    // holds the link.
    connect(controller, &MachineController::sigConnectionState, this,
            [this](ConnectionState state) {
                if (state == StateReconnecting) {
                    m_reconnecting = true;
                    return;
                }
                // A connected state counts only after a reconnecting one. On a first connection
                // the flag is still false, and the listing comes from initSequenceFinished
                // instead.
                if (state != StateConnected || !m_reconnecting)
                    return;
                m_reconnecting = false;
                m_browser->initSDPath();
                const ConnectionManager* link =
                    m_controller ? m_controller->connectionManager() : nullptr;
                // A missing link object is treated like an idle one; the request then ends in
                // sendCardCommand if there is no file-system manager either.
                if (!link || !link->isTransferring())
                    m_browser->emitLsCmd();
            });
}

void FileStorageRequests::sendCardCommand(CardCommand command)
{
    // Without a manager the command is dropped, not kept for a machine that connects later.
    if (!m_controller || !m_controller->fileSystemManager())
        return;
    m_waiting.push_back(std::move(command));
    // Sends the oldest waiting command, which is this one only when the queue was empty. While an
    // answer is due the call changes nothing.
    sendNextCardCommand();
}

void FileStorageRequests::cardAnswered()
{
    m_awaiting = false;
    m_awaitingListing = false;
    m_answerTimeout.stop();
}

void FileStorageRequests::sendNextCardCommand()
{
    // Goes on past commands that got no answer to wait for. With three waiting, the first refused
    // and the second accepted, the loop ends with the second awaited and the third still queued.
    while (!m_awaiting && !m_waiting.empty()) {
        FileSystemNetworkManager* fs = m_controller ? m_controller->fileSystemManager() : nullptr;
        // The manager is fetched anew on each pass, because the controller may have gone since the
        // command was queued.
        if (!fs) {
            m_waiting.clear();
            return;
        }
        // Taken out of the queue before it runs, so a command that leads to another request finds
        // the queue already without itself.
        CardCommand command = std::move(m_waiting.front());
        m_waiting.pop_front();
        command(*fs);
        // A command the manager refused (an empty or unsafe argument) went
        // nowhere and gets no answer to wait for.
        if (fs->isParsing()) {
            m_awaiting = true;
            // Kept for the time-out, which has to end the browser's loading display only when the
            // unanswered command was a listing.
            m_awaitingListing = fs->isListingInProgress();
            m_answerTimeout.start();
        }
    }
}

void FileStorageRequests::forgetCardCommands()
{
    m_waiting.clear();
    m_awaiting = false;
    m_answerTimeout.stop();
}

void FileStorageRequests::onListRequest(const QByteArray& path)
{
    sendCardCommand(
        [path = bytes(path)](FileSystemNetworkManager& fs) { fs.listDirectory(path, false); });
}

void FileStorageRequests::onDeleteRequest(ButtonType kind, const QByteArray& path)
{
    // The answer brings only a success flag and a text, so onDeleteAnswer picks its branch by the
    // kind stored here.
    m_kind = kind;
    sendCardCommand([path = bytes(path)](FileSystemNetworkManager& fs) { fs.deleteFile(path); });
}

void FileStorageRequests::onDeleteAnswer(bool success, const std::string& answer)
{
    if (m_kind == DeleteOne) {
        // Asked for before the box opens, so the new listing need not wait for the user to close
        // it.
        m_browser->emitLsCmd();
        MyMessageBox::information(
            m_dialogParent, text("tips"),
            success ? text("Successfully deleted!")
                    : text("Deletion failed: the directory contains files or subdirectories!"));
        return;
    }
    if (m_kind != DeleteMany)
        return;
    // A run goes on with its next entry; a refused one is named by the
    // answer's fourth word.
    if (!success) {
        const QStringList words = QString::fromUtf8(answer.data(), int(answer.size()))
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Index 3 is the fourth word: "a b c d" gives "d", and repeated spaces do not shift the
        // count. With fewer than four words value() returns an empty string instead of reading
        // past the end.
        m_browser->appendDelFailedItems(words.value(3));
    }
    // Called after a refusal as well, so one entry that cannot be deleted does not stop the rest
    // of the run.
    m_browser->deleteItems();
}

void FileStorageRequests::handleDownloadRequest(ButtonType kind, const QByteArray& path)
{
    m_kind = kind;
    const QString received = QString::fromUtf8(path);
    // The check and the local path use the unescaped form, since that is the name that would reach
    // the local disk; the escaped form is kept for the transfer below.
    const QString machinePath = QString::fromStdString(unescapeMachineArgument(bytes(path)));
    // The machine names the file; only a path inside the mirror may become
    // a local file.
    if (!isMirrorableMachineFile(machinePath)) {
        qWarning() << "Refused a machine path outside the local mirror:" << received.toUtf8();
        return;
    }
    if (kind == Download) {
        m_browser->transferPaths().setLastDownloadFilePath(machinePath);
        const QString target = ModalSeam::getSaveFileName(
            m_dialogParent, text("DownLoad File"),
            filedialogstart::startFile(m_browser->transferPaths().lastDownloadFilePath()),
            text("All files (*.*)"));
        // Stored even when empty. An empty target means the user cancelled, and the method returns
        // before any transfer is queued.
        m_browser->transferPaths().setLocalDecompressPath(target);
        if (target.isEmpty()) {
            MyMessageBox::information(m_dialogParent, text("information"),
                                      text("Cancel the DownLoad Option!"));
            return;
        }
    }
    // The file name is what follows the last slash: "/sd/a/part.nc" gives "part.nc". Without a
    // slash lastIndexOf gives -1, and adding 1 takes the name from the start. No separator is
    // added between folder and name.
    const QString local = machineMirrorFolder(machinePath) +
                          machinePath.mid(machinePath.lastIndexOf(QLatin1Char('/')) + 1);
    m_browser->transferPaths().setLocalSourceFilePath(local);
    if (!m_controller || !m_controller->connectionManager())
        return;
    // The escaped spelling is passed along only when it differs from the plain path. The result
    // marks a download as pending, and onTransferFinished ignores the end of a download while the
    // mark is off.
    m_downloading = m_controller->connectionManager()->downloadFile(
        machinePath, local, received != machinePath ? received : QString());
    qInfo() << (m_downloading ? "Download task successfully queued."
                              : "FileTransferManager rejected the download task.");
}

void FileStorageRequests::onTransferFinished(int state, const QString& message, bool isUpload)
{
    if (isUpload) {
        // Firmware is announced by its own signal and needs no new listing.
        if (state == UploadSuccess && m_uploadPurpose == UploadPurpose::Firmware) {
            emit firmwareUploaded();
            return;
        }
        // A confirmed upload shows up in the folder's next listing.
        if (state == UploadSuccess)
            QTimer::singleShot(500, this, [this] {
                // Checked when the half second is over, not when the timer starts: a browser
                // hidden in the meantime sends no listing command.
                if (m_browser->isVisible())
                    m_browser->emitLsCmd();
            });
        return;
    }
    // The end of a download that was not started here is ignored. The mark is cleared before any
    // box opens, so a second report during the box is not handled twice.
    if (!m_downloading)
        return;
    m_downloading = false;
    CNCStateManager& machine = CNCStateManager::getInstance();
    switch (state) {
    case DownloadSuccess:
    // An identical local file is as good as a fresh one: the open or the copy below goes on from
    // the mirror.
    case DownloadSameMD5:
        break;
    case DownloadAlarm:
        // A file that was to be opened did not arrive, so no machine file may stay recorded as the
        // selected one. A plain download leaves the selection alone.
        if (m_kind == Select)
            machine.setStrSelectFilePath(std::string());
        MyMessageBox::information(
            m_dialogParent, text("information"),
            text("the machine is uploading/downloading files!, try again later!"));
        return;
    case DownloadCreateFileFailed:
        MyMessageBox::warning(m_dialogParent, text("Download Failed"), message);
        return;
    default:
        if (m_kind == Select)
            machine.setStrSelectFilePath(std::string());
        MyMessageBox::information(m_dialogParent, text("information"), message);
        return;
    }
    if (m_kind == Select) {
        MyMessageBox::information(m_dialogParent, text("information"),
                                  text("Select file has been loaded!"));
        // The machine path stands between the first brackets of the message: in "done [/sd/a.nc]"
        // they are at 5 and 14, so 8 characters from position 6 are taken. Missing brackets give
        // an empty path.
        const int open = message.indexOf(QLatin1Char('['));
        const int close = message.indexOf(QLatin1Char(']'), open + 1);
        const QString machinePath =
            open >= 0 && close > open ? message.mid(open + 1, close - open - 1) : QString();
        emit selectedFileArrived();
        const QString local = m_browser->transferPaths().localSourceFilePath();
        // The local and the machine path are set together on success and emptied together on
        // failure, so the two do not name different files.
        if (m_panel && m_panel->loadGCode(local)) {
            m_panel->setSelectLocalFilePath(local);
            machine.setStrSelectFilePath(machinePath.toUtf8().toStdString());
        } else {
            if (m_panel)
                m_panel->setSelectLocalFilePath(QString());
            machine.setStrSelectFilePath(std::string());
        }
    } else if (m_kind == Download) {
        const QString from = m_browser->transferPaths().localSourceFilePath();
        const QString to = m_browser->transferPaths().localDecompressPath();
        // When the user chose the mirror file itself there is nothing to copy, and the removal
        // below must not run, as it would delete the only copy.
        if (from != to) {
            // Written whole or not at all: a failed copy keeps the old file.
            QString reason;
            if (!copyWhole(from, to, &reason)) {
                MyMessageBox::warning(m_dialogParent, text("Download Failed"), reason);
                return;
            }
            // A video's copy in the mirror is not kept once it is saved.
            if (from.contains(QLatin1String("/Videos/")))
                QFile::remove(from);
        }
        MyMessageBox::information(m_dialogParent, text("information"),
                                  text("The file has been successfully downloaded!"));
    }
}

// Gives the first problem found, or an empty string for a usable name. Extensions are compared
// with case, so renaming "a.nc" to "a.NC" is turned down. The folder is searched last, once the
// name itself is in order.
QString FileStorageRequests::nameCheck(const QString& source, const QString& dir,
                                       const QString& name, int modelCode) const
{
    const UploadNameRules rules = uploadNameRulesFor(modelCode);
    QString problem =
        UploadFileNameRules::validationError(name, rules.maxNameBytes, rules.forbidHan, false);
    if (problem.isEmpty() && suffixOf(name) != suffixOf(source))
        problem = text("Keep the original extension.");
    if (problem.isEmpty() && m_browser->containsFileInDirectory(dir, name))
        problem = text("Name already exists.");
    return problem;
}

void FileStorageRequests::refuseUpload(const QString& reason) const
{
    MyMessageBox::warning(m_dialogParent, text("Upload Failed"), reason);
}

bool FileStorageRequests::prepareUpload(QString& localPath, const QString& dir, QString& remoteName)
{
    if (!m_controller || !m_controller->isConnected()) {
        refuseUpload(text("Please connect to the machine before uploading."));
        return false;
    }
    // Kept from before the dialogs. The name rules follow from it, and the end of the method
    // compares it with the model connected by then.
    const int modelCode = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
    const UploadNameRules rules = uploadNameRulesFor(modelCode);
    if (!QFileInfo(localPath).isFile()) {
        refuseUpload(text("The selected file does not exist."));
        return false;
    }
    // A failed thumbnail step is not final: the user may go on, but Cancel is the default, and
    // closing the question counts as a refusal.
    if (!ControlWidgetDisplayPanel::processThumbnailBlock(localPath)) {
        const int answer =
            MyMessageBox::warning(m_dialogParent, text("Warning"),
                                  text("Failed to process thumbnail block! Continue uploading?"),
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
    }
    const QString source = QFileInfo(localPath).fileName();
    remoteName = source;
    // Runs until the name is valid and free, or the user overwrites or gives up. A name that
    // breaks the rules goes straight to the rename dialog; a valid one already taken first brings
    // up the three choices. A new name is tested again from the top.
    for (;;) {
        const bool broken = !UploadFileNameRules::validationError(remoteName, rules.maxNameBytes,
                                                                  rules.forbidHan, false)
                                 .isEmpty();
        // Looked up only for a valid name, so Overwrite is not offered for one the machine's rules
        // forbid.
        const bool taken = !broken && m_browser->containsFileInDirectory(dir, remoteName);
        if (!taken && !broken)
            break;
        if (taken) {
            MyMessageBox box(m_dialogParent);
            box.setWindowTitle(text("Tips"));
            box.setIcon(MyMessageBox::Question);
            box.setText(
                text("The file %1 already exists. What would you like to do?").arg(remoteName));
            QPushButton* rename = box.addButton(text("Rename"), QMessageBox::AcceptRole);
            QAbstractButton* overwrite =
                box.addButton(text("Overwrite"), QMessageBox::DestructiveRole);
            box.addButton(text("Cancel"), QMessageBox::RejectRole);
            box.setDefaultButton(rename);
            ModalSeam::execBox(box, box.modalRecord());
            // Overwrite leaves the loop with the name unchanged, and the connection check below
            // still applies.
            if (box.clickedButton() == overwrite)
                break;
            // Covers Cancel and a box closed without a choice.
            if (box.clickedButton() != rename)
                return false;
        }
        UploadRenameDialog dialog(
            source, remoteName,
            [this, source, dir, modelCode](const QString& name) {
                // The dialog checks against the original file name, not the last proposal, so the
                // extension stays the source's through several renames.
                return nameCheck(source, dir, name, modelCode);
            },
            m_dialogParent);
        if (ModalSeam::execDialog(dialog) != QDialog::Accepted)
            return false;
        remoteName = dialog.fileName();
    }
    // The rules and the listing were the connected machine's: another one
    // (or none) may hold other rules and other files.
    if (!m_controller || !m_controller->isConnected() ||
        CNCStateManager::getInstance().getCurrentStatus().info.modelCode != modelCode) {
        // The dialogs above can stay open for long, and the controller may be gone, disconnected
        // or on another model by the time they close.
        refuseUpload(text("The machine connection changed. Please try uploading again."));
        return false;
    }
    return true;
}

bool FileStorageRequests::startUpload(const QString& localPath, const QString& dir,
                                      const QString& remoteName, UploadPurpose purpose)
{
    qInfo() << "## strGCodePath : " << localPath << dir << dir.toUtf8().toHex();
    // Set before the checks below, so kind and purpose describe this request even when it fails to
    // start.
    m_kind = Upload;
    m_uploadPurpose = purpose;
    if (!m_controller) {
        qWarning() << "AAAA_MachineController is NULL!";
        return false;
    }
    ConnectionManager* link = m_controller->connectionManager();
    FileSystemNetworkManager* fs = m_controller->fileSystemManager();
    if (!link || !fs) {
        qWarning() << "AAAA_FileTransferManager is NULL!";
        return false;
    }
    const QFileInfo file(localPath);
    if (!file.exists())
        return false;
    const QString name = remoteName.isEmpty() ? file.fileName() : remoteName;
    // The path depends on purpose, file type and size as well as on folder and name, so the stored
    // target can differ from a plain join of `dir` and `name`.
    m_uploadTarget = uploadMachinePath(dir, name, purpose,
                                       CNCStateManager::getInstance().getFtype(), file.size());
    qInfo() << "## uploadGCodePath : " << m_uploadTarget;
    // Must come before the transfer starts, so the manager already expects an upload when the
    // first machine lines arrive. A refused start takes it back with resetOpCode.
    fs->uploadFileSetOP();
    // True means only that the link took the transfer; its outcome arrives later in
    // onTransferFinished.
    if (link->uploadFiles(localPath, m_uploadTarget))
        return true;
    fs->resetOpCode();
    refuseUpload(text("Could not start the file upload."));
    return false;
}

bool FileStorageRequests::uploadByteArray(const QByteArray& data)
{
    m_kind = Upload;
    // This purpose makes onTransferFinished emit firmwareUploaded when the upload succeeds,
    // instead of listing the folder again.
    m_uploadPurpose = UploadPurpose::Firmware;
    ConnectionManager* link = m_controller ? m_controller->connectionManager() : nullptr;
    FileSystemNetworkManager* fs = m_controller ? m_controller->fileSystemManager() : nullptr;
    if (!link || !fs) {
        qWarning() << (m_controller ? "AAAA_FileTransferManager is NULL!"
                                    : "AAAA_MachineController is NULL!");
        return false;
    }
    // The target is fixed, so neither the name rules nor the question about an existing file apply
    // here.
    m_uploadTarget = QStringLiteral("/sd/firmware.bin");
    fs->uploadFileSetOP();
    if (link->uploadFiles(data, m_uploadTarget))
        return true;
    fs->resetOpCode();
    refuseUpload(text("Could not start the file upload."));
    return false;
}

void FileStorageRequests::onUploadRequest(ButtonType kind, const QStringList& files,
                                          const QString& dir)
{
    m_kind = kind;
    m_uploadPurpose = UploadPurpose::StorageUpload;
    // Each path is a copy, because prepareUpload takes it by non-const reference. The first file
    // that is refused or cancelled ends the run: with three files and a cancel at the second, the
    // first has been started and the third is not looked at.
    for (QString local : files) {
        QString name;
        if (!prepareUpload(local, dir, name) ||
            !startUpload(local, dir, name, UploadPurpose::StorageUpload))
            return;
    }
}
