#pragma once
// The camera stream as the Device page holds it: a thread of its own for
// the life of the manager and the worker (VideoProcessor) on it. The
// manager lives on the interface thread and reaches the worker only by
// queued calls; the worker's reports arrive here queued and go out again
// as the manager's signals. The worker is deleted when the thread ends,
// which the destructor waits for.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThread>

#include <functional>

class VideoProcessor;

class VideoStreamManager : public QObject
{
    Q_OBJECT

public:
    // `prepare` sees the worker before it moves to its thread (timers).
    explicit VideoStreamManager(QObject* parent = nullptr);
    explicit VideoStreamManager(const std::function<void(VideoProcessor&)>& prepare,
                                QObject* parent = nullptr);
    ~VideoStreamManager() override;

    void setUrl(const QString& url) { m_url = url; }
    const QString& url() const { return m_url; }
    void connectToStream();
    // The worker stops on its thread; the loss is reported here at once.
    void disconnectFromStream();
    void updateSize(QSize size);
    // For reading its counters; reach its slots only by queued calls.
    VideoProcessor* worker() const { return m_worker; }

signals:
    void newFrameReceived(QImage frame);
    void connectionStatusChanged(bool connected);
    void operateStart(QString url);
    void operateStop();

private:
    void takeFrame();

    QThread m_thread;
    QString m_url;
    VideoProcessor* m_worker = nullptr;
};
