#pragma once
// The loopback receiver of a browser login's redirect: a minimal HTTP server
// on 127.0.0.1 that takes the first "GET /callback" carrying a code and the
// attempt's state, hands both on, answers the browser with a small page and
// stops listening. Anything else (another method or path, no code, no or
// another state, a head over kMaxHeadBytes) gets the 400 page and no
// signal. Every answer says "Connection: close", "Cache-Control: no-store"
// and "Referrer-Policy: no-referrer", and closes its connection.
//
// Lives on the thread that owns it (the user-interface thread); no locks.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

class LocalServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxHeadBytes = 8 * 1024;
    static constexpr int kPortAttempts = 5;

    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;

    // Listens on the first free port of port .. port + 4.
    bool start(quint16 port);
    void stop();
    bool isRunning() const;
    quint16 serverPort() const { return port; }

    // The state the next redirect must carry; nothing is accepted without.
    void setExpectedState(const QString& state) { expectedState = state; }

signals:
    void authorizationCodeReceived(QString code, QString state);
    void serverStarted(ushort port);
    void serverStopped();
    void errorOccurred(QString error);

private slots:
    void onNewConnection();
    void onReadyRead();
    void onSocketDisconnected();

private:
    void handleHead(QTcpSocket* socket, const QByteArray& head);
    void sendHttpResponse(QTcpSocket* socket, const QByteArray& body, int status);
    void cleanupClients(QTcpSocket* except = nullptr);
    void stopListening();

    QPointer<QTcpServer> server;
    QList<QTcpSocket*> clients;
    quint16 port = 0;
    QString expectedState;
};
