#include "cloud/LocalModelController.h"

#include "base/AppSettings.h"
#include "cloud/BridgeRequestReader.h"
#include "cloud/LocalModelService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <QUrl>

namespace {

// The origins the user allows ("Bridge/allowedOrigins"), canonical; empty
// allows every bare origin.
QStringList allowedOrigins()
{
    QStringList origins =
        AppSettings::openConfig()->value(QStringLiteral("Bridge/allowedOrigins")).toStringList();
    if (origins.size() == 1)
        origins = origins.first().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList canonical;
    for (const QString& origin : qAsConst(origins)) {
        const QString bare = bridge::bareOrigin(origin.trimmed());
        if (!bare.isEmpty())
            canonical << bare;
    }
    return canonical;
}

} // namespace

LocalModelController* LocalModelController::instance()
{
    static LocalModelController* controller = [] {
        auto* made = new LocalModelController;
        made->servicePort = LocalModelService::kDefaultPort;
        return made;
    }();
    return controller;
}

void LocalModelController::setMainWindow(QObject* window)
{
    mainWindow = window;
    tryImportPendingFile();
}

void LocalModelController::setAppReady()
{
    appReady = true;
    tryImportPendingFile();
}

void LocalModelController::tryImportPendingFile()
{
    if (!appReady || pendingFile.isEmpty() || !mainWindow)
        return;
    const QString path = pendingFile;
    pendingFile.clear();
    QMetaObject::invokeMethod(mainWindow, "sltOpenUploadedModel", Q_ARG(QString, path),
                              Q_ARG(int, pendingFilter));
}

void LocalModelController::startUpload(int protocolVersion, const QString& id, const QString& token,
                                       const QString& origin)
{
    if (protocolVersion != 1) {
        qWarning() << "LocalModelController: unsupported protocolVersion" << protocolVersion;
        return;
    }
    const QString cleanId = id.trimmed();
    const QString cleanToken = token.trimmed();
    if (cleanId.isEmpty() || cleanToken.isEmpty()) {
        qWarning() << "LocalModelController: requestId or token is empty";
        return;
    }
    const QString decoded = QUrl::fromPercentEncoding(origin.trimmed().toUtf8());
    const QString pageOrigin = bridge::bareOrigin(decoded);
    if (pageOrigin.isEmpty()) {
        qWarning() << "LocalModelController: origin is not a bare scheme://host[:port], requestId ="
                   << cleanId;
        return;
    }
    const QStringList allowed = allowedOrigins();
    if (!allowed.isEmpty() && !allowed.contains(pageOrigin)) {
        qWarning() << "LocalModelController: origin is not allowed:" << pageOrigin
                   << "requestId =" << cleanId;
        return;
    }
    if (isUploadInProgress()) {
        qWarning() << "LocalModelController: ignore bridge/start, upload in progress, requestId ="
                   << cleanId;
        return;
    }
    ++accepted;
    if (!service && !thread) {
        qDebug() << "LocalModelController: start upload, requestId =" << cleanId
                 << "origin =" << pageOrigin;
        startServiceWith(1, cleanId, cleanToken, pageOrigin);
        return;
    }
    qDebug() << "LocalModelController: replace idle service, new requestId =" << cleanId;
    restart = Restart{1, cleanId, cleanToken, pageOrigin};
    restartWanted = true;
    stopService();
}

void LocalModelController::startServiceWith(int protocolVersion, const QString& id,
                                            const QString& token, const QString& origin)
{
    requestId = id;
    port = 0;
    thread = new QThread(this);
    service = new LocalModelService;
    service->setPort(servicePort);
    service->moveToThread(thread);
    connect(service, &LocalModelService::serviceStarted, this,
            &LocalModelController::onServiceStarted);
    connect(service, &LocalModelService::modelFileReceived, this,
            &LocalModelController::onModelFileReceived);
    connect(service, &LocalModelService::errorOccurred, this,
            &LocalModelController::onServiceError);
    connect(service, &LocalModelService::finished, this, &LocalModelController::onServiceFinished);
    connect(thread, &QThread::finished, this, &LocalModelController::onServiceThreadFinished);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &LocalModelController::onApplicationQuit,
                Qt::UniqueConnection);
    thread->start();
    QMetaObject::invokeMethod(service, "startForRequest", Qt::QueuedConnection, Q_ARG(QString, id),
                              Q_ARG(QString, token), Q_ARG(QString, origin),
                              Q_ARG(int, protocolVersion));
}

bool LocalModelController::isUploadInProgress() const
{
    return service && service->isUploadInProgress();
}

void LocalModelController::stopService()
{
    if (service)
        QMetaObject::invokeMethod(service, "stop", Qt::QueuedConnection);
}

void LocalModelController::onServiceStarted(ushort listening)
{
    port = listening;
    qDebug() << "LocalModelController: local model service ready on 127.0.0.1:" << listening;
}

void LocalModelController::onModelFileReceived(const QString& id, const QString& filePath,
                                               int axisCount)
{
    if (id != requestId) {
        qWarning() << "LocalModelController: ignore mismatched requestId" << id;
        removeTempFile(filePath);
        return;
    }
    if (filePath.isEmpty() || !QFile::exists(filePath)) {
        qWarning() << "LocalModelController: uploaded file does not exist" << filePath;
        return;
    }
    qDebug() << "LocalModelController: model file received" << filePath;
    pendingFile = filePath;
    pendingFilter = axisCount == 4 ? 1 : 0;
    tryImportPendingFile();
}

void LocalModelController::onServiceError(const QString& error)
{
    qWarning() << "LocalModelController:" << error;
}

void LocalModelController::onServiceFinished()
{
    port = 0;
    if (thread)
        thread->quit();
}

void LocalModelController::onServiceThreadFinished()
{
    delete service;
    service = nullptr;
    if (thread)
        thread->deleteLater();
    thread = nullptr;
    if (!restartWanted)
        return;
    restartWanted = false;
    qDebug() << "LocalModelController: restart service with requestId =" << restart.requestId;
    startServiceWith(restart.protocolVersion, restart.requestId, restart.token, restart.origin);
}

void LocalModelController::onApplicationQuit()
{
    restartWanted = false;
    if (!thread)
        return;
    // No queued call here: a thread already on its way out would never run
    // it. Once the thread has ended, deleting the service stops it (its
    // destructor closes the server and drops a client and partial file).
    thread->quit();
    thread->wait();
    delete service;
    service = nullptr;
    delete thread;
    thread = nullptr;
    port = 0;
}

void LocalModelController::removeTempFile(const QString& path)
{
    if (!path.isEmpty() && !QFile::remove(path))
        qWarning() << "LocalModelController: failed to remove temp file" << path;
}
