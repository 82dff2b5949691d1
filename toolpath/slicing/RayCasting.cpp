#include "toolpath/slicing/RayCasting.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

bool within(float value, float a, float b)
{
    return std::min(a, b) <= value && value <= std::max(a, b);
}

void setLine(LineSegment& s)
{
    const float dx = s.p1.x - s.p0.x;
    if (dx == 0.0f) {
        s.vertical = true;
        return;
    }
    s.vertical = false;
    s.slope = static_cast<double>((s.p1.y - s.p0.y) / dx);
    s.intercept = s.p0.y - s.p0.x * s.slope;
}

// Twice the signed area of (a, b, p): positive when p lies left of a->b.
// Float inputs make the extended products exact enough to tell a point on
// the line from one beside it.
long double side(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p)
{
    const long double abx = static_cast<long double>(b.x) - a.x;
    const long double aby = static_cast<long double>(b.y) - a.y;
    const long double apx = static_cast<long double>(p.x) - a.x;
    const long double apy = static_cast<long double>(p.y) - a.y;
    return abx * apy - aby * apx;
}

// One edge's share of the crossing count, decided by the sides on which
// the points lie rather than by a crossing point computed from rounded
// slopes: near a vertex that two edges share, such a point can land on
// both edges or on neither and flip the parity. A point on the ray's line
// counts as lying left of it (the half-open rule), so a vertex through
// which the boundary passes is counted once, and one that only touches
// the ray zero or two times; an edge along the ray's line never counts.
// s0 and s1 are the sides of the edge's ends.
bool crossesBySides(const LineSegment& ray, const LineSegment& edge, long double s0, long double s1)
{
    if (s0 == 0 && s1 == 0)
        return false;
    if ((s0 < 0) == (s1 < 0))
        return false;
    // The edge's line separates the ray's ends (or holds one of them).
    const long double t0 = side(edge.p0, edge.p1, ray.p0);
    const long double t1 = side(edge.p0, edge.p1, ray.p1);
    return (t0 <= 0 && t1 >= 0) || (t0 >= 0 && t1 <= 0);
}

bool crosses(const LineSegment& ray, const LineSegment& edge)
{
    return crossesBySides(ray, edge, side(ray.p0, ray.p1, edge.p0), side(ray.p0, ray.p1, edge.p1));
}

struct ContourSpan
{
    std::size_t begin = 0;
    std::size_t end = 0;
    bounding_box box{};
    long double size = 0; // the box's diagonal
};

bool boxesMeet(const bounding_box& a, const bounding_box& b)
{
    return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

bounding_box segmentBox(const LineSegment& s)
{
    return {std::min<double>(s.p0.x, s.p1.x), std::max<double>(s.p0.x, s.p1.x),
            std::min<double>(s.p0.y, s.p1.y), std::max<double>(s.p0.y, s.p1.y)};
}

// Whether the ray's line may pass through the box: false only when all four
// corners lie clearly on one side of it, so that no edge inside the box
// can reach the line (the margin keeps rounding out of that decision).
bool lineMeetsBox(const LineSegment& ray, long double length, const bounding_box& b,
                  long double size)
{
    const glm::vec3 corners[4] = {{float(b.xMin), float(b.yMin), 0.0f},
                                  {float(b.xMax), float(b.yMin), 0.0f},
                                  {float(b.xMax), float(b.yMax), 0.0f},
                                  {float(b.xMin), float(b.yMax), 0.0f}};
    const long double margin = 1e-9L * length * (length + size);
    int above = 0, below = 0;
    for (const glm::vec3& c : corners) {
        const long double s = side(ray.p0, ray.p1, c);
        above += s > margin;
        below += s < -margin;
    }
    return above != 4 && below != 4;
}

// Every ray of a plane leaves the same point, left of every contour and at
// their lowest y, so each ray's direction is an angle in [0, pi/2]. A
// contour's box can meet a ray's line only where that angle lies between
// the angles of the box's corners: angle buckets hand each ray those
// contours, each range widened far past the rounding of the side test that
// still decides (so no contour the full loop would count is left out).
class RayFan
{
public:
    RayFan(const LineSegment& anyRay, const bounding_box& box,
           const std::vector<ContourSpan>& spans)
        : origin_(anyRay.p0)
    {
        const double width = box.xMax - box.xMin;
        const double diagonal = std::hypot(width, box.yMax - box.yMin);
        if (!(width > 0.0) || !std::isfinite(diagonal) ||
            box.xMin - double(origin_.x) < width / 200.0 || double(origin_.y) > box.yMin)
            return;
        // The side test's margin is 1e-9 of the ray's length times its
        // length and the box's size; a corner lies at least width / 100
        // from the origin, so an angle 3.2e-7 * diagonal / width past a
        // box's range already puts its corners beyond that margin.
        widening_ = 1e-5 * diagonal / width;
        if (widening_ > 0.05)
            return;
        const size_t count = std::clamp<size_t>(2 * spans.size(), 64, 65536);
        buckets_.resize(count);
        for (size_t c = 0; c < spans.size(); ++c) {
            const bounding_box& b = spans[c].box;
            if (!(b.xMin <= b.xMax))
                continue; // no points: no edges
            double low = Math::kPi, high = -Math::kPi;
            for (const double a :
                 {angleOf(float(b.xMin), float(b.yMin)), angleOf(float(b.xMax), float(b.yMin)),
                  angleOf(float(b.xMax), float(b.yMax)), angleOf(float(b.xMin), float(b.yMax))})
                low = std::min(low, a), high = std::max(high, a);
            const size_t first = bucketOf(low - widening_), last = bucketOf(high + widening_);
            for (size_t k = first; k <= last; ++k)
                buckets_[k].push_back(static_cast<uint32_t>(c));
        }
        usable_ = true;
    }

    bool usable() const { return usable_; }

    // The contours whose box the ray to `point` may meet, in index order.
    const std::vector<uint32_t>& around(glm::vec3 point) const
    {
        return buckets_[bucketOf(angleOf(point.x, point.y))];
    }

private:
    double angleOf(float x, float y) const
    {
        return std::atan2(double(y) - origin_.y, double(x) - origin_.x);
    }
    size_t bucketOf(double angle) const
    {
        const double at = angle / (Math::kPi / 2.0) * static_cast<double>(buckets_.size());
        if (!(at > 0.0))
            return 0;
        return std::min(static_cast<size_t>(at), buckets_.size() - 1);
    }

    glm::vec3 origin_;
    double widening_ = 0.0;
    std::vector<std::vector<uint32_t>> buckets_;
    bool usable_ = false;
};

// The parity test of `contains`, skipping contours whose box the ray cannot
// reach (no edge of theirs could meet it).
bool containsSpans(glm::vec3 point, const bounding_box& box,
                   const std::vector<LineSegment>& segments, const std::vector<ContourSpan>& spans,
                   const RayFan& fan, int contourIndex)
{
    if (!insided_bounding_box(point, box))
        return false;
    const LineSegment ray = create_ray(point, box, contourIndex);
    const bounding_box rayBox = segmentBox(ray);
    const long double length = std::hypot(double(ray.p1.x) - ray.p0.x, double(ray.p1.y) - ray.p0.y);
    int count = 0;
    auto add = [&](size_t c) {
        if (static_cast<int>(c) == contourIndex || !boxesMeet(rayBox, spans[c].box) ||
            !lineMeetsBox(ray, length, spans[c].box, spans[c].size))
            return;
        // A contour's edges run end to start: each shared point's side is
        // worked out once.
        long double previousSide = 0;
        const glm::vec3* previousEnd = nullptr;
        for (std::size_t i = spans[c].begin; i < spans[c].end; ++i) {
            const LineSegment& edge = segments[i];
            const long double s0 = previousEnd && *previousEnd == edge.p0
                                       ? previousSide
                                       : side(ray.p0, ray.p1, edge.p0);
            previousSide = side(ray.p0, ray.p1, edge.p1);
            previousEnd = &edge.p1;
            if (crossesBySides(ray, edge, s0, previousSide))
                ++count;
        }
    };
    if (fan.usable()) {
        for (const uint32_t c : fan.around(point))
            add(c);
    } else {
        for (std::size_t c = 0; c < spans.size(); ++c)
            add(c);
    }
    return count % 2 == 1;
}

} // namespace

bounding_box create_bounding_box()
{
    const double big = std::numeric_limits<double>::max();
    return {big, -big, big, -big};
}

void update_bounding_box(glm::vec3 point, bounding_box* box)
{
    // Both bounds are tested for every point: with only one bound moved
    // per point, a first point of smallest x or y that is never seen again
    // (an open chain) would leave the minimum unset and start the ray
    // inside the plane's contours.
    const double x = point.x;
    const double y = point.y;
    box->xMax = std::max(box->xMax, x);
    box->xMin = std::min(box->xMin, x);
    box->yMax = std::max(box->yMax, y);
    box->yMin = std::min(box->yMin, y);
}

bool insided_bounding_box(glm::vec3 point, const bounding_box& box)
{
    const double x = point.x;
    const double y = point.y;
    return box.xMin <= x && x <= box.xMax && box.yMin <= y && y <= box.yMax;
}

bool is_inside(const LineSegment& segment, glm::vec3 p)
{
    return within(p.x, segment.p0.x, segment.p1.x) && within(p.y, segment.p0.y, segment.p1.y);
}

void add_point(glm::vec3 from, glm::vec3 to, std::vector<LineSegment>& segments, bounding_box* box,
               bool first, int contourIndex)
{
    if (first)
        update_bounding_box(from, box);
    update_bounding_box(to, box);
    LineSegment s;
    s.p0 = from;
    s.p1 = to;
    s.contourIndex = contourIndex;
    setLine(s);
    segments.push_back(s);
}

LineSegment create_ray(glm::vec3 point, const bounding_box& box, int contourIndex)
{
    LineSegment ray;
    ray.p0 = glm::vec3(static_cast<float>(box.xMin - (box.xMax - box.xMin) / 100.0),
                       static_cast<float>(box.yMin), 0.0f);
    ray.p1 = point;
    ray.contourIndex = contourIndex;
    setLine(ray);
    return ray;
}

bool ray_intersect(LineSegment s1, LineSegment s2)
{
    float x = 0.0f;
    double y = 0.0;
    if (!s1.vertical && !s2.vertical) {
        if (s1.slope - s2.slope == 0.0)
            return false;
        x = static_cast<float>((s2.intercept - s1.intercept) / (s1.slope - s2.slope));
        y = s2.slope * x + s2.intercept;
    } else if (s1.vertical && !s2.vertical) {
        x = s1.p0.x;
        y = x * s2.slope + s2.intercept;
    } else if (!s1.vertical && s2.vertical) {
        x = s2.p0.x;
        y = x * s1.slope + s1.intercept;
    } else {
        return false;
    }
    const float fy = static_cast<float>(y);
    return within(x, s2.p0.x, s2.p1.x) && within(fy, s2.p0.y, s2.p1.y) &&
           within(x, s1.p0.x, s1.p1.x) && within(fy, s1.p0.y, s1.p1.y);
}

bool contains(glm::vec3 point, const bounding_box& box, const std::vector<LineSegment>& segments,
              int contourIndex)
{
    if (!insided_bounding_box(point, box))
        return false;
    const LineSegment ray = create_ray(point, box, contourIndex);
    int count = 0;
    for (const LineSegment& s : segments)
        if (s.contourIndex != contourIndex && crosses(ray, s))
            ++count;
    return count % 2 == 1;
}

void ray_casting(std::vector<Contour>& contours)
{
    bounding_box box = create_bounding_box();
    std::vector<LineSegment> segments;
    std::vector<ContourSpan> spans(contours.size());

    for (std::size_t k = 0; k < contours.size(); ++k) {
        const std::vector<glm::vec3>& p = contours[k].points;
        const std::size_t n = p.size();
        const int index = static_cast<int>(k);
        ContourSpan& span = spans[k];
        span.begin = segments.size();
        span.box = create_bounding_box();
        double sum = 0.0;
        if (n >= 2) {
            for (std::size_t i = 1; i < n; ++i) {
                add_point(p[i - 1], p[i], segments, &box, i == 1, index);
                sum += p[i - 1].x * p[i].y - p[i - 1].y * p[i].x;
            }
            add_point(p[n - 1], p[0], segments, &box, n == 2, index);
            sum += p[n - 1].x * p[0].y - p[n - 1].y * p[0].x;
        }
        span.end = segments.size();
        for (const glm::vec3& q : p)
            update_bounding_box(q, &span.box);
        span.size = std::hypot(span.box.xMax - span.box.xMin, span.box.yMax - span.box.yMin);
        contours[k].clockwise = n >= 2 && sum * 0.5 < 0.0;
    }

    const RayFan fan(create_ray(glm::vec3(float(box.xMax), float(box.yMax), 0.0f), box, -1), box,
                     spans);
    for (std::size_t k = 0; k < contours.size(); ++k) {
        Contour& c = contours[k];
        const bool inside =
            containsSpans(c.points.at(0), box, segments, spans, fan, static_cast<int>(k));
        c.external = !inside;
        if (inside != c.clockwise) {
            std::reverse(c.points.begin(), c.points.end());
            c.clockwise = inside;
        }
    }
}
