#pragma once
// Runs a task once after a delay, in the thread of a context object and
// only while that object lives. The workers' reconnection and warning
// timers go through it, so tests can hold and fire them when they choose.

#include <QObject>
#include <QTimer>

#include <functional>

using DelayedCall = std::function<void(int delayMs, QObject* context, std::function<void()> task)>;

// A coarse single-shot timer bound to the context.
inline DelayedCall timerDelayedCall()
{
    return [](int delayMs, QObject* context, std::function<void()> task) {
        QTimer::singleShot(delayMs, Qt::CoarseTimer, context, std::move(task));
    };
}
