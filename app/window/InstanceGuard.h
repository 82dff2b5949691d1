#pragma once
// Keeps one running copy of the program per user and carries requests from
// a later copy to it. The first copy holds a lock file and listens on a
// local socket; a later copy finds the lock taken and sends its request as
// one message. A lock whose channel answers no one (a killed copy's, its
// process number since reused) is taken over. Requests from any source
// (the channel, the program's own argument, the desktop's file-open
// events) come out as one of five signals.
//
// Both files live in the user's runtime folder, which must be a folder of
// this user with no access for anyone else (0700); otherwise another local
// user could take the names and receive a login code or a bridge token, so
// this copy then runs without a channel and says so in the log. The socket
// is for this user only, and a peer of another user is dropped.
//
// A message is the UTF-8 text a peer writes until it disconnects, at most
// 64 KiB (a longer one is dropped), and is dispatched once. Codes and
// tokens never reach the log.
//
// User-interface thread only; the application object owns one.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QFileOpenEvent;
class QLocalSocket;

class InstanceGuard : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

    // `runtimeFolder` empty: the user's runtime folder.
    InstanceGuard(const QString& key, const QString& runtimeFolder = QString(),
                  QObject* parent = nullptr);
    ~InstanceGuard() override;

    // Another copy holds the lock.
    bool isRunning() const { return running; }
    // This copy listens for requests.
    bool isListening() const { return server && server->isListening(); }
    QString serverName() const { return name; }

    // A second copy sends one message; false when this is the first copy or
    // no connection or write was made within `timeout` ms.
    bool sendMessage(const QString& message, int timeout);
    // Dispatches a request of this copy's own.
    void handleNewMessage(const QString& message);
    bool handleLocalModelStartMessage(const QString& message);
    // A file-open event of the desktop; false when it carries nothing to do.
    bool handleFileOpenEvent(QFileOpenEvent* event);

    // Whether `folder` is a folder of this user that no one else may enter.
    static bool isPrivateFolder(const QString& folder);
    static QString userRuntimeFolder();

signals:
    void messageAvailable(QString message);
    void sigReceivedUrlAndName(QString url, QString strName);
    void sigLogoutUserInfo();
    void sigOpenProject(QString filepath);
    void sigLocalModelUpload(int protocolVersion, QString requestId, QString token, QString origin);

public slots:
    void handleNewConnection();
    void handleReadyRead();

private:
    // Takes the lock over from a holder that does not answer on the
    // channel; false when one answers or the lock cannot be taken.
    bool takeOverAbandonedLock();
    // Dispatches a whole received message.
    void dispatchReceived(const QString& message);
    void emitOpen(const QString& message);
    void finishSocket(QLocalSocket* socket);

    QString key;
    QString name;
    bool running = false;
    std::unique_ptr<QLockFile> lock;
    QLocalServer* server = nullptr;
};
