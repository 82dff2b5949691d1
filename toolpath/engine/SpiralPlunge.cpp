/*
 * Turns a pocket ring into a small circle and a descent height into a helix of path vertices
 * around it. A ring is picked by area, a circle is fitted to it by one of two methods, and the
 * helix is then sampled from that circle alone. Both fits cap the radius by the tool radius and
 * then raise it to at least 0.5, which keeps the lap count finite for ordinary depths. Nothing is
 * shared between calls, so the steps are tied together only by the values passed on.
 */
#include "toolpath/engine/SpiralPlunge.h"

#include "geometry/MathConstants.h"

#include <opencv2/imgproc.hpp>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace OffsetEngine {

namespace {

// Shoelace sum over the closed ring. The absolute value makes the winding direction irrelevant,
// and a repeated closing point adds nothing. A ring without points has area 0.
double ringArea(const glm::polygon& ring)
{
    const std::vector<glm::dvec2>& p = ring.points;
    double sum = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::dvec2& a = p[i];
        const glm::dvec2& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::abs(sum) / 2.0;
}

double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b)
{
    const glm::dvec2 ab = b - a;
    const double len2 = glm::dot(ab, ab);
    // The clamp keeps the foot of the perpendicular on the segment; a segment of no length falls
    // back to its start point instead of dividing by zero.
    const double t = len2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return glm::distance(p, a + t * ab);
}

} // namespace

const glm::polygon& innermostRing(const std::vector<glm::polygon>& rings)
{
    size_t best = 0;
    double bestArea = ringArea(rings.front());
    for (size_t i = 1; i < rings.size(); ++i) {
        const double area = ringArea(rings[i]);
        if (area < bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return rings[best];
}

SpiralCircle enclosedCircle(const glm::polygon& ring, const std::vector<glm::polygon>& pocket,
                            double toolRadius)
{
    SpiralCircle circle;
    double r = 0.0;
    if (!ring.points.empty()) {
        std::vector<cv::Point2f> points;
        points.reserve(ring.points.size());
        for (const glm::dvec2& p : ring.points)
            points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
        cv::Point2f centre;
        float radius = 0.0f;
        cv::minEnclosingCircle(points, centre, radius);
        circle.centre = glm::dvec2(centre.x, centre.y);
        r = radius;
    }
    // Stays infinite when the pocket has no points; `measured` then keeps it out of the radius.
    double clearance = std::numeric_limits<double>::infinity();
    bool measured = false;
    for (const glm::polygon& polygon : pocket) {
        const std::vector<glm::dvec2>& p = polygon.points;
        for (size_t i = 0; i < p.size(); ++i) {
            clearance =
                std::min(clearance, segmentDistance(circle.centre, p[i], p[(i + 1) % p.size()]));
            measured = true;
        }
    }
    if (r > 0.8 * toolRadius)
        r = 0.8 * toolRadius;
    if (measured)
        r = std::min(r, 0.95 * clearance);
    // Applied after both caps, so the minimum wins over them: a tool radius of 0.5 caps at 0.4,
    // yet the result is 0.5.
    if (r < 0.5)
        r = 0.5;
    circle.radius = static_cast<float>(r);
    return circle;
}

SpiralCircle chordCircle(const glm::polygon& ring, double toolRadius)
{
    SpiralCircle circle;
    const std::vector<glm::dvec2>& p = ring.points;
    if (p.size() < 2)
        return circle;
    const glm::dvec2 p0 = p.front();
    // In a ring that repeats its first point at the end, this is the last distinct point. With
    // only two points it is the first point itself, so the distance is 0.
    const glm::dvec2 q = p[p.size() - 2];
    const float e = static_cast<float>(glm::distance(q, p0));
    // The centre is later set r away from the first point, so the circle passes through that
    // point. For points 10 apart and a tool radius of 3, r is min(5, 2.4) = 2.4.
    const double r = std::max(0.5, std::min(static_cast<double>(e) / 2.0, 0.8 * toolRadius));
    circle.radius = static_cast<float>(r);
    // A ring that comes back to its start at once gives no direction: the
    // circle stays on the start point.
    const glm::dvec2 c = e > 0.0f ? p0 + (q - p0) * (r / static_cast<double>(e)) : p0;
    circle.centre = glm::dvec2(static_cast<float>(c.x), static_cast<float>(c.y));
    return circle;
}

std::vector<PathVertex> spiralPlunge(const SpiralCircle& circle, double top, double bottom,
                                     bool rapidStart)
{
    const double r = circle.radius;
    const double dz = std::abs(top - bottom);
    // The drop of one lap at 2 degrees. For r = 1 it is about 0.219, so a descent of 5 needs 22.8
    // laps; rounding up to 23 makes the slope shallower, never steeper.
    const double perLap = std::tan(Math::radiansOf(2.0)) * 2.0 * Math::kPi * r;
    const double laps = std::max(1.0, std::ceil(dz / perLap));
    const double total = laps * 2.0 * Math::kPi;
    double step = Math::kPi * 5.0 / 180.0;
    // Bounds the gap between chord and arc, about r * step² / 8, to 0.001. The 5 degree limit
    // governs small circles, this one takes over just above r = 1.
    if (r > 0.001)
        step = std::min(step, std::sqrt(0.008 / r));

    // A NaN height would slip past the vertex limit below, because std::max(1.0, NaN) yields 1
    // lap.
    if (!std::isfinite(top) || !std::isfinite(bottom))
        throw std::invalid_argument("The spiral plunge needs finite start and end heights.");
    if (total / step > static_cast<double>(kMaxSpiralVertices))
        throw std::invalid_argument("The spiral plunge is too deep for its circle.");

    std::vector<PathVertex> out;
    const auto point = [&](double a, double z) {
        const int32_t kind = out.empty() && rapidStart ? PathVertex::kRapid : PathVertex::kCut;
        out.push_back(PathVertex{circle.centre.x + r * std::cos(a),
                                 circle.centre.y + r * std::sin(a), z, kind});
    };
    double a = 0.0;
    // Height falls in proportion to the angle. `dz` carries no sign, so `bottom` must not lie
    // above `top`.
    for (; a <= total; a += step)
        point(a, a >= total ? bottom : top - (a / total) * dz);
    // The summed angle may stop short of the full angle: the plunge must
    // still end at the bottom.
    if (out.empty() || out.back().z != bottom)
        point(total, bottom);
    return out;
}

} // namespace OffsetEngine
