/*
 * Samples a stored block curve with the routine for its kind, and works out the chord error in
 * block units that a placement's map calls for.
 */
#include "import/dxf/DxfBlockCurve.h"

#include "import/dxf/DxfCurves.h"

#include <cmath>

namespace dxfwrap {

std::vector<glm::vec2> BlockCurve::sample(double chordError) const
{
    switch (kind) {
    case Kind::Bulges:
        return flattenBulgePolyline(vertices, closed, chordError);
    case Kind::Spline:
        return sampleSpline(controls, knots, degree, weights, chordError);
    case Kind::Ellipse:
        return sampleEllipse(centre, major, ratio, start, end, negativeZ, chordError);
    }
    return {};
}

std::size_t BlockCurve::knownPointCount(double chordError) const
{
    return kind == Kind::Bulges ? bulgePolylinePointCount(vertices, closed, chordError) : 0;
}

double blockChordError(const glm::mat2& m, double drawingChordError)
{
    // The largest singular value of m: the square root of the largest
    // eigenvalue of m^T m.
    const double a = double(m[0][0]), b = double(m[1][0]), c = double(m[0][1]), d = double(m[1][1]);
    // m^T m is [p q; q r], and its larger eigenvalue is mean + spread. For a plain scale of 1000,
    // p = r = 1000000 and q = 0, so the stretch is 1000 and a drawing error of 0.001 becomes
    // 0.000001.
    const double p = a * a + c * c, q = a * b + c * d, r = b * b + d * d;
    const double mean = (p + r) / 2.0;
    const double spread = std::sqrt(((p - r) / 2.0) * ((p - r) / 2.0) + q * q);
    const double stretch = std::sqrt(mean + spread);
    if (!std::isfinite(stretch) || !(stretch > 0.0))
        return 0.0;
    return drawingChordError / stretch;
}

} // namespace dxfwrap
