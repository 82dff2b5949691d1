/*
 * Measures a model and its stock radially about a rotary axis parallel to X, so distances are
 * taken in Y and Z alone. The smallest outer radius comes from sampling the triangles into a grid
 * of station and angle cells, keeping the largest radius in each cell and then taking the least of
 * the filled cells. The largest radius needs just the corners, and the stock radius just the
 * stock's dimensions. The functions share no state.
 */
#include "workspace/RotaryCutDepth.h"
#include "geometry/MathConstants.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace RotaryCutDepth {

namespace {

// Stations along X and angles about the axis at which the outer surface is
// taken; triangles are sampled finer than a station.
constexpr double kStation = 0.5;     // mm
constexpr int kAngles = 180;         // 2° each
constexpr double kSampleStep = 0.25; // mm
constexpr int kMostSamplesAnEdge = 400;

} // namespace

std::optional<double> smallestOuterRadius(const std::vector<glm::vec3>& triangles, glm::vec2 axis)
{
    if (triangles.size() < 3)
        return std::nullopt;
    float lowX = std::numeric_limits<float>::max();
    float highX = std::numeric_limits<float>::lowest();
    for (const glm::vec3& p : triangles) {
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
    }
    // The added one gives highX a cell of its own and a flat model one station: a span of 1.2 mm
    // gives 1 + int(2.4) = 3.
    const int stations = 1 + static_cast<int>((double(highX) - lowX) / kStation);
    // The outermost radius met in each cell, -1 where no surface lies.
    std::vector<double> outer(std::size_t(stations) * kAngles, -1.0);
    const auto note = [&](const glm::vec3& p) {
        const double dy = double(p.y) - axis.x;
        const double dz = double(p.z) - axis.y;
        const double r = std::hypot(dy, dz);
        const int station = std::clamp(int((double(p.x) - lowX) / kStation), 0, stations - 1);
        // A turn of exactly 1 would index angle 180, one past the row, so the clamp folds it into
        // 179.
        const double turn = std::atan2(dz, dy) / Math::kTwoPi + 0.5; // 0 .. 1
        const int angle = std::clamp(int(turn * kAngles), 0, kAngles - 1);
        double& cell = outer[std::size_t(station) * kAngles + std::size_t(angle)];
        cell = std::max(cell, r);
    };
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec3& a = triangles[i];
        const glm::vec3& b = triangles[i + 1];
        const glm::vec3& c = triangles[i + 2];
        const float longest =
            std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
        // A 1 mm edge gives 4 steps. The lower bound keeps the divisions by n valid for a triangle
        // shrunk to a point; the cap widens the spacing once an edge exceeds 100 mm.
        const int n = std::clamp(int(std::ceil(longest / kSampleStep)), 1, kMostSamplesAnEdge);
        for (int u = 0; u <= n; ++u)
            for (int v = 0; u + v <= n; ++v) {
                const float s = float(u) / float(n);
                const float t = float(v) / float(n);
                note(a + (b - a) * s + (c - a) * t);
            }
    }
    double smallest = std::numeric_limits<double>::infinity();
    // Unfilled cells still hold -1 and would otherwise win the minimum.
    for (double r : outer)
        if (r >= 0.0)
            smallest = std::min(smallest, r);
    return smallest;
}

std::optional<double> largestRadius(const std::vector<glm::vec3>& triangles, glm::vec2 axis)
{
    if (triangles.size() < 3)
        return std::nullopt;
    // Distance from a line peaks at a corner of a triangle, so no sampling is needed here.
    double largest = 0.0;
    for (const glm::vec3& p : triangles)
        largest = std::max(largest, std::hypot(double(p.y) - axis.x, double(p.z) - axis.y));
    return largest;
}

double stockRadius(bool roundBar, double diameter, double width, double height)
{
    return roundBar ? 0.5 * diameter : 0.5 * std::max(width, height);
}

} // namespace RotaryCutDepth
