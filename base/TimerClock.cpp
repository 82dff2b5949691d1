#include "base/TimerClock.h"

#include <QPointer>
#include <QTimer>

namespace {

// A child of the context, so that it follows the context to another thread.
class QtTimer final : public TimerClock::Timer
{
public:
    QtTimer(QObject* context, std::function<void()> onTimeout) : m_timer(new QTimer(context))
    {
        m_timer->setSingleShot(false);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, context, std::move(onTimeout));
    }
    ~QtTimer() override { delete m_timer.data(); }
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

class SystemTimerClock final : public TimerClock
{
public:
    std::int64_t now() const override { return m_steady->now(); }
    std::unique_ptr<Timer> repeatingTimer(QObject* context,
                                          std::function<void()> onTimeout) override
    {
        return std::make_unique<QtTimer>(context, std::move(onTimeout));
    }
    void singleShot(int milliseconds, QObject* context, std::function<void()> task) override
    {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(task));
    }

private:
    std::shared_ptr<Clock> m_steady = Clock::steady();
};

} // namespace

std::shared_ptr<TimerClock> TimerClock::system()
{
    static const std::shared_ptr<TimerClock> clock = std::make_shared<SystemTimerClock>();
    return clock;
}
