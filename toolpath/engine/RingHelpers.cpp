#include "toolpath/engine/RingHelpers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr float kCircleTolerance = 0.1f; // of the mean radius (offsetCircle)
constexpr float kResampleStep = 0.01f;   // IsCircle2DMesh
constexpr double kOnCircle = 0.01;       // IsCircle2DMesh, model units
constexpr double kOnCircleShare = 0.95;  // IsCircle2DMesh
constexpr float kTurnBack = 1e-6f;       // normals summing to less turn straight back

// Unit left normal of a -> b; zero for an edge of no length.
glm::vec2 leftNormal(const glm::vec2& a, const glm::vec2& b)
{
    const glm::vec2 e = b - a;
    const float length = glm::length(e);
    if (!(length > 0.0f))
        return glm::vec2(0.0f);
    return glm::vec2(-e.y, e.x) / length;
}

bool isZero(const glm::vec2& v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

// Number of equal pieces of length >= step in a segment of `length`.
double pieceCount(float length, double step)
{
    return std::floor(static_cast<double>(length) / step);
}

void checkStep(double step)
{
    if (!(std::isfinite(step) && step > 0.0))
        throw std::invalid_argument("The resampling step must be a positive number.");
}

void checkPieces(double total)
{
    if (total > kMaxResampledPoints)
        throw std::invalid_argument("Resampling these segments would make more than 100000000 "
                                    "points.");
}

// Total pieces the resamplers will make, refusing work beyond the limit.
void checkWork(const PointList2f& segments, double step)
{
    double total = 0.0;
    for (size_t i = 0; i + 1 < segments.size(); i += 2) {
        const float length = glm::length(segments[i + 1] - segments[i]);
        if (!std::isfinite(length))
            throw std::invalid_argument("A segment to resample has a coordinate that is not a "
                                        "number.");
        total += std::max(1.0, pieceCount(length, step));
    }
    checkPieces(2.0 * total);
}

} // namespace

PointList2f offsetCircle(const PointList2f& ring, float distance)
{
    if (ring.size() < 3)
        return ring;
    glm::vec2 sum(0.0f);
    for (const glm::vec2& p : ring)
        sum += p;
    const glm::vec2 centre = sum / static_cast<float>(ring.size());
    float radiusSum = 0.0f;
    for (const glm::vec2& p : ring)
        radiusSum += glm::length(p - centre);
    const float radius = radiusSum / static_cast<float>(ring.size());
    if (!(radius > 0.0f))
        return {}; // all points in one place, or not numbers: no circle
    const float tolerance = kCircleTolerance * radius;
    for (const glm::vec2& p : ring)
        if (std::abs(glm::length(p - centre) - radius) > tolerance)
            return {};
    PointList2f out;
    out.reserve(ring.size());
    for (const glm::vec2& p : ring)
        // A circle shrinks to its centre at most.
        out.push_back(centre +
                      (p - centre) / glm::length(p - centre) * std::max(radius + distance, 0.0f));
    return out;
}

PointList2f offsetPolygon(const PointList2f& polyline, float distance)
{
    const size_t n = polyline.size();
    if (n < 2)
        return polyline;
    std::vector<glm::vec2> normals(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        normals[i] = leftNormal(polyline[i], polyline[i + 1]);
    const auto firstEdge =
        std::find_if(normals.begin(), normals.end(), [](const glm::vec2& v) { return !isZero(v); });
    if (firstEdge == normals.end())
        return polyline;
    glm::vec2 carried = *firstEdge;
    for (glm::vec2& normal : normals) {
        if (isZero(normal))
            normal = carried;
        carried = normal;
    }

    PointList2f out(n);
    out.front() = polyline.front() + normals.front() * distance;
    out.back() = polyline.back() + normals.back() * distance;
    for (size_t i = 1; i + 1 < n; ++i) {
        const glm::vec2& n1 = normals[i - 1];
        const glm::vec2& n2 = normals[i];
        const glm::vec2 sum = n1 + n2;
        const float sumLength = glm::length(sum);
        if (sumLength < kTurnBack) {
            out[i] = polyline[i] + n1 * distance;
            continue;
        }
        const float theta = std::acos(std::clamp(glm::dot(n1, n2), -1.0f, 1.0f));
        out[i] = polyline[i] + sum / sumLength * (distance / std::cos(theta / 2.0f));
    }
    return out;
}

bool isPointInAABB(const glm::vec2& point, const glm::vec2& minCorner, const glm::vec2& maxCorner)
{
    return minCorner.x <= point.x && point.x <= maxCorner.x && minCorner.y <= point.y &&
           point.y <= maxCorner.y;
}

bool isAnyPointInAABB(const PointList2f& points, const glm::vec2& minCorner,
                      const glm::vec2& maxCorner)
{
    return std::any_of(points.begin(), points.end(),
                       [&](const glm::vec2& p) { return isPointInAABB(p, minCorner, maxCorner); });
}

bool IsCircle2DMesh(PointList2f segments)
{
    if (segments.size() < 2)
        return false;
    double pieces = 0.0;
    for (size_t i = 0; i + 1 < segments.size(); i += 2) {
        const float length = glm::length(segments[i + 1] - segments[i]);
        if (!std::isfinite(length))
            return false; // no circle has a point that is not a number
        pieces += length >= kResampleStep ? std::floor(length / kResampleStep) : 1.0;
    }
    checkPieces(2.0 * pieces);

    PointList2f points;
    points.reserve(static_cast<size_t>(2.0 * pieces));
    for (size_t i = 0; i + 1 < segments.size(); i += 2) {
        const glm::vec2 a = segments[i];
        const glm::vec2 b = segments[i + 1];
        const float length = glm::length(b - a);
        if (length >= kResampleStep) {
            const int k = static_cast<int>(length / kResampleStep);
            const glm::vec2 s = (b - a) / static_cast<float>(k);
            for (int j = 0; j < k; ++j) {
                points.push_back(a + static_cast<float>(j) * s);
                points.push_back(a + static_cast<float>(j + 1) * s);
            }
        } else {
            points.push_back(a);
            points.push_back(b);
        }
    }

    glm::dvec2 sum(0.0);
    for (const glm::vec2& p : points)
        sum += glm::dvec2(p);
    const glm::vec2 centre(sum / static_cast<double>(points.size()));
    std::vector<float> distances;
    distances.reserve(points.size());
    double radiusSum = 0.0;
    for (const glm::vec2& p : points) {
        distances.push_back(glm::length(p - centre));
        radiusSum += distances.back();
    }
    const double radius = radiusSum / static_cast<double>(points.size());
    const auto close = std::count_if(distances.begin(), distances.end(), [radius](float d) {
        return std::abs(static_cast<double>(d) - radius) < kOnCircle;
    });
    return static_cast<double>(close) > kOnCircleShare * static_cast<double>(points.size());
}

PointList2f ToShortData(const PointList2f& segments, double step)
{
    PointList2f out;
    if (segments.size() < 2)
        return out;
    checkStep(step);
    checkWork(segments, step);
    for (size_t i = 0; i + 1 < segments.size(); i += 2) {
        const glm::vec2 a = segments[i];
        const glm::vec2 b = segments[i + 1];
        const float length = glm::length(b - a);
        const double k = static_cast<double>(length) >= step ? pieceCount(length, step) : 0.0;
        if (k >= 1.0) {
            const glm::vec2 s = (b - a) / static_cast<float>(k);
            for (int j = 0; j < static_cast<int>(k); ++j) {
                out.push_back(a + static_cast<float>(j) * s);
                out.push_back(a + static_cast<float>(j + 1) * s);
            }
        } else {
            out.push_back(a);
            out.push_back(b);
        }
    }
    return out;
}

PointList2f ToShortPoly(const PointList2f& segments, double step)
{
    PointList2f out;
    if (segments.empty())
        return out;
    checkStep(step);
    checkWork(segments, step);
    for (size_t i = 0; i + 1 < segments.size(); i += 2) {
        const glm::vec2 a = segments[i];
        const glm::vec2 b = segments[i + 1];
        const float length = glm::length(b - a);
        if (static_cast<double>(length) >= step) {
            const int k = std::max(1, static_cast<int>(pieceCount(length, step)));
            const glm::vec2 s = (b - a) / static_cast<float>(k);
            for (int j = 0; j < k; ++j)
                out.push_back(a + static_cast<float>(j) * s);
            out.push_back(b);
        } else {
            out.push_back(a);
        }
    }
    if (out.empty() || out.back() != segments.back())
        out.push_back(segments.back());
    return out;
}

PointList2f cutLine(const PointList2f& polyline, double length)
{
    if (polyline.size() < 2)
        return polyline;
    if (!std::isfinite(length))
        throw std::invalid_argument("The length to cut from a line must be a number.");
    const size_t k = polyline.size() - 1;
    std::vector<double> h(k);
    double total = 0.0;
    for (size_t i = 0; i < k; ++i) {
        h[i] = glm::length(glm::dvec2(polyline[i + 1]) - glm::dvec2(polyline[i]));
        total += h[i];
    }
    if (total <= 2.0 * length)
        return {};

    double o = length;
    size_t j = 0;
    while (j + 1 < k && h[j] < o) {
        o -= h[j];
        ++j;
    }
    double e = length;
    size_t i = k - 1;
    while (i > 0 && h[i] < e) {
        e -= h[i];
        --i;
    }

    PointList2f out;
    const glm::dvec2 pj(polyline[j]);
    const glm::dvec2 pj1(polyline[j + 1]);
    if (h[j] > o)
        out.emplace_back(pj + (pj1 - pj) * (o / h[j]));
    for (size_t p = j + 1; p <= i; ++p)
        out.push_back(polyline[p]);
    const glm::dvec2 pi(polyline[i]);
    const glm::dvec2 pi1(polyline[i + 1]);
    if (h[i] > e)
        out.emplace_back(pi + (pi1 - pi) * (1.0 - e / h[i]));
    return out;
}
