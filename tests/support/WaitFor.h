#pragma once
// Waiting on state in tests. A test that needs something to have happened
// waits until a predicate says it has; it never sleeps for a guessed time.
// The limit only ends a test that hangs, so it is generous, and a wait that
// runs out names what it waited for.
//
// pumpUntil turns this thread's Qt event loop while it waits (queued signals,
// timers and sockets of objects on this thread keep going); pollUntil leaves
// the event loop alone, for state that other threads change or for a test
// that wants this thread's events to stay queued meanwhile.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testwait {

// Ends a hung test; no healthy test comes near it, however loaded the machine:
// a wait that takes a few seconds alone took over thirty beside a full
// build (load 70 on fifteen cores).
constexpr std::chrono::milliseconds kLimit{120000};

namespace detail {

inline testing::AssertionResult timedOut(const std::string& what, std::chrono::milliseconds limit)
{
    return testing::AssertionFailure()
           << "gave up after " << limit.count() << " ms waiting for: " << what;
}

} // namespace detail

// Runs this thread's event loop until `done` holds.
inline testing::AssertionResult pumpUntil(const std::string& what,
                                          const std::function<bool()>& done,
                                          std::chrono::milliseconds limit = kLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The tick wakes the blocking event loop so that the predicate is looked
    // at again even when nothing else happens on this thread.
    QTimer tick;
    const bool ticking = QAbstractEventDispatcher::instance() != nullptr;
    if (ticking)
        tick.start(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return done() ? testing::AssertionSuccess() : detail::timedOut(what, limit);
        if (ticking)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // poll interval
    }
    return testing::AssertionSuccess();
}

// Looks at `done` until it holds, without running any event loop.
inline testing::AssertionResult pollUntil(const std::string& what,
                                          const std::function<bool()>& done,
                                          std::chrono::milliseconds limit = kLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return done() ? testing::AssertionSuccess() : detail::timedOut(what, limit);
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // poll interval
    }
    return testing::AssertionSuccess();
}

// Runs this thread's event loop until a timer armed now for `milliseconds`
// has fired. Qt fires a thread's precise timers in the order of their
// deadlines, so by then every precise timer armed earlier on this thread
// with a delay no longer than this one has run: a test that wants to see
// that some timed step did not happen waits past the step's timer this way.
inline testing::AssertionResult pumpPastTimers(int milliseconds)
{
    bool fired = false;
    QTimer fence;
    fence.setSingleShot(true);
    fence.setTimerType(Qt::PreciseTimer);
    QObject::connect(&fence, &QTimer::timeout, [&fired] { fired = true; });
    fence.start(milliseconds);
    return pumpUntil(
        "a timer of " + std::to_string(milliseconds) + " ms", [&] { return fired; },
        kLimit + std::chrono::milliseconds(milliseconds));
}

} // namespace testwait
