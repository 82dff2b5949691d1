#pragma once
// How far the connected machine travels on X, Y and Z from machine zero, as
// its own configuration or its model tells. Not a number: nothing tells.
// The safety limits use it for the axes they leave at their built-in range
// (MachineTravelRange.h).

#include <limits>

struct MachineTravel
{
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
    double z = std::numeric_limits<double>::quiet_NaN();
};
