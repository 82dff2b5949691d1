#include "widgets/UiClock.h"

#include <QCursor>
#include <QTimer>

#include <map>

namespace {

// Lives as long as the process; a timer still running at exit is left to
// the end of the process rather than deleted after the application object.
class SystemUiClock : public UiClock
{
public:
    std::int64_t now() const override { return m_steady->now(); }

    int startTimer(int milliseconds, std::function<void()> onTimeout) override
    {
        const int id = ++m_lastId;
        auto* timer = new QTimer();
        timer->setInterval(milliseconds);
        QObject::connect(timer, &QTimer::timeout, [fire = std::move(onTimeout)] { fire(); });
        m_timers[id] = timer;
        timer->start();
        return id;
    }

    void stopTimer(int id) override
    {
        const auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        // Stopped from inside its own callback too: deleted once control
        // returns to the event loop.
        it->second->stop();
        it->second->deleteLater();
        m_timers.erase(it);
    }

    QPoint cursorPos() const override { return QCursor::pos(); }

private:
    std::shared_ptr<Clock> m_steady = Clock::steady();
    std::map<int, QTimer*> m_timers;
    int m_lastId = 0;
};

} // namespace

std::shared_ptr<UiClock> UiClock::system()
{
    static const std::shared_ptr<UiClock> clock = std::make_shared<SystemUiClock>();
    return clock;
}
