#include "machine/ble/simpleble/QtBluetoothThread.h"

#include "machine/protocol/ThreadCallRelay.h"

namespace SimpleBLE {

QtBluetoothThread::QtBluetoothThread()
{
    thread.setObjectName(QStringLiteral("BluetoothBackend"));
    anchor = new ThreadCallRelay;
    anchor->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, anchor, &QObject::deleteLater);
    // Returns once the thread can take the first call, so that no caller
    // posts to it before its event loop exists.
    ThreadCallRelay::startThread(&thread);
}

QtBluetoothThread::~QtBluetoothThread()
{
    // Ended from within, after the work already handed over; from outside
    // when it can take no call (at exit, the application object gone).
    if (!anchor->quitThread())
        thread.quit();
    thread.wait();
}

QObject* QtBluetoothThread::context() const
{
    return anchor;
}

void QtBluetoothThread::post(std::function<void()> work)
{
    anchor->post(std::move(work));
}

void QtBluetoothThread::run(const std::function<void()>& work)
{
    // The relay runs it at once on the thread itself; from elsewhere the
    // work and what it writes for the caller cross under its mutex, which
    // the thread sanitizer follows. The callers catch inside their work.
    anchor->call(work);
}

} // namespace SimpleBLE
