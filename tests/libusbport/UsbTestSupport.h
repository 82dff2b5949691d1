#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace usbtest {

// The monitoring object runs a timer thread, which needs an application.
inline void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "usbport-test";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// Waits until the condition holds, at most timeoutMs; returns whether it held.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return condition();
        QThread::msleep(2);
    }
    return true;
}

} // namespace usbtest
