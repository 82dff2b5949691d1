#include "simulation/SegmentTriangleGap.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace verdict {

namespace {

constexpr double kTiny = 1e-18;

double squared(const glm::dvec3& v)
{
    return glm::dot(v, v);
}

// The nearest points of two stretches, by the parameters along each that
// minimise their distance, clamped to the stretches.
double segmentsGapSquared(const glm::dvec3& p1, const glm::dvec3& q1, const glm::dvec3& p2,
                          const glm::dvec3& q2)
{
    const glm::dvec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = squared(d1), e = squared(d2), f = glm::dot(d2, r);
    double s = 0.0, t = 0.0;
    if (a <= kTiny && e <= kTiny)
        return squared(r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = glm::dot(d1, d2);
            const double denominator = a * e - b * b;
            s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return squared(p1 + s * d1 - (p2 + t * d2));
}

// The triangle's nearest point to p, by the region of the triangle's plane
// p projects into (a corner, an edge or the inside).
glm::dvec3 nearestOnTriangle(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b,
                             const glm::dvec3& c)
{
    const glm::dvec3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0)
        return a;
    const glm::dvec3 bp = p - b;
    const double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return a + ab * (d1 / (d1 - d3));
    const glm::dvec3 cp = p - c;
    const double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && d4 - d3 >= 0.0 && d5 - d6 >= 0.0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double sum = va + vb + vc;
    return a + ab * (vb / sum) + ac * (vc / sum);
}

// Whether the stretch passes through the triangle (its ends on either
// side of the plane, the crossing within the triangle).
bool crosses(const glm::dvec3& p, const glm::dvec3& q, const glm::dvec3& a, const glm::dvec3& b,
             const glm::dvec3& c)
{
    const glm::dvec3 direction = q - p, e1 = b - a, e2 = c - a;
    const glm::dvec3 h = glm::cross(direction, e2);
    const double det = glm::dot(e1, h);
    if (std::fabs(det) < kTiny)
        return false; // along the plane: the edges' distances tell
    const glm::dvec3 s = p - a;
    const double u = glm::dot(s, h) / det;
    if (u < 0.0 || u > 1.0)
        return false;
    const glm::dvec3 k = glm::cross(s, e1);
    const double v = glm::dot(direction, k) / det;
    if (v < 0.0 || u + v > 1.0)
        return false;
    const double t = glm::dot(e2, k) / det;
    return t >= 0.0 && t <= 1.0;
}

} // namespace

double segmentTriangleGapSquared(const glm::dvec3& p, const glm::dvec3& q, const glm::dvec3& a,
                                 const glm::dvec3& b, const glm::dvec3& c)
{
    // The nearest points lie on an end of the stretch, or on an edge of
    // the triangle, unless the stretch crosses it.
    double gap = std::min({segmentsGapSquared(p, q, a, b), segmentsGapSquared(p, q, b, c),
                           segmentsGapSquared(p, q, c, a)});
    if (squared(glm::cross(b - a, c - a)) <= kTiny)
        return gap; // no area: its edges are all of it
    if (crosses(p, q, a, b, c))
        return 0.0;
    gap = std::min(gap, squared(p - nearestOnTriangle(p, a, b, c)));
    return std::min(gap, squared(q - nearestOnTriangle(q, a, b, c)));
}

} // namespace verdict
