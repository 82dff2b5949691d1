/*
 * Accepts loopback connections, encrypts each with the test certificate and collects the decrypted
 * bytes per connection until a whole request is there. The request is recorded, then answered by
 * the handler found for its path, with whatever faults the response asks for. Tests set routes and
 * the fallback beforehand and read the requests and counters afterwards. All of it runs in
 * callbacks of the server's own event loop, so no state is locked, and nothing is answered while
 * that thread is blocked.
 */
#include "tests/support/fakehttps/FakeHttpsServer.h"

#include "tests/support/fakehttps/TestCertificatePaths.h"

#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {

QByteArray readAll(const char* path)
{
    // An unreadable file gives empty bytes, from which the callers build a null key or
    // certificate.
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

FakeHttpsServer::Response FakeHttpsServer::text(const QByteArray& body, int status)
{
    Response response;
    response.status = status;
    response.reason = status == 200 ? QByteArray("OK") : QByteArray("Status");
    response.body = body;
    return response;
}

FakeHttpsServer::Response FakeHttpsServer::redirect(const QByteArray& location, int status)
{
    Response response;
    response.status = status;
    response.reason = "Found";
    response.headers.append({"Location", location});
    return response;
}

FakeHttpsServer::FakeHttpsServer()
{
    key = QSslKey(readAll(fakehttps::keyPath()), QSsl::Rsa);
    cert = certificate();
    fallback = [](const Request&) { return text("not found", 404); };
    // Port 0 lets the system pick a free port, which baseUrl() reads back. Key, certificate and
    // fallback are set by now, before any connection can come in.
    listen(QHostAddress::LocalHost, 0);
}

FakeHttpsServer::~FakeHttpsServer() = default;

QSslCertificate FakeHttpsServer::certificate()
{
    return QSslCertificate(readAll(fakehttps::certificatePath()));
}

void FakeHttpsServer::trustTestCertificate()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> cas = configuration.caCertificates();
    const QSslCertificate own = certificate();
    // The second test makes repeated calls harmless: the certificate is added once.
    if (own.isNull() || cas.contains(own))
        return;
    cas.append(own);
    configuration.setCaCertificates(cas);
    // The configuration edited above is a copy, so the new list counts only once it is set back as
    // the default.
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QUrl FakeHttpsServer::baseUrl() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(serverPort()));
}

void FakeHttpsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Counted before the handshake, so a client that then rejects the certificate still shows up
    // here.
    ++connections;
    socket->setPrivateKey(key);
    socket->setLocalCertificate(cert);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
    // Holds the bytes of a request that arrives in pieces. The callbacks share it by raw pointer,
    // so it is freed with the socket and not earlier.
    auto* pending = new QByteArray;
    connect(socket, &QObject::destroyed, [pending] { delete pending; });
    connect(socket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), this,
            [this](const QList<QSslError>&) { ++handshakeErrors; });
    connect(socket, &QSslSocket::readyRead, this, [this, socket, pending] {
        pending->append(socket->readAll());
        serve(socket, pending);
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
}

FakeHttpsServer::Handler FakeHttpsServer::handlerFor(const QByteArray& path) const
{
    Handler best = fallback;
    // Starting at -1 lets even an empty prefix, of length 0, win over the fallback. With routes
    // "/a" and "/a/b", the path "/a/b/c" goes to the second.
    int bestLength = -1;
    for (auto it = routes.begin(); it != routes.end(); ++it)
        if (path.startsWith(it.key()) && it.key().size() > bestLength) {
            best = it.value();
            bestLength = it.key().size();
        }
    return best;
}

void FakeHttpsServer::serve(QSslSocket* socket, QByteArray* pending)
{
    // Without the blank line the headers are incomplete; the bytes stay in the buffer and the next
    // readyRead tries again.
    const int end = pending->indexOf("\r\n\r\n");
    if (end < 0)
        return;
    Request request;
    const QList<QByteArray> lines = pending->left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()] =
                lines[i].mid(colon + 1).trimmed();
    }
    // A missing or unreadable length counts as 0, which means no body.
    const int length = request.headers.value("content-length", "0").toInt();
    // With the headers ending at byte 100 and a Content-Length of 20, 124 bytes are needed: the
    // blank line's four included.
    if (pending->size() < end + 4 + length)
        return;
    request.body = pending->mid(end + 4, length);
    pending->remove(0, end + 4 + length);
    requests.append(request);

    const Response response = handlerFor(request.url().path().toLatin1())(request);
    // The request has been recorded by now, so a test can see that it arrived even though no
    // answer goes out.
    if (response.silent)
        return;
    // kNoLength also ends up with the body's size here, but the header is then left out below.
    const qint64 announced =
        response.announcedLength >= 0 ? response.announcedLength : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason +
                      "\r\nContent-Type: " + response.contentType + "\r\nConnection: close\r\n";
    if (response.announcedLength != kNoLength)
        head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    for (const auto& header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    socket->write(head + "\r\n");
    // The head already announced the full length, so the client can tell that the body was cut
    // short.
    if (response.cutAfter >= 0)
        socket->write(response.body.left(response.cutAfter));
    else
        socket->write(response.body);
    // Closes only after the written bytes have gone out.
    if (!response.keepOpen)
        socket->disconnectFromHost();
}
