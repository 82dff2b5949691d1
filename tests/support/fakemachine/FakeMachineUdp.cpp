/*
 * Answers each "QUERY" datagram with the scripted replies and sends announcements on request.
 * listen() has to come first for queries to be read; announce() works without it, since it sends
 * through a socket of its own per source address. Those sockets are created on first use, kept by
 * address and owned by this object as their parent.
 */
#include "tests/support/fakemachine/FakeMachineUdp.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

FakeMachineUdp::FakeMachineUdp(QObject* parent) : QObject(parent)
{
}

FakeMachineUdp::~FakeMachineUdp() = default;

bool FakeMachineUdp::listen(const QHostAddress& address, quint16 port)
{
    m_listener = new QUdpSocket(this);
    connect(m_listener, &QUdpSocket::readyRead, this, &FakeMachineUdp::readQueries);
    return m_listener->bind(address, port);
}

quint16 FakeMachineUdp::port() const
{
    return m_listener ? m_listener->localPort() : 0;
}

QByteArray FakeMachineUdp::fields(const QString& name, const QString& ip, int port, bool busy,
                                  const QString& state)
{
    QString text = name + ',' + ip + ',' + QString::number(port) + ',' + (busy ? "1" : "0");
    if (!state.isNull())
        text += ',' + state;
    return text.toUtf8();
}

void FakeMachineUdp::announce(const QByteArray& data, const QHostAddress& from,
                              const QHostAddress& to, quint16 toPort)
{
    senderFor(from)->writeDatagram(data, to, toPort);
}

void FakeMachineUdp::readQueries()
{
    // Reads until nothing is pending, since one readyRead may stand for several datagrams.
    while (m_listener->hasPendingDatagrams()) {
        const QNetworkDatagram query = m_listener->receiveDatagram();
        if (query.data() != "QUERY")
            continue;
        ++m_queries;
        for (const Reply& reply : m_replies) {
            QUdpSocket* socket = reply.from.isNull() ? m_listener : senderFor(reply.from);
            socket->writeDatagram(reply.data, query.senderAddress(),
                                  static_cast<quint16>(query.senderPort()));
        }
    }
}

QUdpSocket* FakeMachineUdp::senderFor(const QHostAddress& from)
{
    // A reference into the map: a new address inserts a null pointer, and the assignment below
    // fills that same entry.
    QUdpSocket*& socket = m_senders[from.toString()];
    if (!socket) {
        socket = new QUdpSocket(this);
        socket->bind(from, 0);
    }
    return socket;
}
