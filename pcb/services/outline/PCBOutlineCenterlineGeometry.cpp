/*
 * Turns two nested closed contours into the line midway between them, using small polygon helpers
 * that hold no state. buildOutlineCenterline samples the distances between the contours, takes
 * their median as the spacing, and moves the outer contour inward by half of it with Clipper2. The
 * checks run from cheap to costly, and the first that fails sets the message and ends the work.
 * The finished line is then measured against both source contours, so the offset is not taken on
 * trust.
 */
#include "pcb/services/outline/PCBOutlineCenterlineGeometry.h"

#include "pcb/services/outline/PCBOutlineContourExtraction.h"
#include "pcb/services/outline/PCBOutlineGeometry.h"

#include "geometry/clipper2/Clipper2Offset.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Millimetres; a median spacing below this is refused.
constexpr double kMinSpacing = 0.01;
// The allowed deviation is a tenth of the spacing but at least kMinTolerance, so the share takes
// over above 3 mm: spacing 1 allows 0.3, spacing 5 allows 0.5.
constexpr double kRelativeTolerance = 0.1;
constexpr double kMinTolerance = 0.3;
// Compared with a squared distance, so it stands for end points 0.01 mm apart.
constexpr double kCenterlineClosing = 1e-4;
constexpr double kCenterlineMinArea = 1e-9;

QString centerlineMm(double value)
{
    return QString::number(value, 'f', 3);
}

QList<glm::dvec2> reversed(QList<glm::dvec2> points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

} // namespace

// Walks the closed outline once. ends[k] holds the arc length at the end of edge k, and each
// sample is interpolated on the edge containing its arc position. On a 10 mm square, n is 80 and
// the step 0.5 mm; sample 25 lies at 12.5, on edge 1, which starts at 10, so it sits a quarter of
// the way along.
QList<glm::dvec2> resamplePolygon(const QList<glm::dvec2>& points)
{
    const int m = points.size();
    if (m == 0)
        return {};
    std::vector<double> ends(std::size_t(m), 0.0);
    double perimeter = 0.0;
    for (int k = 0; k < m; ++k) {
        perimeter += std::sqrt(PCBOutlineGeometry::distanceSquared(points[k], points[(k + 1) % m]));
        ends[std::size_t(k)] = perimeter;
    }
    // Written as a negation so that a NaN perimeter is refused along with 0, before it is used to
    // compute the count.
    if (!(perimeter > 0.0))
        return {};
    // Perimeter 20 gives 40, raised to 64; 100 gives 200; 400 gives 800, cut to 512.
    const int n = std::min(std::max(int(std::ceil(2.0 * perimeter)), 64), 512);
    QList<glm::dvec2> samples;
    samples.reserve(n);
    int edge = 0;
    for (int j = 0; j < n; ++j) {
        const double t = double(j) * perimeter / double(n);
        // `edge` is not reset between samples because t only grows, which keeps the walk linear.
        // The bound m - 1 holds the index inside the list if rounding puts t past the last end.
        while (edge < m - 1 && ends[std::size_t(edge)] < t)
            ++edge;
        const double start = edge == 0 ? 0.0 : ends[std::size_t(edge - 1)];
        const double length = ends[std::size_t(edge)] - start;
        const glm::dvec2& a = points[edge];
        const glm::dvec2& b = points[(edge + 1) % m];
        // Repeated points make an edge of length 0; its start point is used instead of dividing by
        // it.
        samples.append(length > 0.0 ? a + (b - a) * ((t - start) / length) : a);
    }
    return samples;
}

double distanceToPolygon(const QList<glm::dvec2>& polygon, double x, double y)
{
    double best = std::numeric_limits<double>::max();
    const glm::dvec2 p(x, y);
    for (int k = 0; k < polygon.size(); ++k)
        best = std::min(best, PCBOutlineGeometry::pointSegmentDistance(
                                  p, polygon[k], polygon[(k + 1) % polygon.size()]));
    return best;
}

// One-directional: it tells how far `from` lies from `to`, not the reverse. An unusable `from`
// gives an empty list.
QList<double> sampleDistancesToPolygon(const QList<glm::dvec2>& from, const QList<glm::dvec2>& to)
{
    QList<double> distances;
    for (const glm::dvec2& p : resamplePolygon(from))
        distances.append(distanceToPolygon(to, p.x, p.y));
    return distances;
}

// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 4, 10 gives 3. Empty
// input gives 0, which buildOutlineCenterline refuses as too small a spacing.
double medianOf(QList<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

bool pointInPolygon(const QList<glm::dvec2>& polygon, double x, double y)
{
    bool inside = false;
    for (int i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::dvec2& pi = polygon[i];
        const glm::dvec2& pj = polygon[j];
        // The strict comparison on both ends counts a vertex at height y for only one of two edges
        // passing through it. Horizontal edges fail it too, so the division never meets 0.
        if ((pi.y > y) != (pj.y > y) && x < (pj.x - pi.x) * (y - pi.y) / (pj.y - pi.y) + pi.x)
            inside = !inside;
    }
    return inside;
}

bool isCounterClockwise(const QList<glm::dvec2>& points)
{
    if (points.size() < 3)
        return true;
    double sum = 0.0;
    for (int k = 0; k < points.size(); ++k) {
        const glm::dvec2& from = points[k];
        const glm::dvec2& to = points[(k + 1) % points.size()];
        sum += (from.x - to.x) * (from.y + to.y);
    }
    return sum / 2.0 >= 0.0;
}

// The contours may come in either order, since the one with the larger absolute area is taken as
// outer. `result` is written only after the last check, so a failure leaves it untouched.
bool buildOutlineCenterline(const PCBOutlineContour& first, const PCBOutlineContour& second,
                            PCBOutlineCenterline& result, QString& message)
{
    const bool firstOuter = std::abs(first.signedArea) >= std::abs(second.signedArea);
    const PCBOutlineContour& outer = firstOuter ? first : second;
    const PCBOutlineContour& inner = firstOuter ? second : first;

    // One vertex is tested each way: the inner contour's first point must lie inside the outer
    // one, and the outer's first point outside the inner one.
    if (outer.points.isEmpty() || inner.points.isEmpty() ||
        !pointInPolygon(outer.points, inner.points.front().x, inner.points.front().y) ||
        pointInPolygon(inner.points, outer.points.front().x, outer.points.front().y)) {
        message =
            QObject::tr("The two selected contours must be nested without crossing each other.");
        return false;
    }

    // Measured in both directions, because a narrow tab on the outer contour hardly shows from the
    // inner one, while samples taken on the tab itself reveal its full distance.
    const QList<double> distances = sampleDistancesToPolygon(inner.points, outer.points) +
                                    sampleDistancesToPolygon(outer.points, inner.points);
    // The median, so that a few odd places do not shift the spacing; the deviation check below
    // still sees them.
    const double spacing = medianOf(distances);
    if (!std::isfinite(spacing) || spacing < kMinSpacing) {
        message = QObject::tr(
            "The spacing between the selected contours is too small to form a centerline.");
        return false;
    }
    const double tolerance = std::max(kRelativeTolerance * spacing, kMinTolerance);
    double deviation = 0.0;
    for (double d : distances)
        deviation = std::max(deviation, std::abs(d - spacing));
    if (deviation > tolerance) {
        message = QObject::tr("The spacing between the two contours is not sufficiently uniform "
                              "(maximum deviation %1 mm; allowed %2 mm).")
                      .arg(centerlineMm(deviation), centerlineMm(tolerance));
        return false;
    }

    Clipper2Lib::PathD path;
    const QList<glm::dvec2> source =
        isCounterClockwise(outer.points) ? outer.points : reversed(outer.points);
    for (const glm::dvec2& p : source)
        path.push_back({p.x, p.y});
    // The negative delta shrinks the counter-clockwise path. The precision of 4 is in decimal
    // places, so the offset works on a grid of 0.0001 mm.
    const Clipper2Lib::PathsD offset =
        Clipper2Lib::InflatePaths({path}, -spacing / 2.0, Clipper2Lib::JoinType::Round,
                                  Clipper2Lib::EndType::Polygon, 2.0, 4, 0.0);
    // No path means the outline vanished when shrunk; several mean it was pinched apart at a
    // narrow neck.
    if (offset.size() != 1 || offset.front().size() < 3) {
        message = QObject::tr("The two contours do not produce one unambiguous centerline.");
        return false;
    }

    QList<glm::dvec2> centerline;
    for (const Clipper2Lib::PointD& p : offset.front())
        centerline.append({p.x, p.y});
    if (centerline.size() > 1 && PCBOutlineGeometry::distanceSquared(
                                     centerline.front(), centerline.back()) <= kCenterlineClosing)
        centerline.removeLast();
    const double area = polygonSignedArea(centerline);
    if (centerline.size() < 3 || !std::isfinite(area) || std::abs(area) <= kCenterlineMinArea) {
        message = QObject::tr("The generated centerline does not form a usable closed contour.");
        return false;
    }
    // The path may have been reversed for the offset, so the direction is matched to the outer
    // contour again.
    if ((area > 0.0) != (outer.signedArea > 0.0))
        centerline = reversed(centerline);

    // The largest departure from half the spacing, seen from both contours. The offset follows the
    // outer one alone, so this is where a mismatch with the inner one shows.
    double midway = 0.0;
    for (const glm::dvec2& p : resamplePolygon(centerline))
        midway =
            std::max({midway, std::abs(distanceToPolygon(outer.points, p.x, p.y) - spacing / 2.0),
                      std::abs(distanceToPolygon(inner.points, p.x, p.y) - spacing / 2.0)});
    if (midway > tolerance) {
        message = QObject::tr("The generated centerline does not stay midway between both "
                              "contours (maximum deviation %1 mm; allowed %2 mm).")
                      .arg(centerlineMm(midway), centerlineMm(tolerance));
        return false;
    }

    result.points = centerline;
    result.spacing = spacing;
    result.outer = outer;
    result.inner = inner;
    return true;
}
