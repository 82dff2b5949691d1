/*
 * Turns a polyline into segment pairs for line drawing. The 2D setPos cleans, simplifies and pairs
 * up its points, the 3D one takes pairs ready made, and both end in fill, which replaces the
 * arrays and calls generate.
 */
#include "scene/LineGeometry.h"

#include "scene/DouglasPeuckerXY.h"
#include "scene/LineListArrays.h"

#include <glm/geometric.hpp>

namespace {

constexpr double kSimplifyTolerance = 0.01;
constexpr float kCloseDistance = 0.001f;

} // namespace

LineGeometry::LineGeometry()
{
    drawMode = kLines;
}

void LineGeometry::setPos(const std::vector<glm::vec2>& points, float z)
{
    if (points.empty())
        return;
    std::vector<glm::vec3> cleaned{glm::vec3(points.front(), 0.0f)};
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3& last = cleaned.back();
        // A NaN coordinate compares unequal, so it is kept.
        if (points[i].x != last.x || points[i].y != last.y)
            cleaned.emplace_back(points[i], 0.0f);
    }

    const std::vector<glm::vec3> q = douglasPeuckerXY(cleaned, kSimplifyTolerance);
    std::vector<glm::vec3> vertices{q.front()};
    // Inner points end one segment and start the next, so A, B, C becomes A, B, B, C.
    for (std::size_t i = 1; i + 1 < q.size(); ++i) {
        vertices.push_back(q[i]);
        vertices.push_back(q[i]);
    }
    vertices.push_back(q.back());

    const float gap = glm::length(glm::vec2(q.back()) - glm::vec2(q.front()));
    // A gap of exactly 0 is closed already and would only add a segment without length.
    if (gap > 0.0f && gap <= kCloseDistance) {
        vertices.push_back(q.back());
        vertices.push_back(q.front());
    }
    // The height is set last; everything before works at z = 0.
    for (glm::vec3& v : vertices)
        v.z = z;
    fill(vertices);
}

void LineGeometry::setPos(const std::vector<glm::vec3>& points)
{
    fill(points);
}

void LineGeometry::fill(const std::vector<glm::vec3>& vertices)
{
    LineListArrays::fill(*this, vertices, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec2(0.0f));
    generate(false, false);
}

Geometry* LineGeometry::clone() const
{
    auto* copy = new LineGeometry(*this);
    copy->generate(true, true);
    return copy;
}
