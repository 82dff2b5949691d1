/*
 * Computes squared distances between points, segments and triangles, leaving out square roots so
 * callers compare with a squared radius. The larger queries are built from the smaller: a crossing
 * test gives 0 at once, otherwise the smallest of the corner-to-face and edge-to-edge distances is
 * taken. Triangles collapsed to a line or a point are accepted and measured by their edges. The
 * functions keep no state.
 */
#include "toolpath/fouraxis/middle/Stage4TriangleDistance.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>

namespace Path4d {

namespace {

double stage4LengthSquared(const glm::dvec3& v)
{
    return glm::dot(v, v);
}

double pointSegmentDistanceSquared(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b)
{
    const glm::dvec3 ab = b - a;
    const double denominator = stage4LengthSquared(ab);
    // A segment of zero length is treated as its point a. For a = (0, 0, 0), b = (4, 0, 0) and p =
    // (6, 1, 0), t is 1.5, clamped to 1, and the result is 4 + 1 = 5.
    double t = denominator > 0.0 ? glm::dot(p - a, ab) / denominator : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return stage4LengthSquared(p - (a + t * ab));
}

bool stage4DegenerateTriangle(const Stage4Triangle& t)
{
    const glm::dvec3 n = glm::cross(t.b - t.a, t.c - t.a);
    const double scale = std::max({stage4LengthSquared(t.b - t.a), stage4LengthSquared(t.c - t.a),
                                   stage4LengthSquared(t.c - t.b)});
    // Both sides grow with the fourth power of length, so the test does not depend on the
    // triangle's size: it holds when the height over the longest edge is at most about 1e-12 of
    // that edge. Three equal corners give 0 <= 0 and count as degenerate.
    return stage4LengthSquared(n) <= 1e-24 * scale * scale;
}

std::array<std::array<glm::dvec3, 2>, 3> edgesOf(const Stage4Triangle& t)
{
    return {{{t.a, t.b}, {t.b, t.c}, {t.c, t.a}}};
}

} // namespace

bool SegmentCrossesTriangle(const glm::dvec3& p, const glm::dvec3& q, const Stage4Triangle& t)
{
    const glm::dvec3 d = q - p;
    const glm::dvec3 e1 = t.b - t.a;
    const glm::dvec3 e2 = t.c - t.a;
    const glm::dvec3 h = glm::cross(d, e2);
    const double det = glm::dot(e1, h);
    // A segment parallel to the plane, or a triangle without area, is reported as not crossing.
    // The distance functions still find a contact lying in the plane, through their corner and
    // edge distances.
    if (det > -1e-12 && det < 1e-12)
        return false;
    const double inverse = 1.0 / det;
    const glm::dvec3 s = p - t.a;
    // u and v are the weights of corners b and c at the point where the line meets the plane, and
    // along is its position from p to q. Limits are included, so touching an edge or ending on the
    // face counts as crossing.
    const double u = inverse * glm::dot(s, h);
    if (u < 0.0 || u > 1.0)
        return false;
    const glm::dvec3 r = glm::cross(s, e1);
    const double v = inverse * glm::dot(d, r);
    if (v < 0.0 || u + v > 1.0)
        return false;
    const double along = inverse * glm::dot(e2, r);
    return along >= 0.0 && along <= 1.0;
}

double PointTriangleDistanceSquared(const glm::dvec3& p, const Stage4Triangle& t)
{
    // Has to come first: without area, va + vb + vc below would be zero and the face case would
    // divide by it.
    if (stage4DegenerateTriangle(t)) {
        double best = pointSegmentDistanceSquared(p, t.a, t.b);
        best = std::min(best, pointSegmentDistanceSquared(p, t.b, t.c));
        return std::min(best, pointSegmentDistanceSquared(p, t.c, t.a));
    }
    // The closest point by Voronoi regions of the corners, edges and face.
    const glm::dvec3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    const double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0)
        return stage4LengthSquared(ap);
    const glm::dvec3 bp = p - t.b;
    const double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3)
        return stage4LengthSquared(bp);
    const double vc = d1 * d4 - d3 * d2;
    // The divisor d1 - d3 equals the squared length of ab, which is not zero once degenerate
    // triangles are gone. The edges ac and bc below divide by their own squared lengths in the
    // same way.
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
        return stage4LengthSquared(p - (t.a + (d1 / (d1 - d3)) * ab));
    const glm::dvec3 cp = p - t.c;
    const double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6)
        return stage4LengthSquared(cp);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
        return stage4LengthSquared(p - (t.a + (d2 / (d2 - d6)) * ac));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
        return stage4LengthSquared(p - (t.b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (t.c - t.b)));
    // Reached when no corner or edge region matched, so the foot of the perpendicular lies in the
    // face. For corners (0, 0, 0), (4, 0, 0), (0, 4, 0) and p = (1, 2, 3), va, vb and vc are 64,
    // 64 and 128; v is 0.25, w is 0.5 and the result is 9.
    const double denominator = 1.0 / (va + vb + vc);
    const double v = vb * denominator, w = vc * denominator;
    return stage4LengthSquared(p - (t.a + v * ab + w * ac));
}

double SegmentSegmentDistanceSquared(const glm::dvec3& p1, const glm::dvec3& q1,
                                     const glm::dvec3& p2, const glm::dvec3& q2)
{
    const glm::dvec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = stage4LengthSquared(d1), e = stage4LengthSquared(d2), f = glm::dot(d2, r);
    double s = 0.0, t = 0.0;
    // Segments this short are treated as points, which keeps a and e out of the divisions below.
    if (a <= 1e-30 && e <= 1e-30)
        return stage4LengthSquared(r);
    if (a <= 1e-30) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = glm::dot(d1, r);
        if (e <= 1e-30) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = glm::dot(d1, d2);
            const double denominator = a * e - b * b;
            // s is the closest place on the first segment to the second one's line; for parallel
            // segments the start is as good as another. If the matching t falls outside 0 to 1, it
            // is clamped and s is worked out again for that end.
            s = denominator > 0.0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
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
    return stage4LengthSquared((p1 + s * d1) - (p2 + t * d2));
}

double SegmentTriangleDistanceSquared(const glm::dvec3& p, const glm::dvec3& q,
                                      const Stage4Triangle& t)
{
    // Needed because a segment piercing the middle of the face can have both ends and all three
    // edges far away.
    if (SegmentCrossesTriangle(p, q, t))
        return 0.0;
    double best = std::min(PointTriangleDistanceSquared(p, t), PointTriangleDistanceSquared(q, t));
    for (const auto& edge : edgesOf(t))
        best = std::min(best, SegmentSegmentDistanceSquared(p, q, edge[0], edge[1]));
    return best;
}

double TriangleTriangleDistanceSquared(const Stage4Triangle& s, const Stage4Triangle& t)
{
    const auto edgesS = edgesOf(s);
    const auto edgesT = edgesOf(t);
    for (const auto& edge : edgesS)
        if (SegmentCrossesTriangle(edge[0], edge[1], t))
            return 0.0;
    for (const auto& edge : edgesT)
        if (SegmentCrossesTriangle(edge[0], edge[1], s))
            return 0.0;
    // Two triangles that do not cross are closest either at a corner of one against the other or
    // between two edges, so six corner and nine edge pairs cover the cases.
    double best =
        std::min({PointTriangleDistanceSquared(s.a, t), PointTriangleDistanceSquared(s.b, t),
                  PointTriangleDistanceSquared(s.c, t), PointTriangleDistanceSquared(t.a, s),
                  PointTriangleDistanceSquared(t.b, s), PointTriangleDistanceSquared(t.c, s)});
    for (const auto& e : edgesS)
        for (const auto& f : edgesT)
            best = std::min(best, SegmentSegmentDistanceSquared(e[0], e[1], f[0], f[1]));
    return best;
}

} // namespace Path4d
