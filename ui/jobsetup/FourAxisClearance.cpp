/*
 * Works out, in machine X, where the rotary head ends, where the chucked stock begins and how far
 * right the work origin must lie. The functions keep no state, and every distance builds on
 * rotaryHeadRightX.
 */
#include "ui/jobsetup/FourAxisClearance.h"

#include "ui/jobsetup/MachineLayout.h"

#include <algorithm>
#include <cmath>

namespace four_axis_clearance {

double insertionDepth(MachineDiagramRotaryMount mount, double typedDepth)
{
    switch (mount) {
    case MachineDiagramRotaryMount::Standard:
        // A NaN from a bad field falls to the deepest seat, its default.
        if (std::isnan(typedDepth))
            return kStandardDepthMax;
        return std::clamp(typedDepth, 0.0, kStandardDepthMax);
    case MachineDiagramRotaryMount::ReverseInnerTooth:
        return kInnerToothDepth;
    default:
        return kOuterToothDepth;
    }
}

double rotaryHeadRightX(const MachineConfig& config)
{
    return config.anchor1X - config.anchorWidth + machine_layout::rotaryHeadLength(config);
}

double fourAxisOriginX(const MachineConfig& config)
{
    return config.anchor1X + config.rotationOffsetX;
}

double stockOriginOffsetX(const MachineConfig& config, double depth)
{
    return rotaryHeadRightX(config) + kStockReachFromHead - depth - fourAxisOriginX(config);
}

bool isToolpathBelowClearance(const MachineConfig& config, double originX,
                              const ToolpathExtent& extent)
{
    if (!extent.hasXExtent())
        return false;
    // With the head ending at 100 and xmin at -5, the origin must be at least 150; at 149 the path
    // starts at 144, below 145. The tolerance keeps rounding from flagging an origin placed
    // exactly at the recommended spot.
    return rotaryHeadRightX(config) + kMinClearance > originX + extent.xmin + kTolerance;
}

double recommendedOriginOffsetX(const MachineConfig& config, const ToolpathExtent& extent)
{
    return rotaryHeadRightX(config) + kMinClearance - extent.xmin - fourAxisOriginX(config);
}

double raisedOriginOffsetX(const MachineConfig& config, const ToolpathExtent& extent,
                           double typedOffsetX)
{
    if (!extent.hasXExtent())
        return typedOffsetX;
    const double recommended = recommendedOriginOffsetX(config, extent);
    return recommended > typedOffsetX + kTolerance ? recommended : typedOffsetX;
}

} // namespace four_axis_clearance
