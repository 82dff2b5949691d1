#pragma once

#include "tests/support/WaitFor.h"

#include <QCoreApplication>

#include <chrono>
#include <functional>

namespace usbtest {

// The monitoring object's timer and the endpoints' queued calls need an
// application.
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

// Like waitUntil, but runs this thread's event loop meanwhile, for what
// reaches an object on this thread through queued calls.
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    return testwait::pumpUntil("the condition", condition, std::chrono::milliseconds(timeoutMs));
}

} // namespace usbtest
