#include "widgets/UiClock.h"

#include <QCursor>
#include <QTimer>

#include <map>

namespace {

class SystemUiClock : public UiClock
{
public:
    ~SystemUiClock() override
    {
        for (auto& entry : m_timers)
            delete entry.second;
    }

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
    std::map<int, QTimer*> m_timers;
    int m_lastId = 0;
};

} // namespace

std::shared_ptr<UiClock> UiClock::system()
{
    static const std::shared_ptr<UiClock> clock = std::make_shared<SystemUiClock>();
    return clock;
}
