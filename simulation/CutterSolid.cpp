/*
 * Describes a dilated tool as a few solids about the z axis and finds where a line runs through
 * each. dilatedCutter builds the pieces once per sample; intersectPiece then sends each line to
 * the matching function in detail, and clipBelowTip trims what comes back. Spans hold parameters
 * along the line, and a miss is a Span with hit false. No state is kept between calls.
 */
#include "simulation/CutterSolid.h"

#include "geometry/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace tridexel::detail {

namespace {

// Below this a direction component or coefficient counts as zero, so nothing is divided by it.
constexpr double kParallel = 1e-14;

Span both(const Span& a, const Span& b)
{
    if (!a.hit || !b.hit) {
        return {};
    }
    const double lo = std::max(a.a, b.a);
    const double hi = std::min(a.b, b.b);
    // Intervals that only touch still hit, with zero length; clipBelowTip drops those later unless
    // the line runs across the axis.
    if (!(lo <= hi)) {
        return {};
    }
    return {true, lo, hi};
}

// The roots of A t^2 + B t + C = 0 in ascending order; false without real roots.
bool quadraticRoots(double A, double B, double C, double& t1, double& t2)
{
    const double disc = B * B - 4.0 * A * C;
    // A tangent line (disc 0) passes and yields the same root twice.
    if (disc < 0.0 || A == 0.0) {
        return false;
    }
    const double root = std::sqrt(disc);
    // The stable form avoids cancellation when B dominates.
    const double q = -0.5 * (B + std::copysign(root, B));
    double r1 = q / A;
    // q is zero only when B and the discriminant are, and then both roots are 0; taking r1 avoids
    // 0 / 0. For A = 1, B = -6, C = 5, q is 5 and the roots 5 and 1 are swapped below.
    double r2 = q != 0.0 ? C / q : r1;
    if (r1 > r2) {
        std::swap(r1, r2);
    }
    t1 = r1;
    t2 = r2;
    return true;
}

} // namespace

Span slab(const glm::dvec3& o, const glm::dvec3& d, double z0, double z1)
{
    // Empty ranges do arrive: a ball with R = 5, L = 2 and delta 0.1 gets a cylinder from 4.9 to
    // 2.1, which must miss.
    if (!(z0 <= z1)) {
        return {};
    }
    // A line at constant height is wholly in or out; the infinite ends leave the other interval
    // unchanged in both().
    if (std::fabs(d.z) < kParallel) {
        if (o.z >= z0 && o.z <= z1) {
            return {true, -HUGE_VAL, HUGE_VAL};
        }
        return {};
    }
    double a = (z0 - o.z) / d.z;
    double b = (z1 - o.z) / d.z;
    if (a > b) {
        std::swap(a, b);
    }
    return {true, a, b};
}

Span cylinder(const glm::dvec3& o, const glm::dvec3& d, double r, double z0, double z1)
{
    const double A = d.x * d.x + d.y * d.y;
    const double C = o.x * o.x + o.y * o.y - r * r;
    Span radial;
    // Along the axis the distance from it never changes, so the sign of C alone decides, the
    // surface counting as inside.
    if (std::sqrt(A) < kParallel) {
        if (C > 0.0) {
            return {};
        }
        radial = {true, -HUGE_VAL, HUGE_VAL};
    } else {
        const double B = 2.0 * (o.x * d.x + o.y * d.y);
        double t1 = 0.0;
        double t2 = 0.0;
        if (!quadraticRoots(A, B, C, t1, t2)) {
            return {};
        }
        radial = {true, t1, t2};
    }
    return both(radial, slab(o, d, z0, z1));
}

Span sphere(const glm::dvec3& o, const glm::dvec3& d, double centreZ, double r, double z0,
            double z1)
{
    const glm::dvec3 oc{o.x, o.y, o.z - centreZ};
    const double A = d.x * d.x + d.y * d.y + d.z * d.z;
    const double B = 2.0 * (oc.x * d.x + oc.y * d.y + oc.z * d.z);
    const double C = oc.x * oc.x + oc.y * oc.y + oc.z * oc.z - r * r;
    double t1 = 0.0;
    double t2 = 0.0;
    if (!quadraticRoots(A, B, C, t1, t2)) {
        return {};
    }
    // The slab takes o, not oc: z0 and z1 are heights above the tip, not above the sphere's
    // centre.
    return both({true, t1, t2}, slab(o, d, z0, z1));
}

// Cuts the height range at the points where the line crosses the cone and keeps the segments whose
// midpoint is inside. The roots alone would not tell, as the equation also holds on the cone
// mirrored beyond its apex. With r0 = 1, k = 0.5, heights 0 to 4 and a line up from (2, 0, 0), the
// roots are -6 and 2; -6 is dropped, the midpoint 1 is outside and 3 inside, which gives [2, 4].
Span frustum(const glm::dvec3& o, const glm::dvec3& d, double r0, double k, double z0, double z1)
{
    if (!(z0 <= z1)) {
        return {};
    }
    if (std::fabs(d.z) < kParallel) {
        // Across the axis the frustum is a circle of the radius at this height.
        if (o.z < z0 || o.z > z1) {
            return {};
        }
        return cylinder(o, d, r0 + k * o.z, z0, z1);
    }
    const Span height = slab(o, d, z0, z1);
    const auto inside = [&](double t) {
        const glm::dvec3 p = o + d * t;
        const double r = r0 + k * p.z;
        return p.x * p.x + p.y * p.y - r * r <= 1e-12;
    };
    double candidates[4] = {height.a, height.b, 0.0, 0.0};
    int count = 2;
    const double rz = r0 + k * o.z;
    const double A = d.x * d.x + d.y * d.y - k * k * d.z * d.z;
    const double B = 2.0 * (o.x * d.x + o.y * d.y - k * d.z * rz);
    const double C = o.x * o.x + o.y * o.y - rz * rz;
    double t1 = 0.0;
    double t2 = 0.0;
    // The line runs parallel to the cone's side: the equation is linear, with one crossing at
    // most.
    if (std::fabs(A) < kParallel) {
        if (std::fabs(B) > kParallel) {
            t1 = -C / B;
            if (t1 > height.a && t1 < height.b) {
                candidates[count++] = t1;
            }
        }
    } else if (quadraticRoots(A, B, C, t1, t2)) {
        for (const double t : {t1, t2}) {
            if (t > height.a && t < height.b) {
                candidates[count++] = t;
            }
        }
    }
    std::sort(candidates, candidates + count);
    Span span;
    for (int i = 0; i + 1 < count; ++i) {
        if (!inside((candidates[i] + candidates[i + 1]) / 2.0)) {
            continue;
        }
        if (!span.hit) {
            span = {true, candidates[i], candidates[i + 1]};
        } else {
            // Inside segments merge into one span, which fits since a frustum of positive radii is
            // convex.
            span.b = candidates[i + 1];
        }
    }
    return span;
}

Span clipBelowTip(const Span& span, const glm::dvec3& o, const glm::dvec3& d, double allowance)
{
    if (!span.hit) {
        return span;
    }
    if (std::fabs(d.z) < kParallel) {
        return o.z >= -allowance ? span : Span{};
    }
    const double t = (-allowance - o.z) / d.z;
    Span clipped = span;
    // Going up, the line enters the allowed heights at t; going down, it leaves them there.
    if (d.z > 0.0) {
        clipped.a = std::max(clipped.a, t);
    } else {
        clipped.b = std::min(clipped.b, t);
    }
    if (!(clipped.a < clipped.b)) {
        return {};
    }
    return clipped;
}

} // namespace tridexel::detail

namespace tridexel {

DilatedCutter dilatedCutter(const CutSample& sample)
{
    using Kind = CutterPiece::Kind;
    const MillingTool& tool = sample.tool;
    const double R = tool.radius;
    const double L = tool.fluteLength;
    const double delta = sample.dilation;
    DilatedCutter cutter;
    cutter.tipAllowance = sample.tipAllowance;
    // Nothing checks count against the array of three; a tapered ball with a cylinder above its
    // cone fills it.
    const auto add = [&](Kind kind, double radius, double slope, double centreZ, double z0,
                         double z1) {
        cutter.pieces[cutter.count++] = {kind, radius, slope, centreZ, z0, z1};
    };
    switch (tool.kind) {
    case 0: // ball
        add(Kind::Sphere, R + delta, 0.0, R, -delta, R + delta);
        add(Kind::Cylinder, R + delta, 0.0, 0.0, R - delta, L + delta);
        break;
    case 2:
    case 3: { // tapered ball, tapered flat
        const double a = Math::radiansOf(tool.halfAngle);
        const double tanA = std::tan(a);
        const bool ball = tool.kind == 2;
        const double rt = tool.tipRadius;
        double hj = 0.0;
        double rj = std::min(rt, R);
        if (ball) {
            hj = tool.angleFromCornerRadius ? rt : rt * (1.0 - std::sin(a));
            rj = std::min(tool.angleFromCornerRadius ? rt : rt * std::cos(a), R);
            add(Kind::Sphere, rt + delta, 0.0, rt, -delta, std::min(L, hj) + delta);
        }
        // Height at which the cone reaches R: hj = 0, rj = 2, R = 5 and tanA = 0.5 give 6. Without
        // a slope it is infinite, so the frustum runs to L and no cylinder follows. The frustum's
        // delta term makes its radius exactly rj + delta at its lowered bottom, hj - delta.
        const double zf = tanA > 0.0 ? hj + (R - rj) / tanA : HUGE_VAL;
        // r(z) = rj + tanA (z - hj) + delta (1 + tanA)
        add(Kind::Frustum, rj - tanA * hj + delta * (1.0 + tanA), tanA, 0.0, hj - delta,
            std::min(L, zf) + delta);
        if (zf < L) {
            add(Kind::Cylinder, R + delta, 0.0, 0.0, zf - delta, L + delta);
        }
        break;
    }
    default: // flat end
        add(Kind::Cylinder, R + delta, 0.0, 0.0, -delta, L + delta);
        break;
    }
    return cutter;
}

detail::Span intersectPiece(const CutterPiece& piece, const glm::dvec3& o, const glm::dvec3& d)
{
    switch (piece.kind) {
    case CutterPiece::Kind::Sphere:
        return detail::sphere(o, d, piece.centreZ, piece.radius, piece.z0, piece.z1);
    case CutterPiece::Kind::Frustum:
        return detail::frustum(o, d, piece.radius, piece.slope, piece.z0, piece.z1);
    // Handled after the switch, so that every path returns a span.
    case CutterPiece::Kind::Cylinder:
        break;
    }
    return detail::cylinder(o, d, piece.radius, piece.z0, piece.z1);
}

} // namespace tridexel
