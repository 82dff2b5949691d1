/*
 * Plays numbered frames to a WebSocket client from a worker object that lives on its own thread.
 * The public calls hand a task to that thread through run() and wait for it, so the worker's
 * sockets, timer and session state are touched by one thread and need no lock. A client's "open"
 * picks a video and makes that client the player; frames then leave through sendFrames, driven by
 * the timer or by a test. Counters that tests read directly are atomics in the owner, which the
 * worker updates.
 */
#include "tests/support/fakemachine/FakePlaybackServer.h"

#include <QBuffer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QMap>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

namespace fakemachine {

// Holds the server and the session. Apart from the constructor, its methods must run on the
// server's thread, because the Qt timer and sockets belong to that thread.
class FakePlaybackServer::Worker : public QObject
{
    struct Video
    {
        int totalFrames = 0;
        double framePeriodUs = 0;
        double durationMs = 0;
    };

public:
    explicit Worker(FakePlaybackServer& owner) : m_owner(owner) {}

    quint16 listen()
    {
        // Created here and not in the constructor: listen() runs after the move to the thread, so
        // the timer and the server get that thread's event loop.
        m_timer = new QTimer(this);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { sendFrames(1); });
        m_server =
            new QWebSocketServer(QStringLiteral("playback"), QWebSocketServer::NonSecureMode, this);
        QObject::connect(m_server, &QWebSocketServer::newConnection, this, [this] { accept(); });
        // Port 0 lets the system choose a free port, which is read back below.
        m_server->listen(QHostAddress::LocalHost, 0);
        return m_server->serverPort();
    }

    void addVideo(const QString& path, int frames, double periodUs, double durationMs)
    {
        // A negative duration is worked out from the frames: 300 frames of 40000 us last 12000 ms.
        // A session already open keeps its own copy of the video, so adding the path again affects
        // later opens.
        m_videos[path] =
            Video{frames, periodUs, durationMs < 0 ? frames * periodUs / 1000.0 : durationMs};
    }
    void setInterval(int ms)
    {
        m_intervalMs = ms;
        updateTimer();
    }
    void setAutoPlay(bool on) { m_autoPlay = on; }
    void script(const QString& cmd, const QJsonObject& reply) { m_scripted[cmd] = reply; }

    void sendFrames(int count)
    {
        if (!m_player || !m_playing)
            return;
        for (int i = 0; i < count; ++i) {
            // The end is noticed on the attempt after the last frame: with 3 frames, sendFrames(3)
            // sends no "eos", and the fourth attempt does. Leaving by break still publishes the
            // position and flushes.
            if (m_position >= m_video.totalFrames) {
                reply(m_player, {{"rsp", "eos"}});
                m_playing = false;
                updateTimer();
                break;
            }
            m_player->sendBinaryMessage(framePng(m_position));
            ++m_position;
            ++m_owner.m_framesSent;
        }
        m_owner.m_position = m_position;
        m_player->flush();
    }

    void sendText(const QString& text)
    {
        for (QWebSocket* socket : m_sockets) {
            socket->sendTextMessage(text);
            socket->flush();
        }
    }
    void sendBinary(const QByteArray& bytes)
    {
        for (QWebSocket* socket : m_sockets) {
            socket->sendBinaryMessage(bytes);
            socket->flush();
        }
    }

    void drop()
    {
        for (QWebSocket* socket : m_sockets) {
            // Must come before abort(): the disconnected handler erases from m_sockets, which this
            // loop is walking. With the handler cut off, the deletion and the reset of the player
            // are done here instead.
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        }
        m_sockets.clear();
        m_player = nullptr;
        m_playing = false;
        updateTimer();
    }

    QStringList commands() const { return m_commands; }

private:
    void accept()
    {
        // One signal may stand for several waiting clients, so the queue is emptied until it gives
        // null.
        while (QWebSocket* socket = m_server->nextPendingConnection()) {
            ++m_owner.m_connections;
            m_sockets.push_back(socket);
            QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                             [this, socket](const QString& text) { onCommand(socket, text); });
            QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                m_sockets.erase(std::remove(m_sockets.begin(), m_sockets.end(), socket),
                                m_sockets.end());
                // Losing the player stops the play; another client leaving does not disturb it.
                if (m_player == socket) {
                    m_player = nullptr;
                    m_playing = false;
                    updateTimer();
                }
                socket->deleteLater();
            });
        }
    }

    void reply(QWebSocket* socket, QJsonObject object)
    {
        // An id given by the caller wins; before the first open there is none to add.
        if (!object.contains(QStringLiteral("session_id")) && !m_session.isEmpty())
            object.insert(QStringLiteral("session_id"), m_session);
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(object).toJson()));
        socket->flush();
    }

    void updateTimer()
    {
        // Called after changes to the play state or the interval. Interval 0 keeps the timer
        // stopped, and starting a running timer restarts its wait.
        if (m_playing && m_intervalMs > 0 && m_player)
            m_timer->start(m_intervalMs);
        else
            m_timer->stop();
    }

    void onCommand(QWebSocket* socket, const QString& text)
    {
        m_commands << text;
        const QJsonObject command = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString cmd = command.value(QStringLiteral("cmd")).toString();
        // A scripted reply is used once, goes out without a session id being added, and replaces
        // the command's effect: a scripted "open" starts no session. The command still counts in
        // m_commands.
        if (m_scripted.contains(cmd)) {
            QJsonObject scripted = m_scripted.take(cmd);
            socket->sendTextMessage(QString::fromUtf8(QJsonDocument(scripted).toJson()));
            socket->flush();
            return;
        }
        if (cmd == QLatin1String("open")) {
            open(socket, command.value(QStringLiteral("path")).toString());
            return;
        }
        // Beyond this point the commands act on the session, so a client that has not opened one,
        // or was preempted, gets an error.
        if (socket != m_player)
            return reply(socket, {{"err", 3}, {"msg", "no session"}});
        if (cmd == QLatin1String("play")) {
            // A missing from_frame reads as 0 and restarts the video. A value past the end is held
            // at totalFrames, so the next frame due is "eos".
            m_position = std::clamp(command.value(QStringLiteral("from_frame")).toInt(), 0,
                                    m_video.totalFrames);
            m_owner.m_position = m_position;
            m_playing = true;
            reply(socket, {{"rsp", "play"}, {"from_frame", m_position}});
        } else if (cmd == QLatin1String("pause")) {
            m_playing = false;
            reply(socket, {{"rsp", "pause"}});
        } else if (cmd == QLatin1String("resume")) {
            m_playing = true;
            reply(socket, {{"rsp", "play"}});
        } else if (cmd == QLatin1String("stop")) {
            // Sends no reply. The client has to open again before it can play.
            m_playing = false;
            m_player = nullptr;
            m_session.clear();
        }
        updateTimer();
    }

    void open(QWebSocket* socket, const QString& path)
    {
        // Checked first, so an unknown path leaves the current session playing.
        if (!m_videos.contains(path))
            return reply(socket, {{"err", 2}, {"msg", "file not found"}});
        // Sent before m_session changes, so the old client's notice carries its own session id.
        if (m_player && m_player != socket) {
            reply(m_player, {{"rsp", "preempted"}});
            m_player = nullptr;
        }
        m_video = m_videos.value(path);
        m_session = QStringLiteral("s%1").arg(++m_sessions);
        m_player = socket;
        m_position = 0;
        m_owner.m_position = 0;
        reply(socket, {{"rsp", "open"},
                       {"total_frames", m_video.totalFrames},
                       {"width", 64},
                       {"height", 48}});
        reply(socket, {{"rsp", "meta"},
                       {"total_frames", m_video.totalFrames},
                       {"frame_period_us", m_video.framePeriodUs},
                       {"duration_ms", m_video.durationMs},
                       {"first_frame_index", 0}});
        // Set after "open" and "meta" are sent. Frames leave from this same thread, so none can
        // slip in before the replies.
        m_playing = m_autoPlay;
        if (m_autoPlay)
            reply(socket, {{"rsp", "play"}, {"from_frame", 0}});
        updateTimer();
    }

    FakePlaybackServer& m_owner;
    QWebSocketServer* m_server = nullptr;
    QTimer* m_timer = nullptr;
    std::vector<QWebSocket*> m_sockets;
    QWebSocket* m_player = nullptr;
    QMap<QString, Video> m_videos;
    QMap<QString, QJsonObject> m_scripted;
    QStringList m_commands;
    Video m_video;
    QString m_session;
    int m_sessions = 0;
    // Index of the next frame to send, from 0 to totalFrames.
    int m_position = 0;
    bool m_playing = false;
    bool m_autoPlay = true;
    int m_intervalMs = 0;
};

FakePlaybackServer::FakePlaybackServer()
{
    m_thread.setObjectName(QStringLiteral("FakePlayback"));
    m_thread.start();
    // Made without a parent, since Qt does not move an object that has one. The blocking call
    // means the port is known when the constructor returns.
    m_worker = new Worker(*this);
    m_worker->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

FakePlaybackServer::~FakePlaybackServer()
{
    // The worker is deleted on its own thread, where its timer and sockets live. The thread's loop
    // has to be running for this call, so quit() comes after it.
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            m_worker->drop();
            delete m_worker;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString FakePlaybackServer::url() const
{
    return QStringLiteral("ws://127.0.0.1:%1/ws_preview").arg(m_port);
}

// Returns when the task is done, which lets commands() capture a local by reference. Calling it
// from the server's own thread would deadlock.
void FakePlaybackServer::run(const std::function<void(Worker&)>& task) const
{
    QMetaObject::invokeMethod(
        m_worker, [this, task] { task(*m_worker); }, Qt::BlockingQueuedConnection);
}

void FakePlaybackServer::addVideo(const QString& path, int totalFrames, double framePeriodUs,
                                  double durationMs)
{
    run([=](Worker& w) { w.addVideo(path, totalFrames, framePeriodUs, durationMs); });
}

void FakePlaybackServer::setFrameInterval(int intervalMs)
{
    run([=](Worker& w) { w.setInterval(intervalMs); });
}

void FakePlaybackServer::setAutoPlay(bool autoPlay)
{
    run([=](Worker& w) { w.setAutoPlay(autoPlay); });
}

void FakePlaybackServer::scriptReply(const QString& cmd, const QJsonObject& reply)
{
    run([=](Worker& w) { w.script(cmd, reply); });
}

void FakePlaybackServer::sendFrames(int count)
{
    run([=](Worker& w) { w.sendFrames(count); });
}

void FakePlaybackServer::sendText(const QString& text)
{
    run([=](Worker& w) { w.sendText(text); });
}

void FakePlaybackServer::sendBinary(const QByteArray& bytes)
{
    run([=](Worker& w) { w.sendBinary(bytes); });
}

void FakePlaybackServer::dropClients()
{
    run([](Worker& w) { w.drop(); });
}

QStringList FakePlaybackServer::commands() const
{
    QStringList result;
    run([&](Worker& w) { result = w.commands(); });
    return result;
}

QJsonObject FakePlaybackServer::lastCommand(const QString& cmd) const
{
    const QStringList all = commands();
    // Searches from the newest; no match gives an empty object.
    for (int i = all.size() - 1; i >= 0; --i) {
        const QJsonObject object = QJsonDocument::fromJson(all[i].toUtf8()).object();
        if (object.value(QStringLiteral("cmd")).toString() == cmd)
            return object;
    }
    return QJsonObject();
}

int FakePlaybackServer::commandCount(const QString& cmd) const
{
    int count = 0;
    for (const QString& text : commands())
        count += QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("cmd")) == cmd
                     ? 1
                     : 0;
    return count;
}

QImage FakePlaybackServer::frameImage(int index)
{
    QImage image(64, 48, QImage::Format_RGB32);
    // Red holds the low byte of the index, green the next, and blue is a fixed mark: 300 gives red
    // 44, green 1. Indices repeat after 65535.
    image.fill(qRgb(index & 0xFF, (index >> 8) & 0xFF, 0x80));
    return image;
}

QByteArray FakePlaybackServer::framePng(int index)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so indexOf can read the exact colour back after decoding.
    frameImage(index).save(&buffer, "PNG");
    return bytes;
}

int FakePlaybackServer::indexOf(const QImage& image)
{
    if (image.isNull())
        return -1;
    // The frame is one flat colour, so one pixel is enough: 44 | (1 << 8) is 300. Another blue
    // value means it is no such frame.
    const QRgb p = image.pixel(image.width() / 2, image.height() / 2);
    if (qBlue(p) != 0x80)
        return -1;
    return qRed(p) | (qGreen(p) << 8);
}

} // namespace fakemachine
