#pragma once
// The user's choices for one run on the machine: the program's extent,
// the preparation steps (margin scan, Z probe, auto-levelling) with their
// parameters, and whether the program drives the rotary axis. A plain
// value that travels by value through queued signals.

#include <QMetaType>

struct OperationRunConfig
{
    double dXMin = 0;
    double dYMin = 0;
    double dXMax = 0;
    double dYMax = 0;
    // The Z-probe point, relative to the path origin.
    double dProbeX = 0;
    double dProbeY = 0;
    bool bZProbe = false;
    // Where the user gave the probe point from: 1 the work origin, 2 the
    // path origin. The run itself does not read it.
    int nProbeOrigin = 1;
    bool b4Axis = false;
    bool bAutoLevel = false;
    int nLevelPointsX = 5;
    int nLevelPointsY = 5;
    double dLevelHeight = 5.0;
    bool bScanMargin = false;
};

Q_DECLARE_METATYPE(OperationRunConfig)

// Registers the record under its own name for queued connections; safe to
// call more than once.
void registerOperationRunConfig();
