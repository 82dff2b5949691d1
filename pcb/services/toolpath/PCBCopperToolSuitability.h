#pragma once
// The widest candidate cutting width that reaches every clearance, isolates
// every copper island and leaves no noticeable clearance uncut.

#include "pcb/services/toolpath/PCBWideToolCoverage.h"

#include <QString>

struct PCBCopperToolSuitability
{
    bool ok = false;
    // Index into the caller's width list; -1 when none passed.
    int suitableIndex = -1;
    // Filled for the coverage width; its `ok` means measured.
    PCBWideToolCoverage coverage;
    QString error;
};
