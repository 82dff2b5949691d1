#include "machine/ble/BleWorker.h"

#include "machine/ble/BleContext.h"
#include "machine/ble/BleWorkerThread.h"

#include "machine/protocol/ThreadCallRelay.h"

BleWorker* BleWorker::instance()
{
    static BleWorker worker;
    return &worker;
}

BleWorker::~BleWorker()
{
    shutdown();
}

void BleWorker::ensureStarted()
{
    if (started)
        return;
    context = new BleContext;
    workerThread = new BleWorkerThread;
    context->moveToThread(workerThread);
    QObject::connect(workerThread, &QThread::finished, context, &QObject::deleteLater);
    QObject::connect(workerThread, &QThread::finished, workerThread, &QObject::deleteLater);
    // Set before the thread runs, which reads it (isBleThread): the start
    // orders the write before every read there.
    started = true;
    // Returns once the thread's event loop can take the first posted call.
    ThreadCallRelay::startThread(workerThread);
}

void BleWorker::shutdown()
{
    if (!started || !workerThread)
        return;
    // Ended from within, after the calls already handed to it (from outside
    // when it can take none, at exit), and waited for a bounded time: a
    // thread held by a long connect is let go.
    if (!context->postQuitThread())
        workerThread->quit();
    workerThread->wait(kShutdownWaitMs);
    // Both objects delete themselves through the finished connections: the
    // thread's own deleteLater lands in the main thread's loop, the context's
    // on the dying thread before its loop ends.
    workerThread = nullptr;
    context = nullptr;
    started = false;
}

QThread* BleWorker::thread() const
{
    return workerThread;
}

bool BleWorker::isRunning() const
{
    return started && workerThread && workerThread->isRunning();
}

bool BleWorker::isBleThread() const
{
    return started && workerThread && QThread::currentThread() == workerThread;
}

bool BleWorker::queryBluetoothHardwareEnabled()
{
    ensureStarted();
    if (isBleThread())
        return queryBluetoothHardwareEnabledSync();
    // A blocking call the thread sanitizer can follow: the answer crosses
    // back under the relay's mutex. Not run (the thread gone) reads as off.
    bool enabled = false;
    BleContext* answering = context;
    answering->call([&] { enabled = answering->queryBluetoothHardwareEnabled(); });
    return enabled;
}

bool BleWorker::runForBleObject(const QObject* object, const std::function<void()>& fn)
{
    if (!started || !context || !object || object->thread() != workerThread)
        return false;
    if (isBleThread()) {
        fn();
        return true;
    }
    return context->call(fn);
}
