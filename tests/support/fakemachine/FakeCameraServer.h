#pragma once
// The machine's camera on loopback: a WebSocket server on 127.0.0.1 at an
// ephemeral port, served by a thread of its own so that a test may block
// its interface thread while pictures arrive. A client's "start_stream"
// starts a flow of JPEG pictures drawn in code (a plain field of the
// current colour with a white bar whose place names the picture's number),
// the size changing from one picture to the next. Scripted faults: garbage,
// any binary message, drops, and a server that takes the connection but
// never finishes the handshake.
//
// Every call is thread-safe; calls are carried out on the server's thread
// in order.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class QObject;

namespace fakemachine {

class FakeCameraServer
{
public:
    enum class Handshake { Answered, NeverAnswered };

    explicit FakeCameraServer(Handshake handshake = Handshake::Answered);
    ~FakeCameraServer();
    FakeCameraServer(const FakeCameraServer&) = delete;
    FakeCameraServer& operator=(const FakeCameraServer&) = delete;

    quint16 port() const { return m_port; }
    QString url() const;

    // Pictures every `intervalMs` to each client that asked for the stream;
    // 0 (the default) sends none until sendPictures.
    void setStreamInterval(int intervalMs);
    void setColour(const QColor& colour);
    // `count` pictures at once to every client, sizes changing around `size`.
    void sendPictures(int count, QSize size = QSize(320, 240));
    void sendBinary(const QByteArray& bytes);
    void sendText(const QString& text);
    // Aborts every client connection, or for a server that never answers,
    // closes the connection it holds.
    void dropClients();

    int connections() const { return m_connections; }
    int startRequests() const { return m_startRequests; }
    int clients() const { return m_clients; }
    qint64 picturesSent() const { return m_picturesSent; }

    // One picture as the server draws it; tests compare against it.
    static QImage picture(qint64 index, QSize size, const QColor& colour);
    static QByteArray jpeg(const QImage& image);
    // A picture file of a few bytes whose header declares `size`.
    static QByteArray pngHeaderOnly(QSize size);

private:
    class Worker;
    void run(const std::function<void(Worker&)>& task);

    QThread m_thread;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_startRequests{0};
    std::atomic<int> m_clients{0};
    std::atomic<qint64> m_picturesSent{0};
};

} // namespace fakemachine
