#pragma once
// The client of a machine's recorded-video playback: one session over a
// WebSocket at the machine's /ws_preview. It opens a file by its machine
// path, learns the frame count and duration, turns the machine's binary
// messages into pictures and a progress fraction, and jumps, pauses,
// resumes and stops on request. The machine plays to one client at a time;
// a client that loses the channel is told it was preempted and keeps its
// place, so that the next start resumes there.
//
// Threads: made without a parent and moved to a thread of its owner's,
// which deletes it when that thread ends. Its slots run there; the owner
// invokes them queued by name and receives its signals queued. Every member
// is touched on that thread only, except the frame box and the counters,
// which are thread-safe.
//
// Bounds: messages are capped at 8 MiB and a picture's header size is
// checked before decoding; at most one decoded picture waits for the
// owner: frameReady announces one, the receiver takes the newest with
// takeFrame(), and pictures arriving before that replace it.

#include "ui/device/storage/DelayedCall.h"
#include "ui/device/storage/FrameMailbox.h"

#include <QAbstractSocket>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <atomic>

class QWebSocket;

class VideoPreviewManager : public QObject
{
    Q_OBJECT

public:
    enum PlayState { Stopped = 0, Connecting = 1, Playing = 2, Paused = 3, Preempted = 4 };
    Q_ENUM(PlayState)

    explicit VideoPreviewManager(QObject* parent = nullptr);
    ~VideoPreviewManager() override;

    // Before the player moves to its thread.
    void setDelayedCall(DelayedCall call) { m_delayedCall = std::move(call); }
    void setReconnectDelayMs(int ms) { m_reconnectDelayMs = ms; }

    QImage takeFrame() { return m_mailbox.take(); }
    qint64 droppedFrames() const { return m_mailbox.dropped(); }
    qint64 undecodableFrames() const { return m_undecodable; }

    // The command text the client sends: "ns", "cmd", "seq", the session
    // where the command carries one, and `extra`.
    static QByteArray command(const QString& cmd, const QString& sessionId,
                              const QJsonObject& extra = QJsonObject());

    // Read on the player's thread (or once it is idle): tests look at them.
    PlayState state() const { return m_state; }
    int currentFrame() const { return m_currentFrame; }
    int totalFrames() const { return m_totalFrames; }
    const QString& sessionId() const { return m_sessionId; }
    bool waitingForPlayResponse() const { return m_waitForPlayResponse; }

public slots:
    void start(QString url);
    void pause();
    void resume();
    void stop();
    void setVideoPath(QString path);
    void seekToPercent(float percent);
    void prepareSeek();
    void onConnected();
    void onDisconnected();
    void onTextMessageReceived(QString message);
    void onBinaryMessageReceived(QByteArray message);
    void onError(QAbstractSocket::SocketError error);

signals:
    void frameReady(QImage image);
    void progressChanged(float percent);
    void durationChanged(int durationMs);
    void playStateChanged(VideoPreviewManager::PlayState state);
    void serverErrorReceived(QString errMessage);
    void seekAcknowledged();
    void errorOccurred(QString msg);

private:
    void setState(PlayState state);
    void send(const QString& cmd, const QJsonObject& extra = QJsonObject());
    void closeSocketLater();
    bool socketConnected() const;

    QWebSocket* m_socket = nullptr;
    bool m_noReconnect = true;
    QString m_url;
    QString m_sessionId;
    QString m_lastRsp;
    int m_totalFrames = 0;
    int m_currentFrame = 0;
    double m_framePeriodUs = 0;
    double m_durationMs = 0;
    int m_firstFrameIndex = 0;
    int m_width = 0;
    int m_height = 0;
    QString m_videoPath;
    PlayState m_state = Stopped;
    bool m_preempted = false;
    bool m_waitForPlayResponse = false;
    FrameMailbox m_mailbox;
    std::atomic<qint64> m_undecodable{0};
    DelayedCall m_delayedCall = timerDelayedCall();
    int m_reconnectDelayMs = 2000;
};

Q_DECLARE_METATYPE(VideoPreviewManager::PlayState)
