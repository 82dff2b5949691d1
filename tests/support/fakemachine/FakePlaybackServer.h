#pragma once
// The machine's recorded-video playback on loopback: a WebSocket server on
// 127.0.0.1 at an ephemeral port, on a thread of its own, speaking the
// machine's JSON playback commands over the videos it was given. One
// client plays at a time: a second client's "open" preempts the first.
// Each frame is a small PNG whose colour names its index (frameImage,
// indexOf), so a test can tell which frame a picture is.
//
// Frames flow by themselves every `interval` milliseconds while a session
// plays, or only when a test calls sendFrames (interval 0, the default).
// Every call is thread-safe and carried out on the server's thread.

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <vector>

namespace fakemachine {

class FakePlaybackServer
{
public:
    FakePlaybackServer();
    ~FakePlaybackServer();
    FakePlaybackServer(const FakePlaybackServer&) = delete;
    FakePlaybackServer& operator=(const FakePlaybackServer&) = delete;

    quint16 port() const { return m_port; }
    QString url() const;

    // A duration below 0 is the frames' playing time.
    void addVideo(const QString& path, int totalFrames, double framePeriodUs,
                  double durationMs = -1);
    void setFrameInterval(int intervalMs);
    // Whether "meta" is followed by a "play" reply and frames (default true).
    void setAutoPlay(bool autoPlay);
    // The next command of this name is answered with `reply` instead.
    void scriptReply(const QString& cmd, const QJsonObject& reply);
    // `count` frames to the playing client from its position (fewer at the
    // end, which sends "eos").
    void sendFrames(int count);
    void sendText(const QString& text);
    void sendBinary(const QByteArray& bytes);
    void dropClients();

    // Each command received, as its JSON text, oldest first.
    QStringList commands() const;
    QJsonObject lastCommand(const QString& cmd) const;
    int commandCount(const QString& cmd) const;
    int connections() const { return m_connections; }
    int position() const { return m_position; }
    int framesSent() const { return m_framesSent; }

    static QImage frameImage(int index);
    static QByteArray framePng(int index);
    // The index a frameImage stands for, or -1.
    static int indexOf(const QImage& image);

private:
    class Worker;
    void run(const std::function<void(Worker&)>& task) const;

    QThread m_thread;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_position{0};
    std::atomic<int> m_framesSent{0};
};

} // namespace fakemachine
