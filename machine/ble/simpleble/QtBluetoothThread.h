#pragma once
// The one thread on which the Qt Bluetooth backend keeps its Qt objects.
// Calls from other threads post their work there; blocking ones wait for
// its result with a deadline, so no caller nests an event loop. Work posted
// from the thread itself runs at once (callbacks run there).

#include <QObject>
#include <QThread>

#include <chrono>
#include <functional>
#include <memory>

class ThreadCallRelay;

namespace SimpleBLE {

class QtBluetoothThread
{
public:
    QtBluetoothThread();
    ~QtBluetoothThread();
    QtBluetoothThread(const QtBluetoothThread&) = delete;
    QtBluetoothThread& operator=(const QtBluetoothThread&) = delete;

    // The object Qt objects of the backend are parented to or moved next to.
    QObject* context() const;
    bool onThread() const { return QThread::currentThread() == &thread; }

    // Runs work there and returns without waiting.
    void post(std::function<void()> work);
    // Runs work there and waits for it (not for what it starts).
    void run(const std::function<void()>& work);

private:
    QThread thread;
    ThreadCallRelay* anchor = nullptr;
};

} // namespace SimpleBLE
