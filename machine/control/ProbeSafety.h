#pragma once
// The check before a run's preparation touches the work: a margin scan,
// Z probe or levelling moves the machine over the program's extent at the
// current work origin, so it may start only without an emergency stop and
// with that extent inside the X and Y travel ranges.

#include "machine/protocol/CNCStatus.h"

#include <QString>

class SafetyManager;

struct ProbeArea
{
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// Empty when the preparation may run; otherwise the reason, for the user.
QString probeRunRefusal(const SafetyManager& safety, const CNCStatus& status,
                        const ProbeArea& extent);
