#include "machine/ble/BleWorker.h"

#include "machine/ble/BleContext.h"
#include "machine/ble/BleWorkerThread.h"

#include <QMetaObject>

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
    workerThread->start(QThread::InheritPriority);
    started = true;
}

void BleWorker::shutdown()
{
    if (!started || !workerThread)
        return;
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
    bool enabled = false;
    QMetaObject::invokeMethod(context, "queryBluetoothHardwareEnabled",
                              Qt::BlockingQueuedConnection, Q_RETURN_ARG(bool, enabled));
    return enabled;
}
