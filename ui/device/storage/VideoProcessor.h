#pragma once
// The camera stream's worker. It lives on the stream manager's thread and
// owns the WebSocket there: it opens the machine's camera address, asks for
// the stream once the handshake completes, decodes each binary message into
// a picture and opens the stream again 2 s after an unexpected drop, for as
// long as the machine keeps dropping it. Only stop or a newer start ends
// that loop.
//
// Threads: every slot runs on the worker's thread; others reach it only by
// queued calls. Each start and stop moves the generation on, and each
// handler checks that its sender is the current socket, so stale sockets and
// stale timers do nothing, without a lock. The mutex guards the target size
// only; the counters are atomic so that tests and the log may read them from
// any thread.
//
// Bounds: a message is capped at 8 MiB, a picture's header size is checked
// before decoding, and at most one decoded picture waits for the interface
// (FrameMailbox): frameReady announces a picture, whose receiver takes the
// newest with takeFrame(); pictures arriving before that replace it.

#include "ui/device/storage/DelayedCall.h"
#include "ui/device/storage/FrameMailbox.h"

#include <QAbstractSocket>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>

class QWebSocket;

class VideoProcessor : public QObject
{
    Q_OBJECT

public:
    explicit VideoProcessor(QObject* parent = nullptr);
    ~VideoProcessor() override;

    // Before the worker moves to its thread.
    void setDelayedCall(DelayedCall call) { m_delayedCall = std::move(call); }
    void setReconnectDelayMs(int ms) { m_reconnectDelayMs = ms; }
    void setNoFrameWarningMs(int ms) { m_noFrameWarningMs = ms; }

    QImage takeFrame() { return m_mailbox.take(); }
    bool hasPendingFrame() const { return m_mailbox.hasPending(); }
    // Decoded pictures replaced before the interface took them.
    qint64 droppedFrames() const { return m_mailbox.dropped(); }
    // Binary messages of the current start, decoded or not.
    qint64 framesReceived() const { return m_framesReceived; }
    // Messages that were no picture, too large or past the picture bounds.
    qint64 undecodableFrames() const { return m_undecodable; }
    QSize targetSize() const;
    quint32 generation() const { return m_generation; }

public slots:
    void start(const QString& url);
    void stop();
    void setTargetSize(QSize size);
    void onConnected();
    void onDisconnected();
    void onBinaryMessageReceived(const QByteArray& message);
    void onError(QAbstractSocket::SocketError error);
    void cleanupSocket();

signals:
    void frameReady(QImage image);
    void statusChanged(bool connected);
    void errorOccurred(QString msg);

private:
    bool fromCurrentSocket() const;
    void countUndecodable(qint64 bytes, const QByteArray& head, const QString& why);

    QWebSocket* m_socket = nullptr;
    bool m_userStopped = true;
    mutable QMutex m_sizeMutex;
    QSize m_targetSize{200, 150};
    QString m_url;
    std::atomic<qint64> m_framesReceived{0};
    std::atomic<qint64> m_undecodable{0};
    std::atomic<quint32> m_generation{0};
    FrameMailbox m_mailbox;
    DelayedCall m_delayedCall = timerDelayedCall();
    int m_reconnectDelayMs = 2000;
    int m_noFrameWarningMs = 10000;
};
