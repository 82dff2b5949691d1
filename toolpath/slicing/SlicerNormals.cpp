// Corner normals, stepped points and segment samples of 2D polylines, and
// the two small polygon helpers beside them.

#include "toolpath/slicing/MeshSlicer.h"

#include "toolpath/slicing/SlicerScene.h"

#include "scene/DouglasPeuckerXY.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <iostream>

namespace {

// The shoelace sum (twice the signed area): each term in single precision,
// summed in double; positive counter-clockwise.
double signedAreaTwice(const std::vector<glm::dvec2>& polygon)
{
    double sum = 0.0;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a(polygon[i]);
        const glm::vec2 b(polygon[(i + 1) % n]);
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

glm::vec4 steppedPoint(float x, float y)
{
    return {x, y, -999.0f, 0.0f};
}

} // namespace

std::vector<glm::dvec2> MeshSlicer::calculateNormals(const std::vector<glm::dvec2>& polygon,
                                                     bool outward)
{
    const std::size_t n = polygon.size();
    if (n < 3) {
        std::cerr << "Error: Polygon must have at least 3 points" << std::endl;
        return {};
    }
    const double area = signedAreaTwice(polygon);
    const bool clockwise = area <= 0.0 && std::abs(area) >= 1e-9;
    const bool leftTurn = outward == clockwise;

    std::vector<glm::dvec2> normals;
    normals.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::dvec2& prev = polygon[(i + n - 1) % n];
        const glm::dvec2& corner = polygon[i];
        const glm::dvec2& next = polygon[(i + 1) % n];
        const glm::dvec2 d1 = corner - prev;
        const glm::dvec2 d2 = next - corner;
        const double l1 = glm::length(d1);
        const double l2 = glm::length(d2);
        if (l1 <= 1e-10 || l2 <= 1e-10) {
            normals.emplace_back(0.0, 1.0); // a repeated corner has no bisector
            continue;
        }
        glm::dvec2 t = d1 / l1 + d2 / l2;
        double len = glm::length(t);
        if (len <= 1e-10)
            len = 1.0; // a corner that turns back on itself
        t /= len;
        normals.push_back(leftTurn ? glm::dvec2(-t.y, t.x) : glm::dvec2(t.y, -t.x));
    }
    return normals;
}

std::vector<std::vector<glm::vec4>>
MeshSlicer::calculatePoints(const std::vector<glm::dvec2>& polygon,
                            const std::vector<glm::dvec2>& normals, double, double distance,
                            double step)
{
    const glm::mat4 toWork = glm::inverse(SlicerScene::activeFrame());
    if (polygon.empty() || normals.size() < polygon.size())
        return {};
    std::vector<std::vector<glm::vec4>> result(polygon.size());
    // A step that is not above 0 never reaches the distance, and a count
    // that is not finite never ends: every corner stays empty.
    const double count = distance / step + 0.5;
    if (!(step > 0.0) || !std::isfinite(step) || !(count >= 0.0) || !std::isfinite(count))
        return result;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        for (double k = 0.0; k <= count; k += 1.0) {
            const glm::vec3 q(glm::dvec3(normals[i] * (k * step) + polygon[i], 0.0));
            const glm::vec4 p = toWork * glm::vec4(q.x, q.y, 0.0f, 1.0f);
            result[i].push_back(steppedPoint(p.x, p.y));
        }
    return result;
}

std::vector<std::vector<glm::vec4>>
MeshSlicer::calculatePoints2(const std::vector<glm::dvec2>& points, const std::vector<glm::dvec2>&,
                             double, double, double)
{
    std::vector<std::vector<glm::vec4>> result;
    const double spacing = static_cast<double>(0.05f);
    // Pairs only: an unpaired last point has no segment.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        std::vector<glm::vec4> samples;
        const double length = glm::length(points[i + 1] - points[i]);
        const double steps = length / spacing;
        const int n = std::isfinite(steps) ? static_cast<int>(steps) : 0;
        if (n > 0) {
            const glm::vec2 a(points[i]);
            const glm::vec2 b(points[i + 1]);
            const glm::dvec2 d(b - a);
            const double len = glm::length(d);
            if (len < 1e-22) {
                samples.assign(n + 1, steppedPoint(a.x, a.y));
            } else {
                const double s = len / n;
                const glm::dvec2 u = d / len;
                for (int j = 0; j <= n; ++j) {
                    const glm::vec2 p(glm::dvec2(a) + static_cast<double>(j) * u * s);
                    samples.push_back(steppedPoint(p.x, p.y));
                }
            }
            samples.push_back(steppedPoint(b.x, b.y));
        }
        result.push_back(std::move(samples));
    }
    return result;
}

int getPolygonOrientation(const std::vector<glm::dvec2>& polygon, bool invert)
{
    if (polygon.size() < 3)
        return 2;
    const double area = signedAreaTwice(polygon);
    if (std::abs(area) < 1e-9)
        return 2;
    return ((area <= 0.0) != invert) ? 1 : 0;
}

bool getIntersectionHeight(const glm::vec2& a, const glm::vec2& b, float x, float& height)
{
    if (a.x == b.x) {
        if (x != a.x)
            return false;
        height = std::max(a.y, b.y);
        return true;
    }
    const float lo = std::min(a.x, b.x);
    const float hi = std::max(a.x, b.x);
    if (x < lo || x > hi)
        return false;
    const glm::vec2& left = a.x < b.x ? a : b;
    const glm::vec2& right = a.x < b.x ? b : a;
    height = (x - lo) / (hi - lo) * (right.y - left.y) + left.y;
    return true;
}

std::vector<Contour> getHeightContour(const std::vector<Contour>& contours)
{
    std::vector<Contour> out;
    for (const Contour& c : contours) {
        if (c.points.empty())
            continue;
        std::vector<glm::vec3> points = douglasPeuckerXY(c.points, 0.01);
        if (!points.empty())
            points.push_back(points.front());
        if (points.empty())
            continue;
        Contour simplified;
        simplified.external = c.external;
        simplified.clockwise = c.clockwise;
        simplified.points = std::move(points);
        out.push_back(std::move(simplified));
    }
    return out.empty() ? contours : out;
}
