#pragma once
// Whether the machine diagram should follow a work origin the status
// reports (machine position minus work position, X and Y): the first one
// always, later ones only once they moved by 0.001 mm or more on an axis,
// so the diagram is not redrawn for the status's rounding noise.

#include <cmath>

class DiagramOriginFollow
{
public:
    // True when the diagram should take the origin; it is then kept as the
    // last one handed over.
    bool follows(double originX, double originY)
    {
        if (synced && below(originX - lastX) && below(originY - lastY))
            return false;
        lastX = originX;
        lastY = originY;
        synced = true;
        return true;
    }

private:
    // A step of 0.001 between two origins in millimetres comes out of the
    // subtraction a hair smaller (10.001 - 10 is 0.00099999...): it counts
    // as 0.001.
    static bool below(double step) { return std::abs(step) < 0.001 - 1e-9; }

    double lastX = 0.0;
    double lastY = 0.0;
    bool synced = false;
};
