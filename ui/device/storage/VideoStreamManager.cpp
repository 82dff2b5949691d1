/*
 * Puts the stream worker on its own thread and relays between it and the interface. Start and stop
 * requests leave as signals, which Qt queues because the receiver lives on another thread.
 * Pictures return in two steps: an announcement arrives, then takeFrame() fetches whatever the
 * worker's box holds at that moment.
 */
#include "ui/device/storage/VideoStreamManager.h"

#include "ui/device/storage/VideoProcessor.h"

VideoStreamManager::VideoStreamManager(QObject* parent)
    : VideoStreamManager([](VideoProcessor&) {}, parent)
{
}

VideoStreamManager::VideoStreamManager(const std::function<void(VideoProcessor&)>& prepare,
                                       QObject* parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("VideoStream"));
    // Created without a parent, since Qt refuses to move an object that has one to another thread;
    // the finished connection below deletes it instead.
    m_worker = new VideoProcessor;
    prepare(*m_worker);
    m_worker->moveToThread(&m_thread);
    // The announcement only wakes us: the worker's box holds the newest
    // picture, which may have replaced the one announced.
    connect(m_worker, &VideoProcessor::frameReady, this, &VideoStreamManager::takeFrame);
    connect(m_worker, &VideoProcessor::statusChanged, this,
            &VideoStreamManager::connectionStatusChanged);
    connect(this, &VideoStreamManager::operateStart, m_worker, &VideoProcessor::start);
    connect(this, &VideoStreamManager::operateStop, m_worker, &VideoProcessor::stop);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::InheritPriority);
}

VideoStreamManager::~VideoStreamManager()
{
    emit operateStop();
    m_thread.quit();
    m_thread.wait();
}

void VideoStreamManager::takeFrame()
{
    const QImage frame = m_worker->takeFrame();
    // Several announcements can queue up for one remaining picture; the first takes it and the
    // later ones find a null image.
    if (!frame.isNull())
        emit newFrameReceived(frame);
}

void VideoStreamManager::connectToStream()
{
    emit operateStart(m_url);
}

void VideoStreamManager::disconnectFromStream()
{
    emit operateStop();
    emit connectionStatusChanged(false);
}

void VideoStreamManager::updateSize(QSize size)
{
    QMetaObject::invokeMethod(m_worker, "setTargetSize", Qt::QueuedConnection, Q_ARG(QSize, size));
}
