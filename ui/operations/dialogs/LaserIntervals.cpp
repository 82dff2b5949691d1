#include "ui/operations/dialogs/LaserIntervals.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;

} // namespace

int dotsPerInch(double interval, int minimum, int maximum)
{
    if (!(interval > 0.0))
        return minimum;
    // The tiny allowance keeps 0.1 mm at 254 when 25.4 / 0.1 lands just
    // below it in binary.
    const double dots = std::floor((1.0 / interval) * kMillimetresPerInch + 1e-9);
    return static_cast<int>(std::clamp(dots, double(minimum), double(maximum)));
}

double lineIntervalOf(int dots)
{
    return dots > 0 ? kMillimetresPerInch / dots : 0.0;
}
