/*
 * Drives one playback session by sending JSON commands as text and receiving JSON replies and
 * binary pictures. start opens the socket, onConnected sends "open", and the replies fill in the
 * session id, frame count and duration that seeking and progress rely on. The handlers share
 * m_state, m_noReconnect, m_preempted and m_waitForPlayResponse, which decide what a new
 * connection sends, whether a dropped one is retried and whether arriving pictures are discarded.
 * stop forgets the session and position, while a preemption keeps the current frame for the next
 * start.
 */
#include "ui/device/storage/VideoPreviewManager.h"

#include "ui/device/storage/VideoFrameDecode.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QMetaType>
#include <QNetworkProxy>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>

namespace {

constexpr int kNormalClosure = 1000;

// Gives a command its fixed sequence number, or 0 if the table lacks it. A jump is sent as "play"
// and so also carries 2.
int sequenceOf(const QString& cmd)
{
    static const struct
    {
        const char* cmd;
        int seq;
    } table[] = {{"open", 1}, {"play", 2}, {"pause", 3}, {"resume", 4}, {"stop", 6}};
    for (const auto& row : table)
        if (cmd == QLatin1String(row.cmd))
            return row.seq;
    return 0;
}

void registerTypes()
{
    // The function-local static makes the registration run once, however many players are made.
    // Queued signals and calls can carry these types between threads only after they are
    // registered.
    static const bool registered = [] {
        qRegisterMetaType<VideoPreviewManager::PlayState>("VideoPreviewManager::PlayState");
        qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
        qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

VideoPreviewManager::VideoPreviewManager(QObject* parent) : QObject(parent)
{
    registerTypes();
}

VideoPreviewManager::~VideoPreviewManager()
{
    if (!m_socket)
        return;
    // Handlers are cut off first, so closing the socket cannot call back into an object that is
    // being destroyed.
    m_socket->disconnect(this);
    if (socketConnected())
        m_socket->close(QWebSocketProtocol::CloseCode(kNormalClosure));
    delete m_socket;
}

QByteArray VideoPreviewManager::command(const QString& cmd, const QString& sessionId,
                                        const QJsonObject& extra)
{
    // The extra values go in first, so the fixed keys win over any of the same name. "open"
    // carries no session id, since the id comes from the machine's replies.
    QJsonObject object = extra;
    object.insert(QStringLiteral("ns"), QStringLiteral("vpreview"));
    object.insert(QStringLiteral("cmd"), cmd);
    object.insert(QStringLiteral("seq"), sequenceOf(cmd));
    if (cmd != QLatin1String("open"))
        object.insert(QStringLiteral("session_id"), sessionId);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool VideoPreviewManager::socketConnected() const
{
    return m_socket && m_socket->isValid() && m_socket->state() == QAbstractSocket::ConnectedState;
}

void VideoPreviewManager::setState(PlayState state)
{
    // Setting the current state again emits nothing, so a reply that confirms a state already set
    // locally causes no second signal.
    if (state == m_state)
        return;
    m_state = state;
    emit playStateChanged(state);
}

void VideoPreviewManager::send(const QString& cmd, const QJsonObject& extra)
{
    if (!m_socket)
        return;
    m_socket->sendTextMessage(QString::fromUtf8(command(cmd, m_sessionId, extra)));
}

void VideoPreviewManager::closeSocketLater()
{
    if (!m_socket)
        return;
    // This runs inside the socket's own message signal, so deletion waits for the event loop while
    // the pointer is dropped at once. The disconnected signal stays connected and may still
    // arrive; both callers set m_noReconnect first, so it starts no retry.
    m_socket->close(QWebSocketProtocol::CloseCode(kNormalClosure));
    m_socket->deleteLater();
    m_socket = nullptr;
}

void VideoPreviewManager::setVideoPath(QString path)
{
    m_videoPath = path;
}

void VideoPreviewManager::start(QString url)
{
    m_url = url;
    // Allows automatic reconnection again after a pause, stop, end of file or preemption turned it
    // off.
    m_noReconnect = false;
    m_waitForPlayResponse = false;
    // From Paused, start continues the session instead of opening a new one; the url stored above
    // serves a later reconnect.
    if (m_state == Paused) {
        send(QStringLiteral("resume"));
        // Users are not told: the player's own controls already show play.
        m_state = Playing;
        return;
    }
    if (m_state != Connecting)
        setState(Connecting);
    if (m_socket) {
        // Without this, the old socket's disconnected signal would reach onDisconnected and
        // replace the Connecting state just set with Stopped.
        m_socket->disconnect(this);
        if (socketConnected())
            m_socket->close(QWebSocketProtocol::CloseCode(kNormalClosure));
        delete m_socket;
        m_socket = nullptr;
    }
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->setMaxAllowedIncomingFrameSize(VideoFrameDecode::kMaxMessageBytes);
    m_socket->setMaxAllowedIncomingMessageSize(VideoFrameDecode::kMaxMessageBytes);
    connect(m_socket, &QWebSocket::connected, this, &VideoPreviewManager::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &VideoPreviewManager::onDisconnected);
    connect(m_socket, &QWebSocket::binaryMessageReceived, this,
            &VideoPreviewManager::onBinaryMessageReceived);
    connect(m_socket, &QWebSocket::textMessageReceived, this,
            &VideoPreviewManager::onTextMessageReceived);
    // QWebSocket::error names both a getter and a signal, so the signal's overload has to be
    // picked explicitly.
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &VideoPreviewManager::onError);
    m_socket->open(QUrl(url, QUrl::TolerantMode));
}

void VideoPreviewManager::onConnected()
{
    switch (m_state) {
    case Connecting:
    case Preempted:
        send(QStringLiteral("open"), QJsonObject{{QStringLiteral("path"), m_videoPath}});
        break;
    case Paused:
        send(QStringLiteral("resume"));
        break;
    default:
        qDebug() << "onConnected: unexpected state:" << m_state;
        break;
    }
}

void VideoPreviewManager::onTextMessageReceived(QString message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    if (!document.isObject()) {
        qWarning() << "Playback reply is not valid JSON:" << message.left(200);
        return;
    }
    const QJsonObject reply = document.object();
    // A reply without "err" counts as success. An error reply is only reported, its text taken
    // from "message" or else "msg", and leaves the session and state as they were.
    if (reply.value(QStringLiteral("err")).toInt(0) != 0) {
        QString text = reply.value(QStringLiteral("message")).toString();
        if (text.isEmpty())
            text = reply.value(QStringLiteral("msg")).toString();
        if (text.isEmpty())
            text = QCoreApplication::translate("VideoPreviewManager", "Unknown server error");
        qWarning() << "Server error received, message:" << text;
        emit serverErrorReceived(text);
        return;
    }
    m_sessionId = reply.value(QStringLiteral("session_id")).toString();
    m_lastRsp = reply.value(QStringLiteral("rsp")).toString();
    if (m_lastRsp == QLatin1String("open")) {
        m_totalFrames = reply.value(QStringLiteral("total_frames")).toInt();
        m_width = reply.value(QStringLiteral("width")).toInt();
        m_height = reply.value(QStringLiteral("height")).toInt();
    } else if (m_lastRsp == QLatin1String("meta")) {
        m_totalFrames = reply.value(QStringLiteral("total_frames")).toInt();
        m_framePeriodUs = reply.value(QStringLiteral("frame_period_us")).toDouble();
        m_durationMs = reply.value(QStringLiteral("duration_ms")).toDouble();
        m_firstFrameIndex = reply.value(QStringLiteral("first_frame_index")).toInt();
        // After a preemption the old position must outlive the new session's meta reply, because
        // it is the place to resume from.
        if (!m_preempted)
            m_currentFrame = m_firstFrameIndex;
        emit durationChanged(int(m_durationMs));
        if (m_preempted && m_totalFrames > 0) {
            // Keeps the remembered position inside the file: with 300 frames, position 300 becomes
            // 299.
            m_currentFrame = std::clamp(m_currentFrame, 0, m_totalFrames - 1);
            send(QStringLiteral("play"),
                 QJsonObject{{QStringLiteral("from_frame"), m_currentFrame}});
            m_waitForPlayResponse = true;
            qDebug() << "Preempted resume, seek to frame:" << m_currentFrame;
        }
    } else if (m_lastRsp == QLatin1String("play")) {
        m_preempted = false;
        m_waitForPlayResponse = false;
        // If the reply names its starting frame, that replaces the position assumed when the jump
        // was sent.
        if (reply.contains(QStringLiteral("from_frame")))
            m_currentFrame = reply.value(QStringLiteral("from_frame")).toInt();
        setState(Playing);
        emit seekAcknowledged();
        qDebug() << "Play response received, resume streaming";
    } else if (m_lastRsp == QLatin1String("pause")) {
        setState(Paused);
    } else if (m_lastRsp == QLatin1String("eos")) {
        qDebug() << "Video reached end";
        m_sessionId.clear();
        m_noReconnect = true;
        closeSocketLater();
        setState(Stopped);
    } else if (m_lastRsp == QLatin1String("preempted")) {
        // The state changes before the socket closes, because onDisconnected and onError leave
        // Preempted alone but turn any other state into Stopped.
        setState(Preempted);
        m_preempted = true;
        m_noReconnect = true;
        closeSocketLater();
    }
}

void VideoPreviewManager::onBinaryMessageReceived(QByteArray message)
{
    // Pictures arriving now may belong to the place before a jump; counting them would move
    // m_currentFrame away from the target.
    if (m_waitForPlayResponse)
        return;
    const QImage image = VideoFrameDecode::decode(message);
    if (image.isNull()) {
        ++m_undecodable;
        return;
    }
    // Counts each decoded picture, even one replaced in the mailbox before it is taken, so the
    // position follows the stream and not the display.
    ++m_currentFrame;
    if (m_durationMs > 0) {
        // Frames times microseconds per frame, divided by 1000, is the playing time in
        // milliseconds: frame 150 at 40000 us is 6000 ms, or 0.5 of a 12000 ms video. The cap
        // holds progress at 1 if the count runs past the duration.
        const double p = (double(m_currentFrame) * m_framePeriodUs / 1000.0) / m_durationMs;
        emit progressChanged(float(std::min(p, 1.0)));
    }
    if (m_mailbox.post(image))
        emit frameReady(image);
}

void VideoPreviewManager::seekToPercent(float percent)
{
    // Without a connection, a session and a known frame count, the request is dropped silently.
    if (!socketConnected() || m_sessionId.isEmpty() || m_totalFrames < 1)
        return;
    // The argument is a fraction, not a number up to 100: 0.25 of 1200 frames asks for frame 300.
    const int frame = int(float(m_totalFrames) * percent);
    send(QStringLiteral("play"), QJsonObject{{QStringLiteral("from_frame"), frame}});
    m_waitForPlayResponse = true;
    m_currentFrame = frame;
    setState(Playing);
}

void VideoPreviewManager::prepareSeek()
{
    // Discards pictures ahead of the seek itself. Nothing is sent here, so this lasts until a
    // "play" reply, start, stop, a disconnect or an error clears the flag.
    m_waitForPlayResponse = true;
    qDebug() << "prepareSeek: m_waitForPlayResponse =" << m_waitForPlayResponse;
}

void VideoPreviewManager::pause()
{
    // A connection lost while paused is therefore not retried.
    m_noReconnect = true;
    send(QStringLiteral("pause"));
    setState(Paused);
}

void VideoPreviewManager::resume()
{
    send(QStringLiteral("resume"));
    setState(Playing);
}

void VideoPreviewManager::stop()
{
    // Flag and state are set before the socket is touched, so a disconnected signal raised by the
    // close changes nothing and starts no retry. The "stop" command has to go out before the
    // close.
    m_noReconnect = true;
    setState(Stopped);
    if (m_socket) {
        if (socketConnected()) {
            send(QStringLiteral("stop"));
            m_socket->close(QWebSocketProtocol::CloseCode(kNormalClosure));
        }
        m_socket->disconnect(this);
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // The path and url are kept for a later start; clearing the position and m_preempted makes
    // that start begin afresh instead of resuming.
    m_totalFrames = 0;
    m_currentFrame = 0;
    m_framePeriodUs = 0;
    m_durationMs = 0;
    m_firstFrameIndex = 0;
    m_sessionId.clear();
    m_preempted = false;
    m_waitForPlayResponse = false;
}

void VideoPreviewManager::onDisconnected()
{
    m_waitForPlayResponse = false;
    if (m_state == Preempted) {
        qDebug() << "Preempted disconnect, keep Preempted state";
        return;
    }
    setState(Stopped);
    if (m_noReconnect || m_url.isEmpty())
        return;
    qDebug() << "Video stream dropped unexpectedly. Reconnecting in 2 seconds...";
    m_delayedCall(m_reconnectDelayMs, this, [this] {
        // The flag is read again when the delay ends, so a pause or stop during the wait cancels
        // the retry.
        if (!m_noReconnect)
            start(m_url);
    });
}

// Schedules no retry itself; that happens in onDisconnected alone.
void VideoPreviewManager::onError(QAbstractSocket::SocketError error)
{
    const QString text = m_socket ? m_socket->errorString() : QStringLiteral("Unknown");
    qDebug() << "WebSocket Error:" << error << text;
    emit errorOccurred(text);
    m_waitForPlayResponse = false;
    if (m_state == Preempted)
        qDebug() << "Preempted error, keep Preempted state";
    else
        setState(Stopped);
}
