#pragma once

#include "machine/protocol/MachineConfig.h"
#include "ui/jobsetup/MachineDiagramRotaryMount.h"
#include "ui/jobsetup/ToolpathExtent.h"

// Where the stock sits in the rotary chuck and how close a four-axis
// toolpath may come to the rotary head. Machine X millimetres from the
// machine layout; program X is relative to the work origin, so a
// toolpath's lowest machine X is origin X + xmin.
namespace four_axis_clearance {

// How far the stock's left end reaches right of the head before the
// insertion depth is taken off.
constexpr double kStockReachFromHead = 42.0;
// The least distance between the head's right edge and the toolpath.
constexpr double kMinClearance = 45.0;
constexpr double kStandardDepthMax = 13.5;
constexpr double kOuterToothDepth = 5.0;
constexpr double kInnerToothDepth = 10.0;
constexpr double kTolerance = 1e-9;

// Standard jaws take the typed depth, held to 0 .. 13.5; the reverse jaws
// fix it by their clamping variant.
double insertionDepth(MachineDiagramRotaryMount mount, double typedDepth);

double rotaryHeadRightX(const MachineConfig& config);
double fourAxisOriginX(const MachineConfig& config);

// The X offset from the four-axis origin of the stock's left end.
double stockOriginOffsetX(const MachineConfig& config, double insertionDepth);

// True when the toolpath at this origin starts less than the clearance
// right of the head; never for a program without X extent.
bool isToolpathBelowClearance(const MachineConfig& config, double originX,
                              const ToolpathExtent& extent);

// The smallest X offset from the four-axis origin that keeps the
// toolpath's lowest X the clearance right of the head.
double recommendedOriginOffsetX(const MachineConfig& config, const ToolpathExtent& extent);

// The typed offset raised to the recommended one when it is lower; never
// lowered, and left alone for a program without X extent.
double raisedOriginOffsetX(const MachineConfig& config, const ToolpathExtent& extent,
                           double typedOffsetX);

} // namespace four_axis_clearance
