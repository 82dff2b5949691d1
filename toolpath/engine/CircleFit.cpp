/*
 * Fits a circle to a run of points and describes the arc the run covers. fitCircleHyper takes the
 * means, lets hyperCentre find centre and radius, measures the deviation and leaves angles and
 * turning sense to setArcFacts; computeArcInfo does that last step for a circle already at hand.
 * The points must be in path order, since the chords, the end angles and the turning sense all
 * depend on it.
 */
#include "toolpath/engine/CircleFit.h"

#include "toolpath/engine/HyperFit.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>

Data::Data(int n) : size(std::max(n, 0)), xs(size, 0.0), ys(size, 0.0)
{
}

// A negative `n` is clamped to 0, which makes both ranges empty. `size` is declared before the
// vectors and so is set before they use it.
Data::Data(int n, const double* x, const double* y)
    : size(std::max(n, 0)), xs(x, x + size), ys(y, y + size)
{
}

void Data::means()
{
    double sx = 0.0;
    double sy = 0.0;
    for (int i = 0; i < size; ++i) {
        sx += xs[i];
        sy += ys[i];
    }
    // An empty set gets means of 0 rather than a division by zero.
    meanX = size > 0 ? sx / size : 0.0;
    meanY = size > 0 ? sy / size : 0.0;
}

void Data::center()
{
    // Subtracts the stored means, so means() has to run first; on a fresh set they are 0 and
    // nothing would move.
    for (int i = 0; i < size; ++i) {
        xs[i] -= meanX;
        ys[i] -= meanY;
    }
    meanX = 0.0;
    meanY = 0.0;
}

void Data::scale()
{
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
        sum += xs[i] * xs[i] + ys[i] * ys[i];
    // The mean square is taken per coordinate, hence the extra 2: (3,4) and (-3,-4) give a sum of
    // 50, then 12.5, and a factor of about 3.54.
    const double factor = std::sqrt(sum / size / 2.0);
    for (int i = 0; i < size; ++i) {
        xs[i] /= factor;
        ys[i] /= factor;
    }
}

void Data::print() const
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a point, whatever the program's global locale is.
    out.imbue(std::locale::classic());
    out << "\nThe data set has " << size << " points with coordinates :\n";
    out << std::setprecision(7);
    for (int i = 0; i < size; ++i)
        out << "(" << xs[i] << "," << ys[i] << (i + 1 < size ? "), " : ")\n");
    std::cout << out.str();
}

void Circle::print() const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(10) << "\ncenter (" << centerX << "," << centerY << ")  radius "
        << radius << "  sigma " << sigma << "  gradient " << gradient << "  iter " << iterations
        << "  inner " << innerIterations << "\n";
    std::cout << out.str();
}

namespace {
void setArcFacts(const Data& data, Circle& circle);
} // namespace

Circle fitCircleHyper(Data& data)
{
    Circle circle;
    // Only the means change in `data`; the points stay where they are, so the centre found needs
    // no shifting back.
    data.means();
    const int n = data.size;
    const HyperCentre fit = hyperCentre(
        n, data.meanX, data.meanY, [&](int i) { return data.xs[static_cast<size_t>(i)]; },
        [&](int i) { return data.ys[static_cast<size_t>(i)]; });
    circle.centerX = fit.centerX;
    circle.centerY = fit.centerY;
    circle.radius = fit.radius;

    // The largest radial deviation of the points and of the chords' midpoints.
    const float cx = static_cast<float>(circle.centerX);
    const float cy = static_cast<float>(circle.centerY);
    const float r = static_cast<float>(circle.radius);
    float sigma = 0.0f;
    for (int i = 0; i < n; ++i) {
        sigma = std::max(sigma, radialDeviation(data.xs[i], data.ys[i], cx, cy, r));
        // Midpoints are measured because a chord can leave the circle while its ends lie on it:
        // (5,0) and (0,5) fit radius 5 exactly, yet their midpoint is about 1.46 inside. The run
        // is open, so no chord joins last to first.
        if (i + 1 < n)
            sigma =
                std::max(sigma, radialDeviation((data.xs[i] + data.xs[i + 1]) / 2.0,
                                                (data.ys[i] + data.ys[i + 1]) / 2.0, cx, cy, r));
    }
    circle.sigma = sigma;
    circle.iterations = 0;
    circle.innerIterations = fit.iterations;
    setArcFacts(data, circle); // the deviation computeArcInfo adds is sigma's already
    return circle;
}

namespace {

// The angles of the run's first and last point and its turning sense.
void setArcFacts(const Data& data, Circle& circle)
{
    const int n = data.size;
    // A single point sets only the start angle, and an empty run sets neither; the circle then
    // keeps the values it had.
    if (n >= 1)
        circle.startAngle = std::atan2(data.ys[0] - circle.centerY, data.xs[0] - circle.centerX);
    if (n >= 2)
        circle.endAngle =
            std::atan2(data.ys[n - 1] - circle.centerY, data.xs[n - 1] - circle.centerX);
    double turning = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double x0 = static_cast<float>(data.xs[i]) - circle.centerX;
        const double y0 = static_cast<float>(data.ys[i]) - circle.centerY;
        const double x1 = static_cast<float>(data.xs[i + 1]) - circle.centerX;
        const double y1 = static_cast<float>(data.ys[i + 1]) - circle.centerY;
        // Adds the signed area of the triangle from the centre to this chord. About a centre at
        // the origin, (1,0) to (0,1) adds 0.5, which is counter-clockwise.
        turning += 0.5 * (y1 * x0 - x1 * y0);
    }
    // A run of fewer than two points, or one whose areas sum to zero, counts as clockwise,
    // although a new Circle starts with true.
    circle.ccw = n >= 2 && turning > 0.0;
}

} // namespace

double computeArcInfo(const Data& data, Circle& circle)
{
    setArcFacts(data, circle);
    double worst = 0.0;
    for (int i = 0; i < data.size; ++i) {
        const double dx = data.xs[i] - circle.centerX;
        const double dy = data.ys[i] - circle.centerY;
        // Measures the points alone, in double precision, so the result can be smaller than
        // `sigma`, which also covers the chords' midpoints. `sigma` itself is left as it is.
        worst = std::max(worst, std::abs(std::sqrt(dx * dx + dy * dy) - circle.radius));
    }
    return worst;
}
