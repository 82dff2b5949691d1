#pragma once
// The process-wide owner of the BLE thread. Scanners and BluFi clients are
// made on the main thread and moved to thread() after ensureStarted; the
// machine controller shuts the thread down when it cleans up, and a later
// ensureStarted starts a fresh one. ensureStarted and shutdown are not
// locked: they are called from the main thread only.

class BleContext;
class BleWorkerThread;
class QThread;

class BleWorker
{
public:
    static constexpr unsigned long kShutdownWaitMs = 3000;

    static BleWorker* instance();

    void ensureStarted();
    // Asks the thread to quit, waits up to 3000 ms and forgets it (a thread
    // that did not finish deletes itself when it does).
    void shutdown();

    bool isStarted() const { return started; }
    // The BLE thread, null before ensureStarted.
    QThread* thread() const;
    bool isRunning() const;
    bool isBleThread() const;
    // Starts the worker; answered on the BLE thread (blocking the caller).
    bool queryBluetoothHardwareEnabled();

    BleWorker(const BleWorker&) = delete;
    BleWorker& operator=(const BleWorker&) = delete;

private:
    BleWorker() = default;
    ~BleWorker();

    BleWorkerThread* workerThread = nullptr;
    BleContext* context = nullptr;
    bool started = false;
};
