/*
 * Fits circles at two scales: a small window around each ring point gives a local radius, and each
 * run of points with local radii in range is then fitted as a whole. The run search works on
 * unwrapped indices that pass the ring's end, and cyclicRun maps them back to points. The second
 * fit supplies the reported radius and centre and must also pass a distance check, since a
 * least-squares fit alone accepts points that do not follow an arc.
 */
#include "recommend/detect/ArcFinder.h"

#include <algorithm>
#include <cmath>

namespace detect {

FittedCircle fitCircle(const std::vector<glm::dvec2>& points)
{
    FittedCircle out;
    const double n = static_cast<double>(points.size());
    if (points.size() < 3)
        return out;
    double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0, sz = 0, sxz = 0, syz = 0;
    for (const glm::dvec2& p : points) {
        const double x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        const double z = x * x + y * y;
        sx += x, sy += y, sxx += x * x, sxy += x * y, syy += y * y;
        sz += z, sxz += x * z, syz += y * z;
    }
    // Normal equations for (a, b, k) with the columns 2x, 2y and 1.
    const double m[3][3] = {
        {4 * sxx, 4 * sxy, 2 * sx}, {4 * sxy, 4 * syy, 2 * sy}, {2 * sx, 2 * sy, n}};
    const double r[3] = {2 * sxz, 2 * syz, sz};
    auto det3 = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double det = det3(m);
    // Points on a line make the system singular. The negated comparison also rejects a NaN
    // determinant, which a plain "less than" would let through.
    if (!(std::abs(det) >= 1e-18))
        return out;
    double sol[3];
    // Cramer's rule: column c is replaced by the right-hand side, and the ratio of determinants
    // gives unknown c.
    for (int c = 0; c < 3; ++c) {
        double mc[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                mc[i][j] = j == c ? r[i] : m[i][j];
        sol[c] = det3(mc) / det;
    }
    // k stands for r² - a² - b², so the squared radius is a² + b² + k. A circle of radius 2 around
    // (3, 0) has k = -5, and 9 + 0 - 5 gives 4.
    const double rr = sol[0] * sol[0] + sol[1] * sol[1] + sol[2];
    if (!(rr > 0.0))
        return out;
    out.ok = true;
    out.cx = sol[0];
    out.cy = sol[1];
    out.radius = std::sqrt(rr);
    return out;
}

} // namespace detect

namespace {

constexpr int kLocalHalfWindow = 5;
constexpr float kTrimShare = 0.15f;
// How far a run's points may lie off its fitted circle: the mesh's own
// chord error and the slicer's 1/128 grid stay within it, while a short
// staircase of grid points along a straight side that is turned off the
// axes, which a circle of any small radius fits by least squares, does
// not.
constexpr double kOffCircleTolerance = 0.05;
constexpr double kOffCircleShare = 0.02;

std::vector<glm::dvec2> cyclicRun(const std::vector<glm::dvec2>& points, long first, long last)
{
    const long n = static_cast<long>(points.size());
    std::vector<glm::dvec2> run;
    run.reserve(static_cast<size_t>(last - first + 1));
    // The remainder of a negative index is negative in C++, hence the added n. With n = 8, index
    // -5 becomes -5, then 3.
    for (long i = first; i <= last; ++i)
        run.push_back(points[static_cast<size_t>(((i % n) + n) % n)]);
    return run;
}

bool runLiesOnCircle(const std::vector<glm::dvec2>& run, const detect::FittedCircle& circle)
{
    // The relative share takes over above a radius of 2.5 mm; a radius of 10 allows 0.2 mm.
    const double tolerance = std::max(kOffCircleTolerance, kOffCircleShare * circle.radius);
    return std::all_of(run.begin(), run.end(), [&](const glm::dvec2& p) {
        return std::abs(std::hypot(p.x - circle.cx, p.y - circle.cy) - circle.radius) <= tolerance;
    });
}

} // namespace

std::vector<ArcSegment> identifyArcSegments(const std::vector<glm::dvec2>& points, float minRadius,
                                            float maxRadius, int minPoints)
{
    const long n = static_cast<long>(points.size());
    if (n < 3 || n < minPoints)
        return {};
    std::vector<float> local(static_cast<size_t>(n), 0.0f);
    for (long i = 0; i < n; ++i) {
        const detect::FittedCircle c =
            detect::fitCircle(cyclicRun(points, i - kLocalHalfWindow, i + kLocalHalfWindow));
        // A failed fit is stored as radius 0, which breaks a run whenever minRadius is positive.
        local[static_cast<size_t>(i)] = c.ok ? static_cast<float>(c.radius) : 0.0f;
    }
    std::vector<ArcSegment> arcs;
    long start = -1;
    // The second lap makes a run across the seam whole. With 100 points and an arc over 95 to 99
    // and 0 to 4, the first lap meets 0 to 4 as a short run, then 95 to 104 in one piece.
    for (long j = 0; j < 2 * n; ++j) {
        const float r = local[static_cast<size_t>(j % n)];
        if (minRadius <= r && r <= maxRadius) {
            if (start < 0)
                start = j;
            continue;
        }
        if (start < 0)
            continue;
        const long length = j - start;
        // Runs are judged only when an out-of-range point ends them, so one still open after the
        // second lap is not reported.
        if (length >= minPoints && length <= n) {
            // The cast rounds down: a run of 30 points loses 4 at each end and is fitted on 22.
            long trim = static_cast<long>(kTrimShare * static_cast<float>(length));
            if (length - 2 * trim < 3)
                trim = 0;
            // j is one past the run and cyclicRun includes its last index, hence the extra -1.
            const std::vector<glm::dvec2> run = cyclicRun(points, start + trim, j - trim - 1);
            const detect::FittedCircle c = detect::fitCircle(run);
            if (c.ok && c.radius > 0.0 && runLiesOnCircle(run, c)) {
                ArcSegment arc;
                arc.startIndex = static_cast<int32_t>(start);
                arc.endIndex = static_cast<int32_t>(j);
                arc.radius = static_cast<float>(c.radius);
                arc.center[0] = static_cast<float>(c.cx);
                arc.center[1] = static_cast<float>(c.cy);
                arcs.push_back(arc);
            }
        }
        start = -1;
    }
    return arcs;
}

std::vector<ArcSegment> detectArcSegments(const std::vector<glm::dvec2>& points, float minRadius,
                                          float maxRadius, int minPoints)
{
    return identifyArcSegments(points, minRadius, maxRadius, minPoints);
}
