#pragma once
// The checks before a probe touches the work. A run's preparation (margin
// scan, Z probe, levelling) moves the machine over the program's extent at
// the current work origin; a probing cycle starts where the machine stands
// and reaches out by its start offsets and down by its depth. Either may
// start only without an emergency stop, with numbers that are finite, and
// with everything it reaches inside the travel ranges.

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

// How far a probing cycle reaches from the machine position it starts at:
// out to either side by the start offsets, down by the depth. The command
// sends the values' magnitudes, so their signs do not matter.
struct ProbeCycleReach
{
    double startOffsetX = 0;
    double startOffsetY = 0;
    double depth = 0;
    // The probe's diameter; only checked to be a number.
    double diameter = 0;
};

// Empty when the preparation may run; otherwise the reason, for the user.
QString probeRunRefusal(const SafetyManager& safety, const CNCStatus& status,
                        const ProbeArea& extent);

// Empty when the probing cycle may start; otherwise the reason, for the
// user.
QString probeCycleRefusal(const SafetyManager& safety, const CNCStatus& status,
                          const ProbeCycleReach& reach);
