#pragma once
// Shared pieces of the video tests: the log lines a test looked for, and
// delayed calls held until a test fires them on their context's thread.

#include "ui/device/storage/DelayedCall.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace videotest {

// Collects every toolkit message while it lives, from any thread, and
// passes it on.
class LogCapture
{
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { instance() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    bool contains(const QString& text) const
    {
        QMutexLocker lock(&mutex());
        for (const QString& line : m_lines)
            if (line.contains(text))
                return true;
        return false;
    }
    int count(const QString& text) const
    {
        QMutexLocker lock(&mutex());
        int n = 0;
        for (const QString& line : m_lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QtMessageHandler previous = nullptr;
        {
            QMutexLocker lock(&mutex());
            if (instance()) {
                instance()->m_lines << message;
                previous = instance()->m_previous;
            }
        }
        // Passed on, so that a failing test's output tells its story.
        if (previous)
            previous(type, context, message);
    }
    static LogCapture*& instance()
    {
        static LogCapture* current = nullptr;
        return current;
    }
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    QtMessageHandler m_previous;
    QStringList m_lines;
};

// Delayed calls that wait for the test: fire(i) runs the i-th on its
// context's thread, queued, if the context still lives.
class HeldCalls
{
public:
    DelayedCall delayedCall()
    {
        return [this](int delayMs, QObject* context, std::function<void()> task) {
            QMutexLocker lock(&m_mutex);
            m_calls.push_back({delayMs, context, std::move(task)});
        };
    }
    int size() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_calls.size());
    }
    int delayOf(int index) const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls.at(size_t(index)).delayMs;
    }
    // The index of the last call held with `delayMs`, or -1.
    int lastWithDelay(int delayMs) const
    {
        QMutexLocker lock(&m_mutex);
        for (int i = int(m_calls.size()) - 1; i >= 0; --i)
            if (m_calls[size_t(i)].delayMs == delayMs)
                return i;
        return -1;
    }
    void fire(int index)
    {
        QMutexLocker lock(&m_mutex);
        ASSERT_GE(index, 0) << "no such held call";
        ASSERT_LT(index, int(m_calls.size())) << "no such held call";
        Call call = m_calls[size_t(index)];
        if (call.context)
            QMetaObject::invokeMethod(call.context.data(), call.task, Qt::QueuedConnection);
    }

private:
    struct Call
    {
        int delayMs;
        QPointer<QObject> context;
        std::function<void()> task;
    };
    mutable QMutex m_mutex;
    std::vector<Call> m_calls;
};

} // namespace videotest
