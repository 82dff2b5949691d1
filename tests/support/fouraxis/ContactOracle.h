#pragma once
// A brute-force judge of whether a cutter touches a workpiece, independent of
// the collision model's tree and quadrics: every triangle is point-sampled on
// a grid of at most 0.02 mm (by halving its edges) and each sample is compared
// with the cutter's radius at its height (ToolRadiusAtHeight). Slow; for
// checking verdicts.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/ToolCollisionPose.h"
#include "toolpath/fouraxis/collision/ToolCollisionTree.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace brenwick::test::fouraxis {

// The samples of one triangle: the corners of the pieces left by splitting
// it into four, again and again, until every edge is at most step long.
// Splitting halves every edge, so these are the points
// a + i/n (b - a) + j/n (c - a), i + j <= n, for the n = 2^k that first
// brings the longest edge within step (a shade finer right at the limit,
// which only adds samples). Each row of fixed i is walked over the j whose
// point can lie within reach of the cutter's axis line and between its tip
// and top, a sample of slack either side; every point there is asked of
// inside, so no sample that can touch is skipped.
template <typename Inside>
bool oracleSamplesTouch(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c,
                        const glm::dvec3& tip, const glm::dvec3& d, double length, double reach,
                        double step, const Inside& inside)
{
    const glm::dvec3 centre = (a + b + c) / 3.0;
    const double spread =
        std::sqrt(std::max({glm::dot(a - centre, a - centre), glm::dot(b - centre, b - centre),
                            glm::dot(c - centre, c - centre)}));
    const double along = std::clamp(glm::dot(centre - tip, d), 0.0, length);
    if (glm::length(centre - (tip + along * d)) > spread + reach)
        return false;
    double longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    std::int64_t n = 1;
    while (longest > step * (1.0 - 1e-9)) {
        longest *= 0.5;
        n *= 2;
    }
    const glm::dvec3 u = (b - a) / double(n), v = (c - a) / double(n);
    const double vAlong = glm::dot(v, d);
    const glm::dvec3 vAcross = v - vAlong * d;
    const double vv = glm::dot(vAcross, vAcross);
    const double wide = reach * (1.0 + 1e-6) + 1e-9;
    for (std::int64_t i = 0; i <= n; ++i) {
        const glm::dvec3 row = a + double(i) * u;
        const glm::dvec3 w = row - tip;
        const double wAlong = glm::dot(w, d);
        const glm::dvec3 wAcross = w - wAlong * d;
        double low = 0.0, high = double(n - i);
        // Between tip and top: 0 <= wAlong + j vAlong <= length.
        if (std::fabs(vAlong) > 1e-300) {
            const double e0 = -wAlong / vAlong, e1 = (length - wAlong) / vAlong;
            low = std::max(low, std::min(e0, e1) - 1.0);
            high = std::min(high, std::max(e0, e1) + 1.0);
        } else if (wAlong < -1e-9 || wAlong > length + 1e-9) {
            continue;
        }
        // Within reach of the axis line: |wAcross + j vAcross| < wide.
        const double wv = glm::dot(wAcross, vAcross), ww = glm::dot(wAcross, wAcross);
        if (vv > 1e-300) {
            const double disc = wv * wv - vv * (ww - wide * wide);
            if (disc < 0.0)
                continue;
            const double root = std::sqrt(disc);
            low = std::max(low, (-wv - root) / vv - 1.0);
            high = std::min(high, (-wv + root) / vv + 1.0);
        } else if (ww >= wide * wide) {
            continue;
        }
        if (!(low <= high))
            continue;
        for (auto j = std::int64_t(std::ceil(low)); j <= std::int64_t(std::floor(high)); ++j)
            if (inside(row + double(j) * v))
                return true;
    }
    return false;
}

// True when a sample lies inside the cutter grown by margin (negative: shrunk).
inline bool oracleTouches(const std::vector<ToolCollision::TriangleRecord>& triangles,
                          const ToolGeometry& tool, const ToolCollision::Pose& pose,
                          double margin = 0.0, double step = 0.02)
{
    const glm::dvec3 d = glm::normalize(pose.direction);
    const glm::dvec3 tip = pose.position;
    const double length = tool.overallLength;
    const double reach = std::max(tool.tipDiameter, tool.shankDiameter) / 2.0 + std::fabs(margin);
    const auto inside = [&](const glm::dvec3& p) {
        const glm::dvec3 v = p - tip;
        const double h = glm::dot(v, d);
        if (h < 0.0 || h > length)
            return false;
        const double radius = ToolRadiusAtHeight(tool, h) + margin;
        if (radius <= 0.0)
            return false;
        const glm::dvec3 across = v - h * d;
        return glm::dot(across, across) < radius * radius;
    };
    for (const ToolCollision::TriangleRecord& t : triangles) {
        if (oracleSamplesTouch(t.vertex0, t.vertex1, t.vertex2, tip, d, length, reach, step,
                               inside))
            return true;
    }
    return false;
}

} // namespace brenwick::test::fouraxis
