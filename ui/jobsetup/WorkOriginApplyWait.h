#pragma once

#include <QPointF>

#include <cstdint>

// The wait for the machine to report a work origin that was just applied:
// the target, a monotonic start and the rule that decides each status and
// tick. Monotonic milliseconds, so a wall-clock step neither fails the wait
// early nor stretches it.
class WorkOriginApplyWait
{
public:
    enum class Outcome {
        Idle,
        Waiting,
        Matched,
        TimedOut,
    };

    static constexpr std::int64_t limitMs = 3000;

    void begin(const QPointF& target, std::int64_t nowMs);
    void cancel();
    bool isWaiting() const { return waiting; }
    QPointF target() const { return pendingTarget; }

    // A status with the machine's present origin: Matched ends the wait;
    // a mismatch waits on.
    Outcome onStatus(const QPointF& currentOrigin);
    // A tick: as a status, and TimedOut once the limit has passed without
    // a match.
    Outcome onTick(const QPointF& currentOrigin, std::int64_t nowMs);

private:
    QPointF pendingTarget;
    std::int64_t startMs = 0;
    bool waiting = false;
};
