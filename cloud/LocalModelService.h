#pragma once
// The model-upload bridge: an HTTP/1.1 service on 127.0.0.1, port 47821,
// through which one web page, started for one request (its id, a secret
// token and the page's origin), hands the program one STL model. It
// answers the browser's pre-flight (OPTIONS), the status (GET
// "/bridge/v1/status") and the upload (POST "/bridge/v1/files" with the
// token as a bearer credential), stores the model in the download folder
// (cloud::downloadFolder()), reports it and stops. Every answer closes its
// connection; one client is served at a time, others are answered 503.
//
// What a request may do is decided by BridgeRequestReader; this class keeps
// the server, the one client, the upload's work file and three deadlines:
// a client that has not sent its whole head after 10 s, or no body bytes
// for 30 s, is answered 408; the service stops by itself after 10 minutes
// without an upload. The deadlines are measured on an injectable clock,
// looked at on a short tick.
//
// Threads: made on one thread, then moved to the service thread by its
// owner (LocalModelController), where all of its work runs; other threads
// reach startForRequest and stop only as queued meta-calls, and hear back
// through queued signals. isUploadInProgress() alone may be read from
// another thread.

#include "base/Clock.h"
#include "cloud/BridgeRequestReader.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QFile;
class QTcpServer;
class QTcpSocket;
class QTimer;

class LocalModelService : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 47821;
    static constexpr qint64 kHeadTimeoutMs = 10 * 1000;
    static constexpr qint64 kBodyIdleTimeoutMs = 30 * 1000;
    static constexpr qint64 kServiceIdleTimeoutMs = 10 * 60 * 1000;

    explicit LocalModelService(QObject* parent = nullptr);
    ~LocalModelService() override;

    // Before the start, on the making thread: the port to listen on (0: any
    // free one, for tests), the clock and how often the deadlines are
    // looked at.
    void setPort(quint16 port) { wantedPort = port; }
    void setClock(std::shared_ptr<Clock> clock, int tickMs);

    Q_INVOKABLE bool startForRequest(QString requestId, QString token, QString origin,
                                     int protocolVersion = 1);
    Q_INVOKABLE void stop();

    bool isRunning() const;
    quint16 serverPort() const { return port; }
    bool isUploadInProgress() const { return uploading.load(); }
    // For tests on another thread: a client is being served, and the body
    // bytes of the current upload so far.
    bool isServingClient() const { return serving.load(); }
    qint64 uploadedBytes() const { return bodyBytes.load(); }

signals:
    void serviceStarted(ushort port);
    void modelFileReceived(QString requestId, QString filePath, int axisCount);
    void errorOccurred(QString error);
    void serviceStopped();
    void finished();

private slots:
    void onNewConnection();
    void onReadyRead();
    void onSocketDisconnected();
    void checkDeadlines();

private:
    void handleHead(bridge::BridgeRequestReader::Step step);
    void handleUploadRequest();
    void writeBody(const QByteArray& bytes);
    void finishUpload();
    void answer(QTcpSocket* socket, int status, const QByteArray& body);
    void failRequest(int status, QString message, bool stopAfter = false);
    void cleanupSocket(bool abort, bool removePartial);
    void reportEnd();

    QTcpServer* server = nullptr;
    QTcpSocket* client = nullptr;
    QFile* partFile = nullptr;
    QTimer* tick = nullptr;
    std::unique_ptr<bridge::BridgeRequestReader> reader;
    std::shared_ptr<Clock> clock = Clock::steady();

    QString requestId;
    QString token;
    QString origin;
    quint16 wantedPort = kDefaultPort;
    quint16 port = 0;
    QString partPath;
    QString finalPath;
    QString fileId;
    bool bodyMode = false;
    std::atomic<bool> uploading{false};
    std::atomic<bool> serving{false};
    std::atomic<qint64> bodyBytes{0};
    bool stopped = false;
    qint64 startedAt = 0;
    qint64 headSince = 0;
    qint64 bodySince = 0;
};
