#pragma once
// A brute-force judge of whether a cutter touches a workpiece, independent of
// the collision model's tree and quadrics: every triangle is point-sampled on
// a grid of at most 0.02 mm and each sample is compared with the cutter's
// radius at its height (ToolRadiusAtHeight). Slow; for checking verdicts.

#include "ToolCollisionPose.h"
#include "ToolCollisionTree.h"
#include "ToolGeometry.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brenwick::test::fouraxis {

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
    const glm::dvec3 lo = glm::min(tip, top) - glm::dvec3(reach);
    const glm::dvec3 hi = glm::max(tip, top) + glm::dvec3(reach);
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
        if (t.boxMax.x < lo.x || t.boxMin.x > hi.x || t.boxMax.y < lo.y || t.boxMin.y > hi.y ||
            t.boxMax.z < lo.z || t.boxMin.z > hi.z)
            continue;
        const glm::dvec3 e1 = t.vertex1 - t.vertex0;
        const glm::dvec3 e2 = t.vertex2 - t.vertex0;
        const double longest =
            std::max({glm::length(e1), glm::length(e2), glm::length(t.vertex2 - t.vertex1)});
        const int n = std::max(1, int(std::ceil(longest / step)));
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; i + j <= n; ++j) {
                const glm::dvec3 p = t.vertex0 + (double(i) / n) * e1 + (double(j) / n) * e2;
                if (inside(p))
                    return true;
            }
        }
    }
    return false;
}

} // namespace brenwick::test::fouraxis
