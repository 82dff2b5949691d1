/*
 * Implements the clock with QElapsedTimer for readings and QTimer for callbacks. Each repeating
 * timer is owned by its wrapper and is also a child of the context, so either may go first. The
 * callback is connected with the context as receiver, which ends it with the context.
 */
#include "ui/jobsetup/MonotonicClock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace {

// A child of the context, so that it follows the context to another thread.
class QtMonotonicTimer final : public MonotonicClock::Timer
{
public:
    QtMonotonicTimer(QObject* context, std::function<void()> onTimeout)
        : m_timer(new QTimer(context))
    {
        m_timer->setSingleShot(false);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, context, std::move(onTimeout));
    }
    // If the context went first, the pointer is already null and the delete does nothing.
    ~QtMonotonicTimer() override { delete m_timer.data(); }
    void start() override
    {
        if (m_timer)
            m_timer->start();
    }
    void stop() override
    {
        if (m_timer)
            m_timer->stop();
    }
    bool isActive() const override { return m_timer && m_timer->isActive(); }
    void setInterval(int milliseconds) override
    {
        if (m_timer)
            m_timer->setInterval(milliseconds);
    }

private:
    QPointer<QTimer> m_timer; // gone with the context
};

class SteadyClock final : public MonotonicClock
{
public:
    // The elapsed timer has no valid reading until it is started.
    SteadyClock() { m_start.start(); }
    std::int64_t now() const override { return m_start.elapsed(); }
    std::unique_ptr<Timer> repeatingTimer(QObject* context,
                                          std::function<void()> onTimeout) override
    {
        return std::make_unique<QtMonotonicTimer>(context, std::move(onTimeout));
    }
    void singleShot(int milliseconds, QObject* context, std::function<void()> task) override
    {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(task));
    }

private:
    QElapsedTimer m_start; // a monotonic source where the platform has one
};

} // namespace

std::shared_ptr<MonotonicClock> MonotonicClock::system()
{
    // Created once, on first use, so callers share one starting point and can compare their
    // readings.
    static const std::shared_ptr<MonotonicClock> clock = std::make_shared<SteadyClock>();
    return clock;
}
