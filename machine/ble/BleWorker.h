#pragma once
// The process-wide owner of the BLE thread. Scanners and BluFi clients are
// made on the main thread and moved to thread() after ensureStarted; the
// machine controller shuts the thread down when it cleans up, and a later
// ensureStarted starts a fresh one. ensureStarted and shutdown are not
// locked: they are called from the main thread only.

#include <functional>

class BleContext;
class BleWorkerThread;
class QObject;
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
    // Runs `fn` for `object`, which lives on the BLE thread, on that thread
    // while the caller waits (at once from that thread). False when it did
    // not run: the object lives elsewhere (on a thread since shut down, say),
    // or the application object is gone at exit; a blocking queued call
    // would wait for ever in both.
    bool runForBleObject(const QObject* object, const std::function<void()>& fn);

    BleWorker(const BleWorker&) = delete;
    BleWorker& operator=(const BleWorker&) = delete;

private:
    BleWorker() = default;
    ~BleWorker();

    BleWorkerThread* workerThread = nullptr;
    BleContext* context = nullptr;
    bool started = false;
};
