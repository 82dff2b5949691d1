/*
 * Scores each candidate direction against all triangles and returns the highest scorer, so the
 * work grows with candidates times triangles.
 */
#include "toolpath/fouraxis/contours/BestSliceDirection.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace FourAxisContours {

glm::vec3 BestSliceDirection(const std::vector<ToolCollision::MeshSlicerTriangle>& triangles,
                             std::int32_t candidateCount)
{
    if (candidateCount <= 0)
        return {0.0f, 0.0f, 1.0f};
    constexpr float kGoldenAngle = 2.3999631f;
    glm::vec3 best(0.0f);
    double bestScore = 0.0;
    for (std::int32_t i = 0; i < candidateCount; ++i) {
        // A golden-angle spiral over the upper half sphere.
        const float z = (float(i) + 0.5f) / float(candidateCount);
        // With 4 candidates z takes 0.125, 0.375, 0.625 and 0.875, so neither pole nor equator is
        // tried.
        const float r = std::sqrt(std::max(1.0f - z * z, 0.0f));
        const float theta = float(i) * kGoldenAngle;
        const glm::vec3 d(r * std::cos(theta), r * std::sin(theta), z);
        double score = 0.0;
        for (const ToolCollision::MeshSlicerTriangle& t : triangles) {
            const glm::vec3 n = glm::cross(t.v1 - t.v0, t.v2 - t.v0);
            const float length = glm::length(n);
            if (length <= 1e-12f)
                continue;
            // The cross product is twice the triangle's area long, hence the halving. A triangle
            // of area 3 whose normal stands 60 degrees off d adds (1 - 0.5) * 3 = 1.5.
            score += double(1.0f - std::fabs(glm::dot(n / length, d))) * double(length) / 2.0;
        }
        if (i == 0 || score > bestScore) {
            best = d;
            bestScore = score;
        }
    }
    return best;
}

} // namespace FourAxisContours
