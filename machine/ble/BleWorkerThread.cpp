/*
 * Runs a named thread whose event loop lasts until quit.
 */
#include "machine/ble/BleWorkerThread.h"

BleWorkerThread::BleWorkerThread(QObject* parent) : QThread(parent)
{
    setObjectName(QStringLiteral("BleWorker"));
}

void BleWorkerThread::run()
{
    exec();
}
