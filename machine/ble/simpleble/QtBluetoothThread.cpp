#include "machine/ble/simpleble/QtBluetoothThread.h"

#include <QMetaObject>

namespace SimpleBLE {

QtBluetoothThread::QtBluetoothThread()
{
    thread.setObjectName(QStringLiteral("BluetoothBackend"));
    anchor = new QObject;
    anchor->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, anchor, &QObject::deleteLater);
    thread.start();
}

QtBluetoothThread::~QtBluetoothThread()
{
    thread.quit();
    thread.wait();
}

void QtBluetoothThread::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(anchor, std::move(work), Qt::QueuedConnection);
}

void QtBluetoothThread::run(const std::function<void()>& work)
{
    if (onThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(anchor, work, Qt::BlockingQueuedConnection);
}

} // namespace SimpleBLE
