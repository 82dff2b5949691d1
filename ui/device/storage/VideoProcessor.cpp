/*
 * Receives pictures over a WebSocket: start opens the connection, onConnected asks for the stream
 * with the text "start_stream", and each binary message is decoded and posted to a mailbox, with
 * frameReady announcing it when the post calls for that. A dropped connection is reopened after a
 * delay unless stop was called. start and stop both raise m_generation, so a delayed call holding
 * an earlier number can tell that it is out of date. The socket handlers likewise ignore signals
 * that do not come from the current socket.
 */
#include "ui/device/storage/VideoProcessor.h"

#include "ui/device/storage/VideoFrameDecode.h"

#include <QDebug>
#include <QMetaType>
#include <QMutexLocker>
#include <QNetworkProxy>
#include <QThread>
#include <QUrl>
#include <QWebSocket>

namespace {

void registerSocketTypes()
{
    // Runs once per process; a queued signal can carry a socket state or error only after its type
    // is registered.
    static const bool registered = [] {
        qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
        qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

VideoProcessor::VideoProcessor(QObject* parent) : QObject(parent)
{
    registerSocketTypes();
}

VideoProcessor::~VideoProcessor()
{
    cleanupSocket();
}

QSize VideoProcessor::targetSize() const
{
    // The lock lets one thread read the size while another sets it.
    QMutexLocker lock(&m_sizeMutex);
    return m_targetSize;
}

void VideoProcessor::setTargetSize(QSize size)
{
    // An empty or negative size is ignored, and the last usable one stays.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    QMutexLocker lock(&m_sizeMutex);
    m_targetSize = size;
}

bool VideoProcessor::fromCurrentSocket() const
{
    // sender() is set only inside a slot that a signal has invoked, so a handler called directly
    // counts as not current and returns.
    return m_socket && sender() == m_socket;
}

void VideoProcessor::cleanupSocket()
{
    if (!m_socket)
        return;
    // Disconnected first: the aborted socket never reaches a handler again.
    m_socket->disconnect(this);
    // abort() drops the connection without a closing handshake. Deletion waits for the event loop
    // in case the socket is still delivering a signal, and the null pointer makes a second call do
    // nothing.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void VideoProcessor::start(const QString& url)
{
    qDebug() << "[Video] VideoProcessor::start url:" << url << QThread::currentThread()
             << (m_socket ? "exists" : "null");
    // Outdates whatever an earlier start left waiting. If this start takes number 5, a drop
    // schedules a retry for 5; a stop then makes it 6, and the retry does nothing.
    const quint32 generation = ++m_generation;
    m_userStopped = false;
    m_url = url;
    m_framesReceived = 0;
    cleanupSocket();

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // Both caps are set before open(), so they hold from the first message.
    m_socket->setMaxAllowedIncomingFrameSize(VideoFrameDecode::kMaxMessageBytes);
    m_socket->setMaxAllowedIncomingMessageSize(VideoFrameDecode::kMaxMessageBytes);
    connect(m_socket, &QWebSocket::connected, this, &VideoProcessor::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &VideoProcessor::onDisconnected);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this,
            &VideoProcessor::onBinaryMessageReceived);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &VideoProcessor::onError);
    connect(m_socket, &QWebSocket::stateChanged, this, [](QAbstractSocket::SocketState state) {
        qDebug() << "[Video] socket stateChanged:" << state;
    });
    connect(m_socket, &QWebSocket::textMessageReceived, this,
            [](const QString& text) { qDebug() << "[Video] textMessageReceived:" << text; });
    m_socket->open(QUrl(url, QUrl::TolerantMode));
    qDebug() << "[Video] VideoProcessor::start after open, state:" << m_socket->state();

    m_delayedCall(m_noFrameWarningMs, this, [this, generation] {
        // Stays quiet after a stop, after a newer start, or once any binary message has come, even
        // one that did not decode.
        if (m_userStopped || generation != m_generation || m_framesReceived != 0)
            return;
        qWarning() << "[Video] 10s elapsed but NO frame received." << (m_socket != nullptr)
                   << (m_socket ? m_socket->state() : QAbstractSocket::UnconnectedState) << m_url;
    });
}

void VideoProcessor::onConnected()
{
    if (!fromCurrentSocket())
        return;
    qDebug() << "[Video] Connected, sending start_stream. peer:" << m_socket->peerAddress();
    const qint64 sent = m_socket->sendTextMessage(QStringLiteral("start_stream"));
    qDebug() << "[Video] sendTextMessage(start_stream) returned:" << sent;
    emit statusChanged(true);
}

void VideoProcessor::onDisconnected()
{
    if (!fromCurrentSocket())
        return;
    qDebug() << "[Video] Disconnected." << m_socket->closeCode() << m_socket->closeReason()
             << m_socket->errorString() << m_framesReceived.load() << m_userStopped;
    // A message past the cap ends the connection before any byte of it
    // reaches us; it is counted like a picture that would not decode.
    if (m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
        countUndecodable(-1, QByteArray(), m_socket->closeReason());
    // Reports only connections that ended by themselves: start and stop cut the old socket's
    // signals before aborting it, so they do not pass through here.
    emit statusChanged(false);
    // A directly connected receiver of statusChanged may just have called stop, so the flag is
    // read after the signal.
    if (m_userStopped)
        return;
    const quint32 generation = m_generation;
    qDebug() << "[Video] stream dropped unexpectedly. Reconnecting in 2 seconds... gen:"
             << generation;
    // The retry remembers the generation of the dropped connection. start raises the number, so of
    // several retries waiting with the same one, only the first goes ahead.
    m_delayedCall(m_reconnectDelayMs, this, [this, generation] {
        if (!m_userStopped && generation == m_generation) {
            start(m_url);
            return;
        }
        qDebug() << "[Video] reconnect cancelled: userStopped:" << m_userStopped
                 << "gen:" << generation << "currentGen:" << m_generation.load();
    });
}

// A size of -1 stands for a message refused by the size cap, whose bytes never arrived.
void VideoProcessor::countUndecodable(qint64 bytes, const QByteArray& head, const QString& why)
{
    qWarning() << "[Video] frame decode FAILED, bytes:" << bytes << "head:" << head << why;
    ++m_undecodable;
}

void VideoProcessor::onBinaryMessageReceived(const QByteArray& message)
{
    if (!fromCurrentSocket())
        return;
    QString why;
    const QImage image = VideoFrameDecode::decode(message, &why);
    const qint64 count = ++m_framesReceived;
    const bool decoded = !image.isNull();
    // Logs the first message, each hundredth and each failure, which keeps a steady stream from
    // filling the log.
    if (count == 1 || count % 100 == 0 || !decoded)
        qDebug() << "[Video] frame #" << count << "bytes:" << message.size()
                 << "decoded:" << decoded << "size:" << image.size();
    if (!decoded) {
        countUndecodable(message.size(), VideoFrameDecode::head(message), why);
        return;
    }
    if (m_mailbox.post(image))
        emit frameReady(image);
}

// Reports the error and leaves the socket as it is; reconnecting belongs to onDisconnected.
void VideoProcessor::onError(QAbstractSocket::SocketError error)
{
    if (!fromCurrentSocket())
        return;
    const QString text = m_socket ? m_socket->errorString() : QStringLiteral("Unknown");
    qWarning() << "[Video] WebSocket Error:" << error << text
               << "state:" << (m_socket ? m_socket->state() : QAbstractSocket::UnconnectedState)
               << "url:" << m_url;
    emit errorOccurred(text);
}

void VideoProcessor::stop()
{
    qDebug() << "[Video] VideoProcessor::stop, socket:" << (m_socket != nullptr)
             << (m_socket ? m_socket->state() : QAbstractSocket::UnconnectedState)
             << m_framesReceived.load();
    // A retry already waiting is cancelled by either mark. If a new start clears the flag before
    // the delay ends, the raised generation still stops the old retry from opening a second
    // connection.
    m_userStopped = true;
    ++m_generation;
    cleanupSocket();
}
