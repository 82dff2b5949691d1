#pragma once
// Whether a job the machine played came to its end. The machine reports
// the end by leaving its play; the job finished when the line it last
// played reached the program's last motion line, nobody stopped or ended
// it from the page, and it did not halt in an alarm. A plain value.

#include "machine/protocol/CNCState.h"

class JobEndWatch
{
public:
    // A record of the playing job at `line`; `lastMotionLine` is the
    // program's, 0 when unknown.
    void onPlaying(int line, int lastMotionLine)
    {
        if (lastMotionLine > 0 && line >= lastMotionLine)
            reachedEnd = true;
    }
    // Stop or End from the page: what follows is no finish.
    void onStoppedByUser() { stopped = true; }
    // A record that does not play. True exactly when it ends a job that
    // played since the last such record and that job finished; every such
    // record starts the watch anew.
    bool settle(bool jobWasShown, CNCState state)
    {
        const bool finished = jobWasShown && reachedEnd && !stopped && state != CNCState::Alarm;
        reachedEnd = false;
        stopped = false;
        return finished;
    }
    bool hasReachedEnd() const { return reachedEnd; }

private:
    bool reachedEnd = false;
    bool stopped = false;
};
