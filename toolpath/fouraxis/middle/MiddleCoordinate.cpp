#include "MiddleCoordinate.h"

#include "SixDecimals.h"

#include <cmath>

namespace Path4d {

double RoundMiddleCoordinate(double value)
{
    if (!std::isfinite(value))
        return value;
    return RoundToSixDecimals(value);
}

} // namespace Path4d
