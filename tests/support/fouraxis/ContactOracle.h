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
#include <vector>

namespace brenwick::test::fouraxis {

// The samples of one triangle: split into four until every edge is at most
// step long, skipping parts too far from the cutter's axis to matter, and
// test the corners of the finest pieces.
template <typename Inside>
bool oracleSamplesTouch(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c,
                        const glm::dvec3& tip, const glm::dvec3& top, double reach, double step,
                        const Inside& inside)
{
    const glm::dvec3 centre = (a + b + c) / 3.0;
    const double spread =
        std::sqrt(std::max({glm::dot(a - centre, a - centre), glm::dot(b - centre, b - centre),
                            glm::dot(c - centre, c - centre)}));
    const glm::dvec3 axis = top - tip;
    const double along = std::clamp(glm::dot(centre - tip, axis) / glm::dot(axis, axis), 0.0, 1.0);
    if (glm::length(centre - (tip + along * axis)) > spread + reach)
        return false;
    const double longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    if (longest <= step)
        return inside(a) || inside(b) || inside(c);
    const glm::dvec3 ab = (a + b) / 2.0, bc = (b + c) / 2.0, ca = (c + a) / 2.0;
    return oracleSamplesTouch(a, ab, ca, tip, top, reach, step, inside) ||
           oracleSamplesTouch(ab, b, bc, tip, top, reach, step, inside) ||
           oracleSamplesTouch(ca, bc, c, tip, top, reach, step, inside) ||
           oracleSamplesTouch(ab, bc, ca, tip, top, reach, step, inside);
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
    const glm::dvec3 top = tip + length * d;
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
        if (oracleSamplesTouch(t.vertex0, t.vertex1, t.vertex2, tip, top, reach, step, inside))
            return true;
    }
    return false;
}

} // namespace brenwick::test::fouraxis
