#pragma once

#include <QObject>

class QThread;

// The process-wide Bluetooth LE worker: a thread running its own event loop,
// started on first use. The scanner that runs on it arrives with device
// discovery; shutdown is safe whether or not the worker ever started.
class BleWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr unsigned long kShutdownWaitMs = 3000;

    static BleWorker* instance();

    void ensureStarted();
    // When started and a thread exists: asks it to quit, waits up to 3000 ms
    // and forgets it. Otherwise nothing.
    void shutdown();
    bool isStarted() const { return m_started; }
    // The Bluetooth thread, null before ensureStarted. It hides
    // QObject::thread() on purpose: the worker object itself stays on the
    // thread that made it, and callers of this class mean the worker's.
    QThread* thread() const { return m_thread; }

private:
    BleWorker();
    ~BleWorker() override;

    QThread* m_thread = nullptr;
    bool m_started = false;
};
