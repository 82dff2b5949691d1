#pragma once
// The side, order and layer strategy of a cut along outlines, held alike by
// the 2D contour (and the tangential cut that shares its fields) and the 3D
// contour. Each operation keeps its own JSON keys for them.

#include "model/OperationEnums.h"

struct ContourSettings
{
    ContourPosition position{};
    double positionOffset = 0.0;
    WorkDirection workDirection{};
    PathOrder pathOrder{};
    // Layer strategy: false one pass per depth step, true a spiral.
    bool useHelix = false;
    double helixStartOffset = 0.0;
    // Retract strategy: false directly, true spirally.
    bool useHelixRetract = false;
    double retractLayerDepth = 2.0;
};
