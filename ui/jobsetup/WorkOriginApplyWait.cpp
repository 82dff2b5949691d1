/*
 * Judges each status and tick of a wait against the target and the limit, with the time handed in
 * by the caller and every ending clearing the flag that keeps later calls idle.
 */
#include "ui/jobsetup/WorkOriginApplyWait.h"

#include "ui/jobsetup/WorkOriginArithmetic.h"

void WorkOriginApplyWait::begin(const QPointF& target, std::int64_t nowMs)
{
    pendingTarget = target;
    startMs = nowMs;
    waiting = true;
}

void WorkOriginApplyWait::cancel()
{
    waiting = false;
}

WorkOriginApplyWait::Outcome WorkOriginApplyWait::onStatus(const QPointF& currentOrigin)
{
    // A status still queued after the wait ended changes nothing.
    if (!waiting)
        return Outcome::Idle;
    if (!work_origin::originsMatch(currentOrigin, pendingTarget))
        return Outcome::Waiting;
    waiting = false;
    return Outcome::Matched;
}

WorkOriginApplyWait::Outcome WorkOriginApplyWait::onTick(const QPointF& currentOrigin,
                                                         std::int64_t nowMs)
{
    // The match is tested before the limit, so an origin seen at 3100 ms still counts as Matched.
    const Outcome outcome = onStatus(currentOrigin);
    if (outcome != Outcome::Waiting)
        return outcome;
    // At 2999 ms the wait goes on; at 3000 ms it times out.
    if (nowMs - startMs < limitMs)
        return Outcome::Waiting;
    waiting = false;
    return Outcome::TimedOut;
}
