#pragma once
// A flag a user's change sets and a single-shot timer clears again: while
// it is set, status records leave the changed control alone. Every change
// arms a timer of its own; none is restarted or cancelled, so the first of
// two quick changes may clear the flag early, as the popups always did.

#include "base/TimerClock.h"

#include <memory>

class QObject;

class UserChangeHold
{
public:
    static constexpr int kDefaultHoldMs = 1500;

    explicit UserChangeHold(QObject* context) : m_context(context) {}

    void setClock(std::shared_ptr<TimerClock> clock) { m_clock = std::move(clock); }
    void setHoldMs(int milliseconds) { m_holdMs = milliseconds; }
    int holdMs() const { return m_holdMs; }

    bool isHeld() const { return *m_held; }
    void hold()
    {
        *m_held = true;
        std::shared_ptr<bool> held = m_held;
        m_clock->singleShot(m_holdMs, m_context, [held] { *held = false; });
    }

private:
    QObject* m_context;
    std::shared_ptr<TimerClock> m_clock = TimerClock::system();
    int m_holdMs = kDefaultHoldMs;
    std::shared_ptr<bool> m_held = std::make_shared<bool>(false);
};
