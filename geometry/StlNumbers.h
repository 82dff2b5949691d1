#pragma once
// Numeric helpers of the STL kit. min and max pass over NaN arguments, as
// fmin and fmax do; round takes halves away from zero at `digits` decimal
// places (negative digits round to tens, hundreds, ...).

namespace Utility {

double min(double a, double b, double c);
double min(double a, double b, double c, double d);
double max(double a, double b, double c);
double max(double a, double b, double c, double d);
double round(double value, int digits);
double deg2rad(double degrees);
double rad2deg(double radians);

} // namespace Utility
