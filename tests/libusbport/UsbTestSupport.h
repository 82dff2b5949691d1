#pragma once

#include "WaitFor.h"

#include <QCoreApplication>

#include <chrono>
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

// Waits until the condition, which other threads change, holds; the default
// limit only ends a test that hangs. Returns whether it held.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    return testwait::pollUntil("the condition", condition, std::chrono::milliseconds(timeoutMs));
}

} // namespace usbtest
