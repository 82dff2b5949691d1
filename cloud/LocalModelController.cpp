#include "cloud/LocalModelController.h"

#include <QDebug>
#include <QMetaObject>
#include <QUrl>
#include <QWidget>

LocalModelController* LocalModelController::instance()
{
    static LocalModelController* controller = new LocalModelController;
    return controller;
}

void LocalModelController::setMainWindow(QWidget* window)
{
    mainWindow = window;
    if (appReady)
        importPending();
}

void LocalModelController::setAppReady()
{
    appReady = true;
    importPending();
}

void LocalModelController::importPending()
{
    if (pendingFile.isEmpty() || !mainWindow)
        return;
    const QString path = pendingFile;
    pendingFile.clear();
    QMetaObject::invokeMethod(mainWindow, "sltOpenUploadedModel", Q_ARG(QString, path),
                              Q_ARG(int, pendingFourAxis ? 1 : 0));
}

void LocalModelController::startUpload(int protocolVersion, const QString& id, const QString& token,
                                       const QString& origin)
{
    if (protocolVersion != 1) {
        qWarning() << "LocalModelController: unsupported protocolVersion" << protocolVersion;
        return;
    }
    if (id.trimmed().isEmpty() || token.trimmed().isEmpty()) {
        qWarning() << "LocalModelController: requestId or token is empty";
        return;
    }
    const QString cleanOrigin = QUrl::fromPercentEncoding(origin.trimmed().toUtf8());
    ++accepted;
    requestId = id.trimmed();
    qDebug() << "LocalModelController: start upload, requestId =" << requestId
             << "origin =" << cleanOrigin;
    qDebug() << "LocalModelController: no bridge service is available to receive the model";
}
