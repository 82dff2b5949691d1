#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 for tests of the program's web
// clients. Each request gets the current answer (status line and body, or
// silence: the connection stays open and nothing is sent) and is recorded
// with its request target. Lives on the test thread's event loop.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LoopbackHttpServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        bool silent = false;
    };

    LoopbackHttpServer()
    {
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] { accept(); });
        server.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return server.isListening(); }
    QUrl baseUrl() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
    }
    void setAnswer(const Answer& next) { answer = next; }

    // Request targets ("/path?query"), in arrival order.
    QList<QByteArray> requests;
    int connections = 0;

private:
    void accept()
    {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            socket->setParent(this);
            auto* pending = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [pending] { delete pending; });
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, pending] {
                pending->append(socket->readAll());
                const int end = pending->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> first = pending->left(pending->indexOf("\r\n")).split(' ');
                requests << first.value(1);
                pending->clear();
                if (answer.silent)
                    return;
                QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                                      answer.reason + "\r\nContent-Type: text/plain\r\n" +
                                      "Content-Length: " + QByteArray::number(answer.body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + answer.body;
                socket->write(response);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server;
    Answer answer;
};
