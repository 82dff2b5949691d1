#pragma once
// The Device page's side of the file browser: turns the browser's request
// signals into the machine's file-system commands and transfers, answers
// with the machine's results (message boxes, a new listing, the next step
// of a multi-item delete), prepares uploads (thumbnail block, name rules,
// rename before upload) and follows the connection's events. It owns no
// widget; the Device page creates it beside the browser and the panel.

#include "ui/device/storage/ButtonType.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <string>

class ControlFileStorage;
class ControlWidgetDisplayPanel;
class MachineController;
class QWidget;

class FileStorageRequests : public QObject
{
    Q_OBJECT

public:
    // The longest name, in UTF-8 bytes, a machine file may have.
    static constexpr int kMaxUploadNameBytes = 64;

    FileStorageRequests(ControlFileStorage* browser, ControlWidgetDisplayPanel* panel,
                        QWidget* dialogParent, QObject* parent = nullptr);

    void setMachineController(MachineController* controller);
    ButtonType operationKind() const { return m_kind; }
    // Machine path of the last upload that was started.
    QString lastUploadTarget() const { return m_uploadTarget; }

    // Checks the local file and the name it gets in machine folder `dir`:
    // the thumbnail block, then the name (taken, or breaking the rules). On
    // true `remoteName` is the name to upload under.
    bool prepareUpload(QString& localPath, const QString& dir, QString& remoteName);

private:
    void onListRequest(const QByteArray& path);
    void onDeleteRequest(ButtonType kind, const QByteArray& path);
    void onDeleteAnswer(bool success, const std::string& answer);
    void onDownloadRequest(ButtonType kind, const QByteArray& path);
    void onUploadRequest(ButtonType kind, const QStringList& files, const QString& dir);
    void onTransferFinished(int state, const QString& message, bool isUpload);
    QString nameCheck(const QString& source, const QString& dir, const QString& name) const;

    ControlFileStorage* m_browser;
    ControlWidgetDisplayPanel* m_panel;
    QWidget* m_dialogParent;
    QPointer<MachineController> m_controller;
    ButtonType m_kind = Select;
    bool m_downloading = false;
    bool m_reconnecting = false;
    QString m_uploadTarget;
};
