#pragma once
// The Device page's side of the file browser: turns the browser's request
// signals into the machine's file-system commands and transfers, answers
// with the machine's results (message boxes, a new listing, the next step
// of a multi-item delete), prepares uploads (thumbnail block, name rules,
// rename before upload) and follows the connection's events. It owns no
// widget; the Device page creates it beside the browser and the panel.
//
// The machine answers one card command at a time and its file-system
// manager reads every answer as the answer to the command it sent last, so
// the card commands (list, delete, move, new folder) go out one by one: a
// command asked for while the machine still answers the previous one waits
// for that answer, or for the manager's load time-out when none comes.

#include "ui/device/UploadPurpose.h"
#include "ui/device/storage/ButtonType.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>

class ControlFileStorage;
class ControlWidgetDisplayPanel;
class FileSystemNetworkManager;
class MachineController;
class QWidget;

class FileStorageRequests : public QObject
{
    Q_OBJECT

public:
    FileStorageRequests(ControlFileStorage* browser, ControlWidgetDisplayPanel* panel,
                        QWidget* dialogParent, QObject* parent = nullptr);

    void setMachineController(MachineController* controller);
    ButtonType operationKind() const { return m_kind; }
    // Machine path of the last upload that was started.
    QString lastUploadTarget() const { return m_uploadTarget; }
    // Card commands asked for and not sent yet; whether one awaits its answer.
    int waitingCommands() const { return int(m_waiting.size()); }
    bool awaitingAnswer() const { return m_awaiting; }
    // How long a card command waits for its answer (tests shorten it).
    void setAnswerTimeoutMs(int milliseconds) { m_answerTimeout.setInterval(milliseconds); }

    // Checks the local file and the name it gets in machine folder `dir`:
    // a connected machine, the file, the thumbnail block, then the name
    // (taken, or breaking the connected model's rules). On true
    // `remoteName` is the name to upload under.
    bool prepareUpload(QString& localPath, const QString& dir, QString& remoteName);
    // Starts the transfer of `localPath` into machine folder `dir` under
    // `remoteName` (the local name when empty); a start the link refuses
    // is told, and clears the pending upload so that later machine lines
    // are not taken for its report.
    bool startUpload(const QString& localPath, const QString& dir, const QString& remoteName,
                     UploadPurpose purpose);
    // Opens (Select) or downloads (Download) the machine file at `path`
    // (escaped): first into the local mirror, for a download then to the
    // place the user chooses. A path outside the mirror's rule is refused
    // and written nowhere.
    void handleDownloadRequest(ButtonType kind, const QByteArray& path);
    // Firmware held in memory, stored on the machine as "/sd/firmware.bin".
    bool uploadByteArray(const QByteArray& data);
    UploadPurpose uploadPurpose() const { return m_uploadPurpose; }
    void setUploadPurpose(UploadPurpose purpose) { m_uploadPurpose = purpose; }

signals:
    // The machine confirmed an upload of the firmware image.
    void firmwareUploaded();
    // A machine file fetched to be opened has arrived.
    void selectedFileArrived();

private:
    using CardCommand = std::function<void(FileSystemNetworkManager&)>;
    // Queues a card command and sends the next one unless an answer is due.
    void sendCardCommand(CardCommand command);
    // The machine answered, or gave no answer in time.
    void cardAnswered();
    // Sends waiting commands until one awaits its answer.
    void sendNextCardCommand();
    void forgetCardCommands();

    void onListRequest(const QByteArray& path);
    void onDeleteRequest(ButtonType kind, const QByteArray& path);
    void onDeleteAnswer(bool success, const std::string& answer);
    void onUploadRequest(ButtonType kind, const QStringList& files, const QString& dir);
    void onTransferFinished(int state, const QString& message, bool isUpload);
    QString nameCheck(const QString& source, const QString& dir, const QString& name,
                      int modelCode) const;
    void refuseUpload(const QString& reason) const;

    ControlFileStorage* m_browser;
    ControlWidgetDisplayPanel* m_panel;
    QWidget* m_dialogParent;
    QPointer<MachineController> m_controller;
    // None of the kinds until the first request.
    ButtonType m_kind = static_cast<ButtonType>(-1);
    bool m_downloading = false;
    bool m_reconnecting = false;
    QString m_uploadTarget;
    UploadPurpose m_uploadPurpose = UploadPurpose::None;
    std::deque<CardCommand> m_waiting;
    bool m_awaiting = false;
    bool m_awaitingListing = false; // the command awaited is a listing
    // Ends the wait for an answer that never comes, as the manager's own
    // load time-out does.
    QTimer m_answerTimeout;
};
