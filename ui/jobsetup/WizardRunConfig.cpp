/*
 * Maps the wizard's settings onto a run configuration; values of a disabled probe or levelling
 * step are not copied and keep their defaults.
 */
#include "ui/jobsetup/WizardRunConfig.h"

#include "ui/jobsetup/MachiningTaskConfig.h"

OperationRunConfig wizardRunConfig(const MachiningTaskConfig& config, const ProgramExtent& extent,
                                   bool fourAxis)
{
    OperationRunConfig run;
    run.dXMin = extent.xMin;
    run.dYMin = extent.yMin;
    run.dXMax = extent.xMax;
    run.dYMax = extent.yMax;
    run.bZProbe = config.zProbeEnabled;
    if (config.zProbeEnabled) {
        // Reference 1 shifts the point by the program's lowest corner: an offset of 10 with xMin
        // -5 gives 15.
        const bool fromWorkOrigin = config.zProbeOriginRef == 1;
        run.dProbeX = config.zProbeOffsetX - (fromWorkOrigin ? extent.xMin : 0.0);
        run.dProbeY = config.zProbeOffsetY - (fromWorkOrigin ? extent.yMin : 0.0);
        run.nProbeOrigin = config.zProbeOriginRef;
    }
    run.b4Axis = fourAxis;
    run.bAutoLevel = config.levelingEnabled;
    if (config.levelingEnabled) {
        run.nLevelPointsX = config.levelingNx;
        run.nLevelPointsY = config.levelingNy;
        run.dLevelHeight = config.clearanceHeight;
    }
    run.bScanMargin = config.scanMarginEnabled;
    return run;
}
