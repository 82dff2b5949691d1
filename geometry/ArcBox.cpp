/*
 * Starts from the box of the two end points and widens it by each axis extreme whose angle from
 * the start, taken in the direction of travel, fits within the sweep.
 */
#include "geometry/ArcBox.h"
#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>

ArcBox arcBox(double startX, double startY, double endX, double endY, double i, double j,
              double sweep)
{
    ArcBox box{std::min(startX, endX), std::min(startY, endY), std::max(startX, endX),
               std::max(startY, endY)};
    const double centreX = startX + i;
    const double centreY = startY + j;
    const double radius = std::hypot(i, j);
    // The negated test also catches a radius that is not a number, which a plain <= 0 would let
    // through.
    if (!(radius > 0))
        return box;
    constexpr double kTurn = Math::kTwoPi;
    const bool clockwise = sweep < 0;
    const double turned = std::fabs(sweep);
    const double from = std::atan2(startY - centreY, startX - centreX);
    // Each axis direction the arc passes adds its extreme point: the angle
    // to it from the start, the arc's way round, lies in [0, 2 pi).
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double direction = quarter * (kTurn / 4);
        // A start at 0 degrees turning -100 puts the 270 extreme at -270 + 360 = 90, which counts,
        // and the 180 one at 180, which does not.
        double along = std::fmod(clockwise ? from - direction : direction - from, kTurn);
        if (along < 0)
            along += kTurn;
        if (along > turned)
            continue;
        static const int kCos[] = {1, 0, -1, 0};
        static const int kSin[] = {0, 1, 0, -1};
        const double x = centreX + radius * kCos[quarter];
        const double y = centreY + radius * kSin[quarter];
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    }
    return box;
}
