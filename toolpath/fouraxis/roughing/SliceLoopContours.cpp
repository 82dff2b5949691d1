/*
 * Builds the evenly spaced closed contours that slice loops follow. OffsetSliceLoop grows an
 * outline, intersects it with a polygon standing for the stock disc, discards paths that wind
 * against the largest one, and sends the rest through LiftContourToSlice to ResampleClosedContour.
 * Plane geometry is done in double precision or on Clipper2's integer grid, and points become
 * floats when lifted. No contour repeats its first point at the end, so the edge from last to
 * first is implied throughout.
 */
#include "toolpath/fouraxis/roughing/SliceLoopContours.h"

#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"
#include "geometry/clipper2/Clipper2RingInClip.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Path4d {

namespace {

// Clipper2's arc tolerance in grid units of 10^-6, passed on unscaled.
constexpr int kLoopOffsetPrecision = 6;
constexpr double kRestArcTolerance = 0.02;
constexpr double kRoughingArcTolerance = 0.0005;
// More points than any machine loop needs: a spacing this fine is refused.
constexpr float kMaxResampledPoints = 1.0e8f;

// Shoelace sum, positive for a counter-clockwise path; an empty path gives 0.
double signedLoopArea(const Clipper2Lib::PathD& path)
{
    double twice = 0.0;
    const std::size_t n = path.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        twice += path[j].x * path[i].y - path[i].x * path[j].y;
    return twice / 2.0;
}

// The grown loop cut to the stock disc on the grid of ClipperD at the loop
// precision. A loop wholly and clearly inside the disc is its own cut, as
// the intersection itself would hand it back (same vertices, same first
// one), so the sweep over its many arc vertices is spared.
Clipper2Lib::PathsD clipToStock(const Clipper2Lib::PathsD& grown, double radius)
{
    const double scale = Clipper2Lib::ClipperDScale(kLoopOffsetPrecision);
    const Clipper2Lib::Paths64 subject = Clipper2Lib::ScalePaths64(grown, scale);
    const Clipper2Lib::Path64 stock = Clipper2Lib::ScalePath64(StockCircle(radius), scale);
    // Several paths may include holes or overlap, so they take the full intersection.
    if (subject.size() == 1) {
        if (std::optional<Clipper2Lib::Path64> whole =
                Clipper2Lib::RingWithinConvexClip(subject.front(), stock))
            return Clipper2Lib::ScalePathsD(Clipper2Lib::Paths64{std::move(*whole)}, scale);
    }
    Clipper2Lib::Clipper64 clipper;
    clipper.AddSubject(subject);
    clipper.AddClip({stock});
    Clipper2Lib::Paths64 clipped;
    clipper.Execute(Clipper2Lib::ClipType::Intersection, Clipper2Lib::FillRule::NonZero, clipped);
    return Clipper2Lib::ScalePathsD(clipped, scale);
}

} // namespace

LoopContour ResampleClosedContour(const LoopContour& contour, float spacing)
{
    const std::size_t n = contour.size();
    LoopContour out;
    if (n < 3 || !(spacing > 0.0f))
        return out;
    // ends[i] is the arc length from the first point to the end of edge i; edge n - 1 is the
    // closing one.
    std::vector<float> lengths(n), ends(n);
    float perimeter = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        lengths[i] = glm::length(contour[(i + 1) % n] - contour[i]);
        perimeter += lengths[i];
        ends[i] = perimeter;
    }
    // The comparisons are negated so that a NaN perimeter or ratio is refused too.
    if (!(perimeter > 1e-8f) || !std::isfinite(perimeter) ||
        !(perimeter / spacing < kMaxResampledPoints))
        return out;
    // Rounding up keeps the step at or below spacing: a perimeter of 10 with spacing 3 gives 4
    // points 2.5 apart.
    auto count = static_cast<std::size_t>(std::ceil(perimeter / spacing));
    if (count < 4)
        count = 3;
    const float step = perimeter / float(count);
    out.reserve(count);
    std::size_t edge = 0;
    for (std::size_t j = 0; j < count; ++j) {
        // Multiplying instead of adding up steps keeps rounding errors from accumulating. The last
        // target is one step short of the perimeter, so the first point is not repeated.
        const float target = float(j) * step;
        // Targets grow, so the first qualifying edge never moves back.
        while (edge + 1 < n && ends[edge] < target)
            ++edge;
        const glm::vec3& a = contour[edge];
        const glm::vec3& b = contour[(edge + 1) % n];
        // An edge this short would make the division below meaningless, so its start point is
        // used.
        if (lengths[edge] <= 1e-8f) {
            out.push_back(a);
            continue;
        }
        // In a square of side 4 with spacing 3, the step is 16 / 6 = 2.667. Target 5.333 lies on
        // the second edge, which starts at 4, so t is 0.333. The clamp absorbs rounding at the
        // edge's ends.
        const float t =
            std::clamp((target - (ends[edge] - lengths[edge])) / lengths[edge], 0.0f, 1.0f);
        out.push_back(a + t * (b - a));
    }
    return out;
}

// The vertices lie on the circle and the chords slightly inside it, by about 0.0019 at radius 50.
Clipper2Lib::PathD StockCircle(double radius)
{
    Clipper2Lib::PathD circle;
    circle.reserve(360);
    for (int i = 0; i < 360; ++i) {
        const double angle = double(i) * 2.0 * Math::kPi / 360.0;
        circle.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return circle;
}

// Comes back empty whenever ResampleClosedContour refuses the loop.
LoopContour LiftContourToSlice(const Clipper2Lib::PathD& loop, float height, float spacing)
{
    LoopContour lifted;
    lifted.reserve(loop.size());
    for (const auto& p : loop)
        lifted.emplace_back(float(p.x), float(p.y), height);
    return ResampleClosedContour(lifted, spacing);
}

std::vector<LoopContour> OffsetSliceLoop(const RoughingLayer& layer, const Clipper2Lib::PathD& loop,
                                         double distance, float spacing, double radius,
                                         PlannerVariant variant)
{
    std::vector<LoopContour> contours;
    if (loop.size() < 3)
        return contours;
    const double arcTolerance =
        variant == PlannerVariant::Roughing ? kRoughingArcTolerance : kRestArcTolerance;
    // Distance zero bypasses the offsetting, so the outline goes to the clipping with its own
    // vertices.
    const Clipper2Lib::PathsD grown =
        distance == 0.0 ? Clipper2Lib::PathsD{loop}
                        : Clipper2Lib::InflatePaths({loop}, distance, Clipper2Lib::JoinType::Round,
                                                    Clipper2Lib::EndType::Polygon, 2.0,
                                                    kLoopOffsetPrecision, arcTolerance);
    const Clipper2Lib::PathsD clipped = clipToStock(grown, radius);

    std::vector<double> areas;
    // The largest path by absolute area sets the winding of the outline, so either input
    // orientation works. Areas of 900, -40 and 120 keep the first and third; a path of zero area
    // is dropped as well.
    double largest = 0.0;
    for (const auto& path : clipped) {
        areas.push_back(signedLoopArea(path));
        if (std::fabs(areas.back()) > std::fabs(largest))
            largest = areas.back();
    }
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        if (!(areas[i] * largest > 0.0))
            continue; // a hole of the outline
        LoopContour contour = LiftContourToSlice(clipped[i], layer.Height, spacing);
        // Resampling may have refused the path, which leaves an empty contour to skip.
        if (contour.size() > 2)
            contours.push_back(std::move(contour));
    }
    return contours;
}

} // namespace Path4d
