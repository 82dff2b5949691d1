/*
 * Decides in the constructor whether this copy is the first, then moves requests over a local
 * socket. Construction ends without a lock or server when the folder is not private, with running
 * set when another copy holds the lock, or with the lock taken and a server set up. On the first
 * copy, handleNewConnection checks the peer, handleReadyRead only collects bytes, and finishSocket
 * dispatches once the peer has closed. handleNewMessage and handleFileOpenEvent reach the same
 * signals without the socket.
 */
#include "app/window/InstanceGuard.h"

#include "app/window/InstanceRequests.h"

#include <QDebug>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QUrl>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names the dynamic property that holds the bytes received so far. It sits on each socket, so
// messages of peers connected at the same time do not mix.
const char* const kBufferProperty = "instanceMessage";

// The user id of the process at the other end of a local socket, or -1.
long peerUid(qintptr descriptor)
{
    struct ucred credentials
    {
    };
    socklen_t size = sizeof(credentials);
    if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return static_cast<long>(credentials.uid);
}

} // namespace

// A folder passes only when no group or other permission bit is set: 0700 & 0077 is 0 and passes,
// while 0750 & 0077 leaves 050 and fails. An empty or missing path fails too.
bool InstanceGuard::isPrivateFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    struct stat info
    {
    };
    // lstat does not follow a symbolic link, so a link to a folder is judged as a link and fails
    // the S_ISDIR test.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

QString InstanceGuard::userRuntimeFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

InstanceGuard::InstanceGuard(const QString& applicationKey, const QString& runtimeFolder,
                             QObject* parent)
    : QObject(parent), key(applicationKey)
{
    const QString folder = runtimeFolder.isEmpty() ? userRuntimeFolder() : runtimeFolder;
    // On this return name stays empty and running stays false, so sendMessage and isListening both
    // give false and the copy behaves like a first one without a channel.
    if (!isPrivateFolder(folder)) {
        qWarning() << "No private runtime folder for the single-instance channel (" << folder
                   << "): this copy runs without one.";
        return;
    }
    // A full path as server name puts the socket in the folder just checked. With folder
    // "/run/user/1000" and key "app", the socket is "/run/user/1000/app" and the lock
    // "/run/user/1000/app.lock".
    name = folder + QLatin1Char('/') + key;
    lock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
    // The takeover is tried only after 100 ms of waiting for the lock. When both fail, this copy
    // is a later one: it creates no server but keeps name, which sendMessage needs.
    if (!lock->tryLock(100) && !takeOverAbandonedLock()) {
        running = true;
        qDebug() << "Another instance is already running. ";
        return;
    }
    qDebug() << "First instance started,acquired lock. ";
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &InstanceGuard::handleNewConnection);
    // Reached only with the lock held, so a start that lost the lock does not remove the holder's
    // socket file.
    if (!server->listen(name)) {
        // A socket file left by a copy that crashed.
        QLocalServer::removeServer(name);
        if (!server->listen(name))
            qWarning() << "The single-instance channel could not listen:" << server->errorString();
    }
}

bool InstanceGuard::takeOverAbandonedLock()
{
    // The lock file names the process that took it. Qt takes a lock over
    // when that process no longer exists, but not when its number now
    // belongs to another live process of the same name (a copy killed
    // before a restart, its number handed out again): that holder never
    // answers, and every later start would hand its request to nobody and
    // end. A first copy listens right after it takes the lock, so a lock
    // whose channel takes no connection has no holder.
    QLocalSocket probe;
    probe.connectToServer(name, QIODevice::ReadWrite);
    if (probe.waitForConnected(100)) {
        // The probe closes without writing, so the holder's finishSocket finds an empty buffer and
        // dispatches nothing.
        probe.abort();
        return false;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    lock->getLockInfo(&pid, &host, &application);
    qWarning() << "The single-instance lock of process" << pid
               << "has no channel: its holder is gone, this copy takes it over.";
    // The last attempt does not wait. If another start takes the lock between the removal and this
    // call, that one is the first copy and this one reports false.
    return lock->removeStaleLockFile() && lock->tryLock(0);
}

InstanceGuard::~InstanceGuard()
{
    if (server)
        server->close();
    if (lock && lock->isLocked())
        lock->unlock();
}

bool InstanceGuard::sendMessage(const QString& message, int timeout)
{
    if (!running)
        return false;
    qDebug() << "message===" << InstanceRequests::forLog(message);
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::ReadWrite);
    // The timeout applies to each wait separately, so connecting, writing and disconnecting can
    // together take about three times its value.
    if (!socket.waitForConnected(timeout))
        return false;
    socket.write(message.toUtf8());
    const bool written = socket.waitForBytesWritten(timeout);
    // Closing the connection marks the end of the message, as the receiver dispatches only after
    // the disconnect.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeout);
    // Tells that the bytes were written, not that the first copy accepted or dispatched them.
    return written;
}

void InstanceGuard::handleNewConnection()
{
    // One signal may stand for several waiting connections, so the loop takes them until none is
    // left.
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        const long uid = peerUid(socket->socketDescriptor());
        // peerUid gives -1 when the lookup fails, which matches no user, so a peer that cannot be
        // identified is refused as well.
        if (uid != static_cast<long>(::getuid())) {
            qWarning() << "Single-instance channel: a peer of another user was refused.";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, &InstanceGuard::handleReadyRead);
        connect(socket, &QLocalSocket::disconnected, this,
                [this, socket] { finishSocket(socket); });
        qDebug() << "socket connect";
        if (socket->bytesAvailable() > 0)
            handleReadyRead();
    }
}

void InstanceGuard::handleReadyRead()
{
    // Relies on being called by a socket's signal. With any other sender nothing is read, and the
    // bytes stay in the socket for a later read or for finishSocket.
    auto* socket = qobject_cast<QLocalSocket*>(sender());
    if (!socket)
        return;
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    buffer += socket->readAll();
    // Checked after each read, so a peer that never closes cannot grow the buffer without end.
    // Exactly 65536 bytes still pass.
    if (buffer.size() > kMaxMessageBytes) {
        qWarning() << "Single-instance channel: a message over 64 KiB was dropped.";
        socket->setProperty(kBufferProperty, QVariant());
        // Must come before abort, which emits disconnected and would otherwise run finishSocket on
        // the dropped message.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setProperty(kBufferProperty, buffer);
}

void InstanceGuard::finishSocket(QLocalSocket* socket)
{
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    // Picks up bytes that arrived with the close and were not yet read. They can push the total
    // over the limit, hence the second size check below.
    buffer += socket->readAll();
    socket->setProperty(kBufferProperty, QVariant());
    // Cuts the socket off from this object before dispatching, so no further signal from it can
    // deliver the message again.
    socket->disconnect(this);
    socket->deleteLater();
    if (buffer.size() > kMaxMessageBytes) {
        qWarning() << "Single-instance channel: a message over 64 KiB was dropped.";
        return;
    }
    if (!buffer.isEmpty())
        dispatchReceived(QString::fromUtf8(buffer));
}

void InstanceGuard::emitOpen(const QString& message)
{
    QString url;
    QString fileName;
    // A missing item comes back as an empty string, and the signal is still emitted; receivers
    // must expect an empty url or name.
    InstanceRequests::parseOpen(message, url, fileName);
    qDebug() << "url:" << url;
    qDebug() << "name:" << fileName;
    emit sigReceivedUrlAndName(url, fileName);
}

// Tests from the most specific form to the least: bridge start, open URL, exact logout text,
// existing file, and the rest as messageAvailable. handleNewMessage has the same order without the
// file test, so there a file path goes out as messageAvailable.
void InstanceGuard::dispatchReceived(const QString& message)
{
    qDebug() << "socket message: " << InstanceRequests::forLog(message);
    if (handleLocalModelStartMessage(message))
        return;
    if (message.startsWith(QLatin1String("brenwick://open")))
        emitOpen(message);
    else if (message == QLatin1String(InstanceRequests::kLogoutMessage))
        emit sigLogoutUserInfo();
    else if (QFileInfo(message).isFile())
        emit sigOpenProject(message);
    else
        emit messageAvailable(message);
}

void InstanceGuard::handleNewMessage(const QString& message)
{
    qDebug() << "handle message: " << InstanceRequests::forLog(message);
    if (handleLocalModelStartMessage(message))
        return;
    if (message.startsWith(QLatin1String("brenwick://open")))
        emitOpen(message);
    else if (message == QLatin1String(InstanceRequests::kLogoutMessage))
        emit sigLogoutUserInfo();
    else
        emit messageAvailable(message);
}

// True means the text had the bridge prefix, not that its items were complete: a missing version
// goes out as -1 and missing texts as empty strings.
bool InstanceGuard::handleLocalModelStartMessage(const QString& message)
{
    InstanceRequests::BridgeStart start;
    if (!InstanceRequests::parseBridgeStart(message, start))
        return false;
    // Logs single fields and leaves the token out.
    qDebug() << "local model start: version =" << start.protocolVersion
             << "requestId =" << start.requestId << "origin =" << start.origin;
    emit sigLocalModelUpload(start.protocolVersion, start.requestId, start.token, start.origin);
    return true;
}

// The desktop delivers raw URLs, so logout is recognised here by its address and not by
// kLogoutMessage. The URL is tried before the file path.
bool InstanceGuard::handleFileOpenEvent(QFileOpenEvent* event)
{
    const QUrl url = event->url();
    const QString text = url.isValid() ? url.toString() : QString();
    if (!text.isEmpty()) {
        qDebug() << "main eventFilter:::" << InstanceRequests::forLog(text);
        if (text.startsWith(QLatin1String("brenwick://callback"))) {
            qDebug() << "过滤器捕获 URL:" << InstanceRequests::forLog(text);
            // The login reads code and state from the address itself.
            if (!InstanceRequests::codeOf(text).isEmpty())
                emit messageAvailable(text);
            // A callback without a code counts as handled but emits nothing.
            return true;
        }
        if (text.startsWith(QLatin1String("brenwick://logout"))) {
            emit sigLogoutUserInfo();
            return true;
        }
        if (text.startsWith(QLatin1String("brenwick://bridge/start"))) {
            handleLocalModelStartMessage(text);
            return true;
        }
        if (text.startsWith(QLatin1String("brenwick://open"))) {
            emitOpen(text);
            return true;
        }
    }
    // A local file usually has a file URL, which matches no prefix above, so it is taken here by
    // its path. Any other URL has no path and gives false.
    const QString path = event->file();
    if (!path.isEmpty()) {
        qDebug() << "捕获本地文件路径:" << path;
        emit sigOpenProject(path);
        return true;
    }
    return false;
}
