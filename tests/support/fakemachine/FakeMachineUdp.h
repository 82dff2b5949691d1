#pragma once
// The fake machine's UDP side: takes "QUERY" on one loopback address and
// answers it with scripted datagrams, each from an address of the test's
// choice (silence, other names, short replies, zero bytes, a second machine
// of the same name), and sends announcements from a chosen address. It
// counts the queries it was sent.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QUdpSocket;

class FakeMachineUdp : public QObject
{
public:
    struct Reply
    {
        QByteArray data;
        // The address the reply comes from; null: the address queried.
        QHostAddress from;
    };

    explicit FakeMachineUdp(QObject* parent = nullptr);
    ~FakeMachineUdp() override;

    // Takes queries on `address`, on `port` or, with 0, a port of the
    // system's choice.
    bool listen(const QHostAddress& address, quint16 port = 0);
    quint16 port() const;

    // What every query is answered with, in order; none: silence.
    void setReplies(const QList<Reply>& replies) { m_replies = replies; }
    int queriesReceived() const { return m_queries; }

    // "name,ip,port,busy[,state]" as the machines write it.
    static QByteArray fields(const QString& name, const QString& ip, int port, bool busy,
                             const QString& state = QString());

    // An announcement to the host's port from `from`.
    void announce(const QByteArray& data, const QHostAddress& from, const QHostAddress& to,
                  quint16 toPort);

private:
    void readQueries();
    QUdpSocket* senderFor(const QHostAddress& from);

    QUdpSocket* m_listener = nullptr;
    QMap<QString, QUdpSocket*> m_senders;
    QList<Reply> m_replies;
    int m_queries = 0;
};
