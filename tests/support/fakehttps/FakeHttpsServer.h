#pragma once
// A scripted HTTPS/1.1 server on 127.0.0.1 for tests of the program's web
// clients. It presents a self-signed certificate for 127.0.0.1 that the
// build makes with openssl; trustTestCertificate() adds it to the process's
// default CA list, so clients check certificates as in the product and
// nothing ignores an error.
//
// Each request goes to the handler of the longest path prefix that matches
// (the default handler otherwise) and is recorded. A response can carry
// faults: silence (the connection stays open, nothing is sent), a body cut
// short of its announced length, or a redirect (status and Location).
// Lives on the test thread's event loop.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class FakeHttpsServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                    // "/path?query" as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QUrl url() const { return QUrl(QString::fromLatin1(target)); }
    };
    struct Response
    {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QByteArray contentType = "text/plain";
        QList<QPair<QByteArray, QByteArray>> headers;
        bool silent = false;
        // Sends what it has and keeps the connection open.
        bool keepOpen = false;
        // Sends this many bytes of the body and closes, announcing all.
        int cutAfter = -1;
        // Announces a length other than the body's (-1: the body's;
        // kNoLength: none, the end of the connection ends the body).
        qint64 announcedLength = -1;
    };
    static constexpr qint64 kNoLength = -2;
    using Handler = std::function<Response(const Request&)>;

    static Response text(const QByteArray& body, int status = 200);
    static Response redirect(const QByteArray& location, int status = 302);

    FakeHttpsServer();
    ~FakeHttpsServer() override;

    // Adds the test certificate to the default CA list of this process.
    static void trustTestCertificate();
    static QSslCertificate certificate();

    bool listening() const { return isListening(); }
    QUrl baseUrl() const;
    void setDefaultHandler(Handler handler) { fallback = std::move(handler); }
    void route(const QByteArray& pathPrefix, Handler handler) { routes[pathPrefix] = handler; }

    QList<Request> requests;
    int connections = 0;
    int handshakeErrors = 0;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void serve(class QSslSocket* socket, QByteArray* pending);
    Handler handlerFor(const QByteArray& path) const;

    QSslKey key;
    QSslCertificate cert;
    QMap<QByteArray, Handler> routes;
    Handler fallback;
};
