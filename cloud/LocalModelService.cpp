#include "cloud/LocalModelService.h"

#include "cloud/DownloadFolder.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include <chrono>

namespace {

constexpr int kDefaultTickMs = 500;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray messageBody(bool ok, const QString& message)
{
    return compact(QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("ok"), ok}});
}

} // namespace

LocalModelService::LocalModelService(QObject* parent)
    : QObject(parent), server(new QTcpServer(this)), tick(new QTimer(this))
{
    connect(server, &QTcpServer::newConnection, this, &LocalModelService::onNewConnection);
    tick->setInterval(kDefaultTickMs);
    connect(tick, &QTimer::timeout, this, &LocalModelService::checkDeadlines);
}

LocalModelService::~LocalModelService()
{
    stop();
}

void LocalModelService::setClock(std::shared_ptr<Clock> next, int tickMs)
{
    clock = next ? std::move(next) : Clock::steady();
    tick->setInterval(tickMs);
}

bool LocalModelService::isRunning() const
{
    return server->isListening();
}

bool LocalModelService::startForRequest(QString id, QString secret, QString pageOrigin,
                                        int protocolVersion)
{
    if (server->isListening()) {
        emit errorOccurred(QStringLiteral("Local model service is already running"));
        return false;
    }
    id = id.trimmed();
    secret = secret.trimmed();
    if (id.isEmpty() || secret.isEmpty()) {
        emit errorOccurred(QStringLiteral("requestId and token are required"));
        return false;
    }
    if (protocolVersion != 1) {
        emit errorOccurred(QStringLiteral("Unsupported protocolVersion"));
        return false;
    }
    pageOrigin = pageOrigin.trimmed();
    const QString canonical = bridge::bareOrigin(pageOrigin);
    if (!pageOrigin.isEmpty() && canonical.isEmpty()) {
        emit errorOccurred(QStringLiteral("origin must be a bare scheme://host[:port]"));
        return false;
    }
    cleanupSocket(true, true);
    requestId = id;
    token = secret;
    origin = canonical;
    finalPath.clear();
    fileId.clear();
    if (!server->listen(QHostAddress::LocalHost, wantedPort)) {
        stopped = true;
        emit errorOccurred(QStringLiteral("Failed to start local model service on port %1: %2")
                               .arg(wantedPort)
                               .arg(server->errorString()));
        emit serviceStopped();
        emit finished();
        return false;
    }
    port = server->serverPort();
    stopped = false;
    startedAt = clock->now();
    tick->start();
    emit serviceStarted(port);
    return true;
}

void LocalModelService::onNewConnection()
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        if (client) {
            answer(socket, 503, messageBody(false, QStringLiteral("Service is busy")));
            socket->deleteLater();
            continue;
        }
        client = socket;
        bodyMode = false;
        reader = std::make_unique<bridge::BridgeRequestReader>(
            bridge::BridgeRequestReader::Expected{requestId, token, origin, port});
        headSince = clock->now();
        bodyBytes.store(0);
        serving.store(true);
        connect(socket, &QTcpSocket::readyRead, this, &LocalModelService::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &LocalModelService::onSocketDisconnected);
        if (socket->bytesAvailable() > 0)
            onReadyRead();
    }
}

void LocalModelService::onReadyRead()
{
    if (!client || sender() != client)
        return;
    const QByteArray bytes = client->readAll();
    if (bodyMode) {
        writeBody(bytes);
        return;
    }
    handleHead(reader->readHead(bytes));
}

void LocalModelService::handleHead(bridge::BridgeRequestReader::Step step)
{
    using Step = bridge::BridgeRequestReader::Step;
    switch (step) {
    case Step::NeedMore:
        return;
    case Step::Failed:
        failRequest(reader->status(), reader->message());
        return;
    case Step::Options:
        answer(client, 204, QByteArray());
        cleanupSocket(false, false);
        return;
    case Step::Status: {
        const QJsonObject status{{QStringLiteral("axisCounts"), QJsonArray{3, 4}},
                                 {QStringLiteral("formats"), QJsonArray{QStringLiteral("stl")}},
                                 {QStringLiteral("maxFileBytes"), double(bridge::kMaxFileBytes)},
                                 {QStringLiteral("protocolVersion"), 1},
                                 {QStringLiteral("ready"), true}};
        answer(client, 200, compact(status));
        cleanupSocket(false, false);
        return;
    }
    case Step::Upload: {
        handleUploadRequest();
        const QByteArray rest = bodyMode ? reader->takeLeftover() : QByteArray();
        if (!rest.isEmpty())
            writeBody(rest);
        // Raised once the bytes that came with the head are in the file, so
        // a reader of the flag sees the upload's deadline already set.
        if (bodyMode)
            uploading.store(true);
        return;
    }
    }
}

void LocalModelService::handleUploadRequest()
{
    if (partFile) {
        failRequest(409, QStringLiteral("Upload already in progress"));
        return;
    }
    const QString folder = cloud::downloadFolder();
    if (!QDir().mkpath(folder)) {
        failRequest(500, QStringLiteral("Failed to create upload directory"));
        return;
    }
    fileId = QStringLiteral("local-file-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const bridge::CleanName& name = reader->fileName();
    finalPath = folder + QLatin1Char('/') + name.fileName();
    for (int n = 1; QFile::exists(finalPath) || QFile::exists(finalPath + ".part"); ++n)
        finalPath = folder + QStringLiteral("/%1_%2.%3").arg(name.base).arg(n).arg(name.suffix);
    partPath = finalPath + QStringLiteral(".part");
    QFile::remove(partPath);
    partFile = new QFile(partPath);
    if (!partFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString error = partFile->errorString();
        delete partFile;
        partFile = nullptr;
        failRequest(500, QStringLiteral("Failed to create temporary file: %1").arg(error));
        return;
    }
    bodyMode = true;
    bodySince = clock->now();
}

void LocalModelService::writeBody(const QByteArray& bytes)
{
    if (!partFile || bytes.isEmpty())
        return;
    const QByteArray part = reader->takeBody(bytes);
    if (part.isEmpty())
        return;
    bodySince = clock->now();
    bodyBytes.store(reader->bodyReceived());
    if (partFile->write(part) != part.size()) {
        failRequest(500, QStringLiteral("Failed to write uploaded data"), true);
        return;
    }
    if (reader->bodyComplete())
        finishUpload();
}

void LocalModelService::finishUpload()
{
    partFile->flush();
    partFile->close();
    delete partFile;
    partFile = nullptr;
    if (!reader->bodyIsStl()) {
        failRequest(400, QStringLiteral("Not an STL file"));
        return;
    }
    if (!QFile::rename(partPath, finalPath)) {
        failRequest(500, QStringLiteral("Failed to save uploaded file"), true);
        return;
    }
    const qint64 size = reader->bodyReceived();
    const int axisCount = reader->axisCount();
    answer(client, 200,
           compact(QJsonObject{{QStringLiteral("fileId"), fileId},
                               {QStringLiteral("size"), double(size)}}));
    partPath.clear();
    cleanupSocket(false, false);
    emit modelFileReceived(requestId, finalPath, axisCount);
    QMetaObject::invokeMethod(this, "stop", Qt::QueuedConnection);
}

void LocalModelService::answer(QTcpSocket* socket, int status, const QByteArray& body)
{
    if (!socket)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                      "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\nCache-Control: no-store\r\n";
    // Only the page the bridge was started for may read the answers; the
    // origin was checked to be a bare one, so it cannot carry a field.
    if (!origin.isEmpty())
        head += "Access-Control-Allow-Origin: " + origin.toUtf8() + "\r\nVary: Origin\r\n";
    head += "Access-Control-Allow-Methods: GET, POST, OPTIONS\r\n"
            "Access-Control-Allow-Headers: Authorization, Content-Type\r\n"
            "Access-Control-Allow-Private-Network: true\r\n\r\n";
    socket->write(head + body);
    socket->flush();
    socket->disconnectFromHost();
}

void LocalModelService::failRequest(int status, QString message, bool stopAfter)
{
    // The partial file goes before the answer: a client that was told no
    // finds nothing of its upload left.
    uploading.store(false);
    if (partFile) {
        partFile->close();
        delete partFile;
        partFile = nullptr;
    }
    if (!partPath.isEmpty())
        QFile::remove(partPath);
    answer(client, status, messageBody(false, message));
    cleanupSocket(false, true);
    emit errorOccurred(message);
    if (stopAfter)
        QMetaObject::invokeMethod(this, "stop", Qt::QueuedConnection);
}

void LocalModelService::cleanupSocket(bool abort, bool removePartial)
{
    uploading.store(false);
    if (partFile) {
        partFile->flush();
        partFile->close();
        delete partFile;
        partFile = nullptr;
    }
    if (removePartial && !partPath.isEmpty())
        QFile::remove(partPath);
    if (client) {
        client->disconnect(this);
        if (abort)
            client->abort();
        else if (client->state() != QAbstractSocket::UnconnectedState)
            client->disconnectFromHost();
        client->deleteLater();
        client = nullptr;
    }
    serving.store(false);
    reader.reset();
    bodyMode = false;
    partPath.clear();
}

void LocalModelService::onSocketDisconnected()
{
    if (!client || sender() != client)
        return;
    // Bytes that came with the close still count (a whole body, then EOF).
    if (client->bytesAvailable() > 0) {
        QTcpSocket* closing = client;
        const QByteArray bytes = closing->readAll();
        if (bodyMode)
            writeBody(bytes);
        else
            handleHead(reader->readHead(bytes));
        if (client != closing)
            return;
    }
    cleanupSocket(false, true);
}

void LocalModelService::checkDeadlines()
{
    if (!server->isListening())
        return;
    const qint64 now = clock->now();
    if (client && !bodyMode && now - headSince >= kHeadTimeoutMs) {
        failRequest(408, QStringLiteral("Request header timed out"));
        return;
    }
    if (client && bodyMode && now - bodySince >= kBodyIdleTimeoutMs) {
        failRequest(408, QStringLiteral("Upload timed out"));
        return;
    }
    if (!client && now - startedAt >= kServiceIdleTimeoutMs) {
        emit errorOccurred(QStringLiteral("No upload arrived; the service stops"));
        stop();
    }
}

void LocalModelService::stop()
{
    cleanupSocket(true, true);
    tick->stop();
    if (server->isListening())
        server->close();
    port = 0;
    reportEnd();
}

void LocalModelService::reportEnd()
{
    if (stopped)
        return;
    stopped = true;
    emit serviceStopped();
    emit finished();
}
