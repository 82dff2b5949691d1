/*
 * Runs the browser redirect through a chain of socket signals: a new connection is put in clients,
 * its bytes gather until the request head is whole, and the head is parsed and answered. The
 * partial head and the answered mark are kept as properties on the socket, so connections do not
 * mix. expectedState has to be set before the redirect comes in, and an accepted redirect clears
 * it, so another login needs both a new state and a new start().
 */
#include "cloud/LocalServer.h"

#include "cloud/LoginAttempt.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace {

const char* const kHeadBuffer = "brenwickHead";

const QByteArray kSuccessPage = "<html><body><h1>Authorization Successful</h1><p>You can now "
                                "close this window.</p></body></html>";
const QByteArray kBadRequestPage = "<html><body><h1>400 Bad Request</h1></body></html>";

} // namespace

LocalServer::LocalServer(QObject* parent) : QObject(parent), server(new QTcpServer(this))
{
    connect(server, &QTcpServer::newConnection, this, &LocalServer::onNewConnection);
}

// stop() returns early when the server no longer listens, as after an accepted login, so the
// explicit cleanupClients() drops a browser connection that is still finishing its answer.
LocalServer::~LocalServer()
{
    stop();
    cleanupClients();
}

bool LocalServer::isRunning() const
{
    return server && server->isListening();
}

// Tries consecutive ports until one can be bound: with first = 5000 it tries 5000 to 5004. The
// port that was bound is read back from the server and reported by serverStarted. If all attempts
// fail, the error text is that of the last one.
bool LocalServer::start(quint16 first)
{
    if (isRunning()) {
        emit errorOccurred(QStringLiteral("Server is already running"));
        return false;
    }
    for (int i = 0; i < kPortAttempts; ++i) {
        const quint16 candidate = quint16(first + i);
        if (server->listen(QHostAddress::LocalHost, candidate)) {
            port = server->serverPort();
            emit serverStarted(port);
            return true;
        }
    }
    emit errorOccurred(QStringLiteral("Failed to start server: %1").arg(server->errorString()));
    return false;
}

void LocalServer::stop()
{
    if (!isRunning())
        return;
    cleanupClients();
    stopListening();
}

// Closing the server ends listening only. Sockets already accepted stay open, which lets
// handleHead() call this while its success page is still on the way out.
void LocalServer::stopListening()
{
    server->close();
    port = 0;
    emit serverStopped();
}

void LocalServer::onNewConnection()
{
    // Takes connections until the queue is empty, when nextPendingConnection() returns null.
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        clients.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, &LocalServer::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &LocalServer::onSocketDisconnected);
    }
}

void LocalServer::onReadyRead()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    // Once a socket has been given its answer, later bytes on it are ignored, so one connection
    // gets at most one answer.
    if (!socket || socket->property("brenwickAnswered").toBool())
        return;
    // The head may come in pieces: keep what came until its blank line, and
    // no more than the limit.
    QByteArray head = socket->property(kHeadBuffer).toByteArray();
    // Reads at most one byte past the limit, which is enough to tell a full head from an oversized
    // one. With 8000 bytes kept, up to 193 more are read; a total of 8193 without a blank line is
    // refused below.
    head += socket->read(kMaxHeadBytes + 1 - head.size());
    const int end = head.indexOf("\r\n\r\n");
    if (end < 0 && head.size() <= kMaxHeadBytes) {
        socket->setProperty(kHeadBuffer, head);
        return;
    }
    // Marked before either answer is sent, so a readyRead that follows cannot handle the same
    // request again.
    socket->setProperty("brenwickAnswered", true);
    // The four bytes of the blank line count towards the limit: a head ending at 8188 just fits,
    // one ending at 8189 does not.
    if (end < 0 || end + 4 > kMaxHeadBytes) {
        sendHttpResponse(socket, kBadRequestPage, 400);
        return;
    }
    handleHead(socket, head.left(end));
}

void LocalServer::handleHead(QTcpSocket* socket, const QByteArray& head)
{
    const int lineEnd = head.indexOf("\r\n");
    // A request line must split into exactly three parts, so a doubled space adds an empty part
    // and is refused. Every failed check leaves code and state empty, and all refusals meet at the
    // single test below.
    const QList<QByteArray> parts = (lineEnd < 0 ? head : head.left(lineEnd)).split(' ');
    QString code;
    QString state;
    if (parts.size() == 3 && parts[0] == "GET" && parts[2].startsWith("HTTP/1.")) {
        const QUrl target(QString::fromLatin1(parts[1]), QUrl::StrictMode);
        if (target.isValid() && target.path() == QLatin1String("/callback")) {
            const QUrlQuery query(target);
            code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
            state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        }
    }
    // An empty expectedState must be ruled out here, since sameSecret() finds two empty texts
    // equal. The expected text goes second because the comparison walks the length of its second
    // argument.
    const bool accepted = !code.isEmpty() && !state.isEmpty() && !expectedState.isEmpty() &&
                          LoginAttempt::sameSecret(state, expectedState);
    if (!accepted) {
        qDebug() << "LocalServer: a request without this login's code and state was refused";
        sendHttpResponse(socket, kBadRequestPage, 400);
        return;
    }
    // One code per login: stop taking requests before handing it on.
    expectedState.clear();
    // Other connections are dropped, but this one is spared because it still has to carry the
    // success page.
    cleanupClients(socket);
    sendHttpResponse(socket, kSuccessPage, 200);
    stopListening();
    // Emitted last, when the listener is closed and the state cleared, so a slot that starts a new
    // login at once does not have its settings undone here.
    emit authorizationCodeReceived(code, state);
}

void LocalServer::sendHttpResponse(QTcpSocket* socket, const QByteArray& body, int status)
{
    if (!socket || !socket->isWritable())
        return;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' +
                        (status == 200 ? QByteArray("OK") : QByteArray("Bad Request")) + "\r\n";
    answer += "Content-Type: text/html; charset=utf-8\r\n";
    // The length is counted in bytes of the body, which is what the browser reads before it takes
    // the page as complete.
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    answer += "Cache-Control: no-store\r\n";
    answer += "Referrer-Policy: no-referrer\r\n";
    answer += "Connection: close\r\n\r\n";
    answer += body;
    socket->write(answer);
    socket->flush();
    // Unlike abort(), this lets bytes still waiting be written before the connection closes. The
    // disconnected signal then brings the socket to onSocketDisconnected().
    socket->disconnectFromHost();
}

void LocalServer::onSocketDisconnected()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    clients.removeAll(socket);
    // Deletion is deferred because the socket is still in the middle of emitting the signal that
    // led here.
    socket->deleteLater();
}

void LocalServer::cleanupClients(QTcpSocket* except)
{
    // Works on a copy, as clients is emptied and refilled with the spared socket during the walk.
    const QList<QTcpSocket*> dropped = clients;
    clients.clear();
    for (QTcpSocket* socket : dropped) {
        if (socket == except) {
            clients.append(socket);
            continue;
        }
        // Cut the signals first: abort() can emit disconnected, and onSocketDisconnected() would
        // then handle a socket already being dropped here.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}
