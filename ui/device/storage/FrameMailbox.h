#pragma once
// The one picture a worker thread holds for the user-interface thread. A
// picture posted while the last one has not been taken replaces it and
// counts as dropped, so a busy interface never lets pictures queue up.
// Thread-safe: the worker posts, the interface takes.

#include <QImage>
#include <QMutex>

class FrameMailbox
{
public:
    // True when the box was empty: the poster then tells the taker, who
    // has not been told of a picture since its last take.
    bool post(const QImage& frame);
    // The newest picture, or a null one; the box is empty afterwards.
    QImage take();
    bool hasPending() const;
    qint64 dropped() const;

private:
    mutable QMutex m_mutex;
    QImage m_frame;
    bool m_pending = false;
    qint64 m_dropped = 0;
};
