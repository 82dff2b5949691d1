#include "ui/device/storage/FrameMailbox.h"

#include <QMutexLocker>

bool FrameMailbox::post(const QImage& frame)
{
    QMutexLocker lock(&m_mutex);
    const bool wasEmpty = !m_pending;
    if (!wasEmpty)
        ++m_dropped;
    m_frame = frame;
    m_pending = true;
    return wasEmpty;
}

QImage FrameMailbox::take()
{
    QMutexLocker lock(&m_mutex);
    QImage frame = m_frame;
    m_frame = QImage();
    m_pending = false;
    return frame;
}

bool FrameMailbox::hasPending() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

qint64 FrameMailbox::dropped() const
{
    QMutexLocker lock(&m_mutex);
    return m_dropped;
}
