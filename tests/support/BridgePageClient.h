#pragma once
// Speaks raw HTTP to the model-upload bridge over a loopback socket, as a
// browser page would: the request text is written as given (in pieces when
// asked), then the answer is read until the bridge closes the connection.
// Header-only; waits on the socket's state on this thread's event loop.

#include "tests/support/WaitFor.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpSocket>

#include <cstring>

namespace bridgepage {

struct Answer
{
    bool connected = false;
    int status = 0;
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> fields; // in order, names as sent
    QByteArray body;
    QByteArray raw;

    QByteArray field(const QByteArray& name) const
    {
        for (const auto& field : fields)
            if (field.first.compare(name, Qt::CaseInsensitive) == 0)
                return field.second;
        return {};
    }
    bool hasField(const QByteArray& name) const
    {
        for (const auto& field : fields)
            if (field.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

inline Answer parseAnswer(const QByteArray& raw)
{
    Answer answer;
    answer.connected = true;
    answer.raw = raw;
    const int end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    const QList<QByteArray> lines = raw.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    answer.status = first.value(1).toInt();
    answer.reason = lines.value(0).trimmed().mid(first.value(0).size() + first.value(1).size() + 2);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            answer.fields.append({lines[i].left(colon), lines[i].mid(colon + 1).trimmed()});
    }
    answer.body = raw.mid(end + 4);
    return answer;
}

// The head of a request with the fields a page's fetch sends: Host (the
// bridge's own unless given), Origin when not empty, and `extra` lines.
inline QByteArray head(const QByteArray& method, const QByteArray& target, quint16 port,
                       const QByteArray& origin, const QList<QByteArray>& extra = {},
                       const QByteArray& host = {})
{
    QByteArray text = method + ' ' + target + " HTTP/1.1\r\nHost: " +
                      (host.isEmpty() ? "127.0.0.1:" + QByteArray::number(port) : host) + "\r\n";
    if (!origin.isEmpty())
        text += "Origin: " + origin + "\r\n";
    for (const QByteArray& line : extra)
        text += line + "\r\n";
    return text + "\r\n";
}

// A socket of a page with the bridge: connect, write, read the answer.
class Connection
{
public:
    explicit Connection(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        connected =
            testwait::pumpUntil("the connection",
                                [this] {
                                    return socket.state() == QAbstractSocket::ConnectedState ||
                                           socket.state() == QAbstractSocket::UnconnectedState;
                                }) &&
            socket.state() == QAbstractSocket::ConnectedState;
    }
    bool isConnected() const { return connected; }

    // Writes `bytes` and waits until they have left this socket.
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        EXPECT_TRUE(testwait::pumpUntil("the bytes sent", [this] {
            return socket.bytesToWrite() == 0 || socket.state() != QAbstractSocket::ConnectedState;
        }));
    }
    // Waits until the bridge has closed the connection; its answer.
    Answer answer()
    {
        EXPECT_TRUE(testwait::pumpUntil("the bridge closes", [this] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }));
        received += socket.readAll();
        return parseAnswer(received);
    }
    // Waits until some answer bytes arrived, without waiting for the close.
    bool answered()
    {
        return testwait::pumpUntil("an answer", [this] {
            received += socket.readAll();
            return received.contains("\r\n\r\n") ||
                   socket.state() == QAbstractSocket::UnconnectedState;
        });
    }
    void close()
    {
        socket.disconnectFromHost();
        testwait::pumpUntil("the close",
                            [this] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }

    QTcpSocket socket;

private:
    bool connected = false;
    QByteArray received;
};

// One request, written in `pieces` (their concatenation is the request).
inline Answer exchange(quint16 port, const QList<QByteArray>& pieces)
{
    Connection connection(port);
    if (!connection.isConnected())
        return Answer{};
    for (const QByteArray& piece : pieces)
        connection.send(piece);
    return connection.answer();
}

// A binary STL of `triangles` triangles (84 bytes of head and count, then
// 50 bytes a triangle).
inline QByteArray binaryStl(quint32 triangles)
{
    QByteArray bytes(80, 'b');
    char count[4];
    for (int i = 0; i < 4; ++i)
        count[i] = char((triangles >> (8 * i)) & 0xff);
    bytes.append(count, 4);
    bytes.append(QByteArray(int(triangles) * 50, '\x01'));
    return bytes;
}

} // namespace bridgepage
