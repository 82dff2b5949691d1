#pragma once
// Turns a web page's "brenwick://bridge/start" request into a running
// model-upload bridge (LocalModelService, on a thread of its own) and a
// received model into the main window's offer of a new project
// (sltOpenUploadedModel(QString, int)), once the program is ready for it.
//
// A start request comes from any web page, so it is checked first: protocol
// version 1, a request id and a token, and an origin that is a bare
// "scheme://host[:port]" of http or https (listed in "Bridge/allowedOrigins"
// of config.ini when that list is not empty). One service runs at a time:
// a new request replaces an idle service (after its thread has ended, so the
// port is free again) and is ignored while an upload is in progress. The
// token is never logged.
//
// One instance, on the user-interface thread, made on first use and kept
// for the life of the program; the service is reached only through queued
// calls and signals, except for its atomic upload flag. When the
// application quits, a running service is stopped and its thread ended.

#include <QObject>
#include <QPointer>
#include <QString>

class LocalModelService;
class QThread;

class LocalModelController : public QObject
{
    Q_OBJECT

public:
    static LocalModelController* instance();

    // The window whose sltOpenUploadedModel(QString, int) takes a received
    // model.
    void setMainWindow(QObject* window);
    void setAppReady();
    // Asks a running service to stop (queued); nothing when none runs.
    void stopService();
    // Deletes a received file that is not wanted.
    static void removeTempFile(const QString& path);

    bool isAppReady() const { return appReady; }
    // Start requests that passed the checks so far, and the last one's id.
    int acceptedRequests() const { return accepted; }
    QString lastRequestId() const { return requestId; }
    // A service or its thread exists; the port the last service listens on
    // (0 when it is not listening).
    bool hasService() const { return service != nullptr || thread != nullptr; }
    quint16 listeningPort() const { return port; }
    bool isUploadInProgress() const;
    // Tests start their services on another port (0: any free one).
    void setServicePort(quint16 next) { servicePort = next; }

public slots:
    void startUpload(int protocolVersion, const QString& requestId, const QString& token,
                     const QString& origin);

private slots:
    void onServiceStarted(ushort port);
    void onModelFileReceived(const QString& requestId, const QString& filePath, int axisCount);
    void onServiceError(const QString& error);
    void onServiceFinished();
    void onServiceThreadFinished();
    void onApplicationQuit();

private:
    LocalModelController() = default;
    void startServiceWith(int protocolVersion, const QString& requestId, const QString& token,
                          const QString& origin);
    void tryImportPendingFile();

    QPointer<QObject> mainWindow;
    bool appReady = false;
    LocalModelService* service = nullptr;
    QThread* thread = nullptr;
    QString requestId;
    QString pendingFile;
    int pendingFilter = -1;
    int accepted = 0;
    quint16 port = 0;
    quint16 servicePort;

    struct Restart
    {
        int protocolVersion = 1;
        QString requestId;
        QString token;
        QString origin;
    };
    Restart restart;
    bool restartWanted = false;
};
