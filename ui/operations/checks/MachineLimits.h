#pragma once
// What the machine can do, as far as an operation's settings must respect
// it: the stricter of the project's machine record and the safety limits
// file the machine connection keeps ("safety_limits.json"). A value of 0 is
// unknown and limits nothing.

#include <QString>

struct ProjectInfo;
struct SafetyLimitsRead;
struct cam_MachineInfo;

struct MachineLimits
{
    double maxFeedRate = 0.0; // mm/min
    double maxRpm = 0.0;
    double zTravel = 0.0; // mm
    // A rotary job measures Z from the axis, not from a table: no Z rule.
    bool fourAxis = false;
};

// The stricter of each value; a file that is missing or unreadable adds
// nothing (its loader's defaults are no limits of this machine).
MachineLimits stricterMachineLimits(const cam_MachineInfo& machine, bool fourAxis,
                                    const SafetyLimitsRead& file);

// Reads the file at `limitsPath` afresh; never writes or creates it.
MachineLimits readMachineLimits(const ProjectInfo& project, const QString& limitsPath);

// The open project's limits with the machine connection's file.
MachineLimits currentMachineLimits();
