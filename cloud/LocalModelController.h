#pragma once
// Receives a web page's request to hand the program a model over the
// loopback bridge. The bridge server itself is not there yet: a valid
// request is checked, logged and counted, and no model ever arrives, so
// there is never a pending file to import. The token is never logged.
//
// One instance, on the user-interface thread, made on first use.

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

class LocalModelController : public QObject
{
    Q_OBJECT

public:
    static LocalModelController* instance();

    // The window whose sltOpenUploadedModel(QString, int) takes a received
    // model.
    void setMainWindow(QWidget* window);
    void setAppReady();

    bool isAppReady() const { return appReady; }
    // Accepted start requests so far, and the last one's id.
    int acceptedRequests() const { return accepted; }
    QString lastRequestId() const { return requestId; }

public slots:
    void startUpload(int protocolVersion, const QString& requestId, const QString& token,
                     const QString& origin);

private:
    LocalModelController() = default;
    void importPending();

    QPointer<QWidget> mainWindow;
    bool appReady = false;
    QString pendingFile;
    bool pendingFourAxis = false;
    int accepted = 0;
    QString requestId;
};
