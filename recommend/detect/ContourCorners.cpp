// Corner radii of closed contours and the smallest corner radius of
// drawings, nested outlines measured with alternating turn senses.
#include "recommend/detect/RoundCornerDetector.h"

#include "recommend/detect/DrawingOutlines.h"

#include "geometry/ContourContainmentTree.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMinEdge = 0.1f;
constexpr double kMinRadius = 0.001;
constexpr float kNoCorner = -1.0f;

struct CornerEdge
{
    float x, y, length;
};

// The kept edges of one lap, starting at the second point: an edge shorter
// than 0.1 is dropped and its start stays; the walk ends with the first
// kept edge that reaches point 0 or passes it.
template <typename PointAt> std::vector<CornerEdge> keptEdges(size_t n, PointAt point)
{
    std::vector<CornerEdge> edges;
    size_t previous = 1;
    for (size_t i = 1; i < 2 * n; ++i) {
        const size_t current = i < n ? i : i - n;
        const auto [ax, ay] = point(previous);
        const auto [bx, by] = point(current);
        const float x = static_cast<float>(bx - ax), y = static_cast<float>(by - ay);
        const float length = std::sqrt(x * x + y * y);
        if (length < kMinEdge)
            continue;
        edges.push_back({x, y, length});
        previous = current;
        if (i >= n)
            break;
    }
    return edges;
}

// Radii of the circles through the corners' three kept points, for corners
// turning left (false) or right (true), ascending.
template <typename IsStraight>
std::vector<float> cornerRadii(const std::vector<CornerEdge>& edges, bool rightTurns,
                               IsStraight isStraight)
{
    std::vector<float> radii;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const CornerEdge& e1 = edges[k];
        const CornerEdge& e2 = edges[k + 1];
        const float area = (e1.x * e2.y - e1.y * e2.x) * 0.5f;
        if (isStraight(area))
            continue;
        if (rightTurns ? area > 0.0f : area < 0.0f)
            continue;
        const float cx = e1.x + e2.x, cy = e1.y + e2.y;
        const float chord = std::sqrt(cx * cx + cy * cy);
        const float radius = std::abs(e1.length * e2.length * chord / area * 0.25f);
        if (static_cast<double>(radius) > kMinRadius)
            radii.push_back(radius);
    }
    std::sort(radii.begin(), radii.end());
    return radii;
}

void keepSmallest(const std::vector<float>& radii, float& result)
{
    if (radii.empty())
        return;
    const float v = radii.front();
    if (static_cast<double>(v) > kMinRadius && (result < 0.0f || v < result))
        result = v;
}

} // namespace

std::vector<float> RoundCornerDetector::detect(const Clipper2Lib::PathD& contour, bool rightTurns)
{
    const size_t n = contour.size();
    if (n < 3)
        return {};
    const std::vector<CornerEdge> edges = keptEdges(
        n, [&](size_t i) { return std::pair<double, double>(contour[i].x, contour[i].y); });
    return cornerRadii(edges, rightTurns,
                       [](float area) { return std::abs(static_cast<double>(area)) < 1e-6; });
}

std::vector<float> RoundCornerDetector::detect(const glm::polygon& contour, bool rightTurns)
{
    const size_t n = contour.points.size();
    if (n < 3)
        return {};
    const std::vector<CornerEdge> edges = keptEdges(n, [&](size_t i) {
        return std::pair<double, double>(contour.points[i].x, contour.points[i].y);
    });
    return cornerRadii(edges, rightTurns, [](float area) { return std::abs(area) < 0.005f; });
}

float RoundCornerDetector::detect_2D(const std::vector<Mesh*>& meshes, bool rightTurns)
{
    const std::vector<Clipper2Lib::PathD> paths = detect::drawingOutlines(meshes);
    if (paths.empty())
        return kNoCorner;
    const std::vector<ContourRelation*> roots = ContourRelation::generateContainRelations(paths);
    std::vector<ContourRelation*> outlines;
    for (ContourRelation* root : roots)
        root->getOddEvenContours(outlines, true);
    float result = kNoCorner;
    for (const ContourRelation* node : outlines) {
        keepSmallest(detect(node->path, rightTurns), result);
        // Holes run the other way round their material.
        for (const ContourRelation* hole : node->children)
            keepSmallest(detect(hole->path, !rightTurns), result);
    }
    std::vector<ContourRelation*> all;
    for (ContourRelation* root : roots)
        root->getAllContourRelations(all);
    for (ContourRelation* node : all)
        delete node;
    return result;
}
