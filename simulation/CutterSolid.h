#pragma once
// Where a dexel line passes through the dilated cutter of a sample, in the
// tool frame (tip at the origin, axis +z).

#include "CutSample.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace tridexel {

// Calls take(a, b) for each parameter interval where origin + t direction
// (direction a unit vector) lies inside one piece of the dilated cutter,
// already clipped to z >= -tipAllowance. The pieces may overlap.
template <class Take>
void intersectDilatedCutter(const CutSample& sample, const glm::dvec3& origin,
                            const glm::dvec3& direction, Take&& take);

namespace detail {

struct Span
{
    bool hit = false;
    double a = 0.0;
    double b = 0.0;
};

// The line against a z slab [z0, z1], a cylinder, a sphere and a cone
// frustum r(z) = r0 + k z, each giving at most one interval.
Span slab(const glm::dvec3& o, const glm::dvec3& d, double z0, double z1);
Span cylinder(const glm::dvec3& o, const glm::dvec3& d, double r, double z0, double z1);
Span sphere(const glm::dvec3& o, const glm::dvec3& d, double centreZ, double r, double z0,
            double z1);
Span frustum(const glm::dvec3& o, const glm::dvec3& d, double r0, double k, double z0, double z1);
Span clipBelowTip(const Span& span, const glm::dvec3& o, const glm::dvec3& d, double allowance);

} // namespace detail

template <class Take>
void intersectDilatedCutter(const CutSample& sample, const glm::dvec3& o, const glm::dvec3& d,
                            Take&& take)
{
    using namespace detail;
    const MillingTool& tool = sample.tool;
    const double R = tool.radius;
    const double L = tool.fluteLength;
    const double delta = sample.dilation;
    const auto emit = [&](const Span& span) {
        const Span clipped = clipBelowTip(span, o, d, sample.tipAllowance);
        if (clipped.hit) {
            take(clipped.a, clipped.b);
        }
    };
    switch (tool.kind) {
    case 0: // ball
        emit(sphere(o, d, R, R + delta, -delta, R + delta));
        emit(cylinder(o, d, R + delta, R - delta, L + delta));
        return;
    case 2:
    case 3: { // tapered ball, tapered flat
        const double a = tool.halfAngle * 3.141592653589793 / 180.0;
        const double tanA = std::tan(a);
        const bool ball = tool.kind == 2;
        const double rt = tool.tipRadius;
        double hj = 0.0;
        double rj = std::min(rt, R);
        if (ball) {
            hj = tool.angleFromCornerRadius ? rt : rt * (1.0 - std::sin(a));
            rj = std::min(tool.angleFromCornerRadius ? rt : rt * std::cos(a), R);
            emit(sphere(o, d, rt, rt + delta, -delta, std::min(L, hj) + delta));
        }
        const double zf = tanA > 0.0 ? hj + (R - rj) / tanA : HUGE_VAL;
        // r(z) = rj + tanA (z - hj) + delta (1 + tanA)
        emit(frustum(o, d, rj - tanA * hj + delta * (1.0 + tanA), tanA, hj - delta,
                     std::min(L, zf) + delta));
        if (zf < L) {
            emit(cylinder(o, d, R + delta, zf - delta, L + delta));
        }
        return;
    }
    default: // flat end
        emit(cylinder(o, d, R + delta, -delta, L + delta));
        return;
    }
}

} // namespace tridexel
