#pragma once
// The run configurations that the machining-task flow asks for. Each starts
// from the program's extent and whether the program is a four-axis one; a
// probe point given from the work origin (reference 1) is moved to the path
// origin by the program's lowest corner, so the record always holds it
// relative to the path origin.

#include "ui/jobsetup/OperationRunConfig.h"

struct ProgramExtent
{
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

OperationRunConfig scanMarginRunConfig(const ProgramExtent& extent, bool fourAxis);
OperationRunConfig zProbeRunConfig(const ProgramExtent& extent, bool fourAxis, int originRef,
                                   double offsetX, double offsetY);
OperationRunConfig autoLevelingRunConfig(const ProgramExtent& extent, bool fourAxis, int nx, int ny,
                                         int clearanceHeight, int zProbeOriginRef,
                                         double zProbeOffsetX, double zProbeOffsetY);
