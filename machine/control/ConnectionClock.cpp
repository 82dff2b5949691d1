#include "machine/control/ConnectionClock.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

namespace {

// A child of the context, so that it follows the context to another thread.
class QtTimer final : public ConnectionClock::Timer
{
public:
    QtTimer(QObject* context, std::function<void()> onTimeout) : m_timer(new QTimer(context))
    {
        m_timer->setSingleShot(false);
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

class SystemClock final : public ConnectionClock
{
public:
    int64_t now() const override { return QDateTime::currentMSecsSinceEpoch(); }
    std::unique_ptr<Timer> repeatingTimer(QObject* context,
                                          std::function<void()> onTimeout) override
    {
        return std::make_unique<QtTimer>(context, std::move(onTimeout));
    }
    void singleShot(int milliseconds, QObject* context, std::function<void()> task) override
    {
        QTimer::singleShot(milliseconds, context, std::move(task));
    }
};

} // namespace

std::shared_ptr<ConnectionClock> ConnectionClock::system()
{
    static const std::shared_ptr<ConnectionClock> clock = std::make_shared<SystemClock>();
    return clock;
}
