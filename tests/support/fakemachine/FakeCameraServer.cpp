/*
 * Runs a WebSocket server on its own thread and draws, encodes and sends pictures to its clients.
 * Public calls are posted to a Worker on that thread and block until it has carried them out, so
 * their effect is in place when they return. Pictures go out either on a timer, to clients that
 * asked for the stream, or at once to every client on request. The worker writes the atomic
 * counters and the test's thread reads them.
 */
#include "tests/support/fakemachine/FakeCameraServer.h"

#include "tests/support/Crc32.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImageWriter>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace fakemachine {

// Does the work on the server thread. Sockets, timer and lists are touched only there and need no
// lock; of the owner it changes just the atomic counters.
class FakeCameraServer::Worker : public QObject
{
public:
    Worker(FakeCameraServer& owner, Handshake handshake) : m_owner(owner), m_handshake(handshake) {}

    quint16 listen()
    {
        // Made here rather than in the constructor, because listen() already runs on the server
        // thread, whose event loop must drive the timer and the listening socket.
        m_timer = new QTimer(this);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { streamTick(); });
        // A plain TCP server takes the connection, but nobody reads the upgrade request or replies
        // to it. Such sockets count as connections, not as clients.
        if (m_handshake == Handshake::NeverAnswered) {
            m_tcp = new QTcpServer(this);
            QObject::connect(m_tcp, &QTcpServer::newConnection, this, [this] {
                while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
                    ++m_owner.m_connections;
                    m_silent.push_back(socket);
                }
            });
            m_tcp->listen(QHostAddress::LocalHost, 0);
            return m_tcp->serverPort();
        }
        m_server =
            new QWebSocketServer(QStringLiteral("camera"), QWebSocketServer::NonSecureMode, this);
        QObject::connect(m_server, &QWebSocketServer::newConnection, this, [this] { accept(); });
        m_server->listen(QHostAddress::LocalHost, 0);
        return m_server->serverPort();
    }

    // With no client streaming the interval is only stored; the first "start_stream" then starts
    // the timer with it. Zero or less stops the flow.
    void setInterval(int ms)
    {
        m_intervalMs = ms;
        if (ms <= 0)
            m_timer->stop();
        else if (!m_streaming.empty())
            m_timer->start(ms);
    }

    void setColour(const QColor& colour) { m_colour = colour; }

    void sendPictures(int count, QSize size)
    {
        // Goes to every connected client, whether or not it sent "start_stream".
        for (int i = 0; i < count; ++i)
            sendPicture(m_sockets, size);
    }

    void sendBinary(const QByteArray& bytes)
    {
        for (QWebSocket* socket : m_sockets)
            socket->sendBinaryMessage(bytes);
        flush();
    }

    void sendText(const QString& text)
    {
        for (QWebSocket* socket : m_sockets)
            socket->sendTextMessage(text);
        flush();
    }

    void drop()
    {
        for (QWebSocket* socket : m_sockets) {
            // Must come before abort(), which can emit disconnected: the handler would call
            // forget() and erase from m_sockets while this loop walks it. As the handler no longer
            // runs, deleteLater() is called here.
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        }
        m_sockets.clear();
        m_streaming.clear();
        m_timer->stop();
        for (QTcpSocket* socket : m_silent) {
            socket->abort();
            socket->deleteLater();
        }
        m_silent.clear();
        m_owner.m_clients = 0;
    }

private:
    void accept()
    {
        while (QWebSocket* socket = m_server->nextPendingConnection()) {
            ++m_owner.m_connections;
            m_sockets.push_back(socket);
            m_owner.m_clients = static_cast<int>(m_sockets.size());
            QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                             [this, socket](const QString& text) {
                                 if (text != QLatin1String("start_stream"))
                                     return;
                                 ++m_owner.m_startRequests;
                                 m_streaming.push_back(socket);
                                 // A client that joins a running stream leaves the timer alone, so
                                 // the beat for the others is not reset.
                                 if (m_intervalMs > 0 && !m_timer->isActive())
                                     m_timer->start(m_intervalMs);
                             });
            QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                forget(socket);
                socket->deleteLater();
            });
        }
    }

    // Takes the socket out of both lists before it is deleted, so that no later send or flush
    // reaches a dead pointer. The timer stops with the last streaming client.
    void forget(QWebSocket* socket)
    {
        m_sockets.erase(std::remove(m_sockets.begin(), m_sockets.end(), socket), m_sockets.end());
        m_streaming.erase(std::remove(m_streaming.begin(), m_streaming.end(), socket),
                          m_streaming.end());
        m_owner.m_clients = static_cast<int>(m_sockets.size());
        if (m_streaming.empty())
            m_timer->stop();
    }

    void streamTick() { sendPicture(m_streaming, QSize(320, 240)); }

    void sendPicture(const std::vector<QWebSocket*>& to, QSize base)
    {
        // The picture's number decides its size: 7 % 3 is 1 and 7 % 5 is 2, so picture 7 on a
        // 320x240 base is 384x288, while picture 0 keeps the base size.
        const qint64 index = m_owner.m_picturesSent;
        // Every third picture is wider, every fifth taller.
        const QSize size(base.width() + (index % 3 == 1 ? 64 : 0),
                         base.height() + (index % 5 == 2 ? 48 : 0));
        // Encoded once, so all receivers get the same bytes.
        const QByteArray bytes = jpeg(picture(index, size, m_colour));
        for (QWebSocket* socket : to)
            socket->sendBinaryMessage(bytes);
        // Counts pictures, not deliveries: one sent to three clients, or to none, adds one.
        ++m_owner.m_picturesSent;
        flush();
    }

    // Pushes queued bytes towards the network now instead of at the next turn of the event loop.
    void flush()
    {
        for (QWebSocket* socket : m_sockets)
            socket->flush();
    }

    FakeCameraServer& m_owner;
    Handshake m_handshake;
    QWebSocketServer* m_server = nullptr;
    QTcpServer* m_tcp = nullptr;
    QTimer* m_timer = nullptr;
    std::vector<QWebSocket*> m_sockets;
    // Holds only sockets that are also in m_sockets; forget() and drop() keep it so.
    std::vector<QWebSocket*> m_streaming;
    std::vector<QTcpSocket*> m_silent;
    QColor m_colour = QColor(40, 160, 80);
    int m_intervalMs = 0;
};

FakeCameraServer::FakeCameraServer(Handshake handshake)
{
    m_thread.setObjectName(QStringLiteral("FakeCamera"));
    // The thread must be running before the blocking call below, which waits for its event loop to
    // take up the task.
    m_thread.start();
    // Has no parent, since Qt does not move an object with a parent to another thread.
    m_worker = new Worker(*this, handshake);
    m_worker->moveToThread(&m_thread);
    // Blocking, so m_port is set before the constructor returns and can then be read without a
    // lock.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

FakeCameraServer::~FakeCameraServer()
{
    // The worker is deleted on its own thread because its timer and sockets belong there. Clients
    // are dropped first, while the worker's lists still exist.
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            m_worker->drop();
            delete m_worker;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    // A QThread must have finished before it is destroyed.
    m_thread.wait();
}

QString FakeCameraServer::url() const
{
    return QStringLiteral("ws://127.0.0.1:%1/ws_video").arg(m_port);
}

// Must not be called from the server thread itself: a blocking queued call to the own thread
// deadlocks.
void FakeCameraServer::run(const std::function<void(Worker&)>& task)
{
    QMetaObject::invokeMethod(
        m_worker, [this, task] { task(*m_worker); }, Qt::BlockingQueuedConnection);
}

void FakeCameraServer::setStreamInterval(int intervalMs)
{
    run([intervalMs](Worker& w) { w.setInterval(intervalMs); });
}

void FakeCameraServer::setColour(const QColor& colour)
{
    run([colour](Worker& w) { w.setColour(colour); });
}

void FakeCameraServer::sendPictures(int count, QSize size)
{
    run([count, size](Worker& w) { w.sendPictures(count, size); });
}

void FakeCameraServer::sendBinary(const QByteArray& bytes)
{
    run([bytes](Worker& w) { w.sendBinary(bytes); });
}

void FakeCameraServer::sendText(const QString& text)
{
    run([text](Worker& w) { w.sendText(text); });
}

void FakeCameraServer::dropClients()
{
    run([](Worker& w) { w.drop(); });
}

QImage FakeCameraServer::picture(qint64 index, QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    // At 320 wide the bar is 20 wide, so picture 5 has it from x = 100 to 119. The place repeats
    // after 16 pictures.
    const int bar = qMax(4, size.width() / 16);
    painter.fillRect(QRect(int(index % 16) * bar, 0, bar, size.height() / 8), Qt::white);
    return image;
}

// JPEG loses detail, so a decoded picture matches picture() only closely, not pixel for pixel.
QByteArray FakeCameraServer::jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

QByteArray FakeCameraServer::pngHeaderOnly(QSize size)
{
    // Signature, then an IHDR chunk (the size, 8-bit RGBA) and nothing more.
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    // Length, type, 13 data bytes and CRC make 25 bytes, 33 with the signature. Zero filling
    // already sets the last three data bytes: compression, filter and interlace.
    QByteArray ihdr(4 + 4 + 13 + 4, '\0');
    qToBigEndian<quint32>(13, reinterpret_cast<uchar*>(ihdr.data()));
    memcpy(ihdr.data() + 4, "IHDR", 4);
    qToBigEndian<quint32>(quint32(size.width()), reinterpret_cast<uchar*>(ihdr.data() + 8));
    qToBigEndian<quint32>(quint32(size.height()), reinterpret_cast<uchar*>(ihdr.data() + 12));
    ihdr[16] = 8;
    ihdr[17] = 6;
    // A PNG chunk's CRC covers type and data but not the length, hence 17 bytes from offset 4.
    const quint32 crc = brenwick::test::crc32(ihdr.mid(4, 17));
    qToBigEndian<quint32>(crc, reinterpret_cast<uchar*>(ihdr.data() + 21));
    bytes += ihdr;
    return bytes;
}

} // namespace fakemachine
