#pragma once
// The machining time of a running job: between two status records the
// time passed counts when the later record allows it. Times are a
// monotonic clock's milliseconds, which may start at 0, so the first
// record after a reset only marks the start.

#include <QtGlobal>

class JobElapsedTime
{
public:
    void reset()
    {
        elapsedSeconds = 0.0f;
        started = false;
    }
    void onRecord(qint64 nowMs, bool counts)
    {
        if (started && counts)
            elapsedSeconds += static_cast<float>(nowMs - lastRecordMs) / 1000.0f;
        lastRecordMs = nowMs;
        started = true;
    }
    float seconds() const { return elapsedSeconds; }

private:
    float elapsedSeconds = 0.0f;
    qint64 lastRecordMs = 0;
    bool started = false;
};
