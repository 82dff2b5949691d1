/*
 * Builds each configuration in the same order: withExtent() fills the bounds, then the flags for
 * the requested operation are switched on. Fields an operation does not use keep the defaults of
 * OperationRunConfig.
 */
#include "ui/jobsetup/TaskFlowRunConfigs.h"

namespace {

OperationRunConfig withExtent(const ProgramExtent& extent, bool fourAxis)
{
    OperationRunConfig config;
    config.dXMin = extent.xMin;
    config.dYMin = extent.yMin;
    config.dXMax = extent.xMax;
    config.dYMax = extent.yMax;
    config.b4Axis = fourAxis;
    return config;
}

// Needs the extent to be in the config already, as it subtracts the stored minimum. With reference
// 1, an X offset of 10 and a dXMin of 4 give a dProbeX of 6; with another reference it stays 10.
void setProbePoint(OperationRunConfig& config, int originRef, double offsetX, double offsetY)
{
    config.nProbeOrigin = originRef;
    config.dProbeX = originRef == 1 ? offsetX - config.dXMin : offsetX;
    config.dProbeY = originRef == 1 ? offsetY - config.dYMin : offsetY;
}

} // namespace

OperationRunConfig scanMarginRunConfig(const ProgramExtent& extent, bool fourAxis)
{
    OperationRunConfig config = withExtent(extent, fourAxis);
    config.bScanMargin = true;
    return config;
}

OperationRunConfig zProbeRunConfig(const ProgramExtent& extent, bool fourAxis, int originRef,
                                   double offsetX, double offsetY)
{
    OperationRunConfig config = withExtent(extent, fourAxis);
    config.bZProbe = true;
    setProbePoint(config, originRef, offsetX, offsetY);
    return config;
}

OperationRunConfig autoLevelingRunConfig(const ProgramExtent& extent, bool fourAxis, int nx, int ny,
                                         int clearanceHeight, int zProbeOriginRef,
                                         double zProbeOffsetX, double zProbeOffsetY)
{
    OperationRunConfig config = withExtent(extent, fourAxis);
    // Levelling switches the Z probe on as well, so the probe point has to be filled in too.
    config.bZProbe = true;
    config.bAutoLevel = true;
    config.nLevelPointsX = nx;
    config.nLevelPointsY = ny;
    config.dLevelHeight = static_cast<double>(clearanceHeight);
    setProbePoint(config, zProbeOriginRef, zProbeOffsetX, zProbeOffsetY);
    return config;
}
