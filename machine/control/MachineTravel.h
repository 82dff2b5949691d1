#pragma once
// Where the connected machine travels on X, Y and Z, in its own frame, as
// its configuration and its model tell. Machine zero is where it homes, so
// the travel runs from there over the table: on the fake machine and the
// machines it stands for, X from -375.158 to 0 and Y from -249.568 to 0.
// An end that is not a number: nothing tells it, and the safety limits'
// own end holds. The safety limits use it for the axes they leave at their
// built-in range (MachineTravelRange.h). A window with a reason why
// nothing tells its travel (`unknown`) is one no move may be checked
// against: moves on that axis are refused with the reason, rather than
// held to a placeholder the machine does not have.

#include <cmath>
#include <limits>
#include <string>

struct TravelWindow
{
    double min = std::numeric_limits<double>::quiet_NaN();
    double max = std::numeric_limits<double>::quiet_NaN();
    std::string unknown;

    bool known() const { return std::isfinite(min) || std::isfinite(max); }
};

struct MachineTravel
{
    TravelWindow x;
    TravelWindow y;
    TravelWindow z;
};
