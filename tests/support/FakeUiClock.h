#pragma once
// A UiClock that tests drive: time moves only by advance(), and the pointer
// stands where the test puts it. Due timers fire in time order (a timer
// started or stopped by a callback takes effect at once), each as often as
// its interval fits.

#include "widgets/UiClock.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <map>

class FakeUiClock : public UiClock
{
public:
    int startTimer(int milliseconds, std::function<void()> onTimeout) override
    {
        const int id = ++lastId;
        timers[id] = Timer{milliseconds, current + milliseconds, std::move(onTimeout)};
        return id;
    }

    void stopTimer(int id) override { timers.erase(id); }

    QPoint cursorPos() const override { return cursor; }
    std::int64_t now() const override { return current; }

    void advance(int milliseconds)
    {
        const long long end = current + milliseconds;
        for (;;) {
            int next = 0;
            long long due = end + 1;
            for (const auto& entry : timers)
                if (entry.second.due < due) {
                    due = entry.second.due;
                    next = entry.first;
                }
            if (!next)
                break;
            current = due;
            Timer& timer = timers[next];
            timer.due += timer.interval > 0 ? timer.interval : 1;
            const std::function<void()> fire = timer.onTimeout;
            fire();
        }
        current = end;
    }

    int running() const { return static_cast<int>(timers.size()); }

    QPoint cursor{-10000, -10000};

private:
    struct Timer
    {
        int interval = 0;
        long long due = 0;
        std::function<void()> onTimeout;
    };
    std::map<int, Timer> timers;
    long long current = 0;
    int lastId = 0;
};

// The pointer over widgets as the window system reports it, with the fake
// clock's cursor kept in step: tests of hover behaviour place the pointer
// without a real mouse.
namespace fakepointer {

inline void moveOver(FakeUiClock& clock, QWidget* widget)
{
    const QPoint local = widget->rect().center();
    clock.cursor = widget->mapToGlobal(local);
    QMouseEvent move(QEvent::MouseMove, local, clock.cursor, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

inline void enter(FakeUiClock& clock, QWidget* widget)
{
    const QPoint local = widget->rect().center();
    clock.cursor = widget->mapToGlobal(local);
    QEnterEvent enter(local, local, clock.cursor);
    QApplication::sendEvent(widget, &enter);
}

// The pointer leaves `widget` for the global point `to`.
inline void leave(FakeUiClock& clock, QWidget* widget, QPoint to)
{
    clock.cursor = to;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

inline QPoint centreOf(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

} // namespace fakepointer
