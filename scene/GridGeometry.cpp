/*
 * Turns a size and a count into crossing line pairs around the origin, each vertex with an upward
 * normal, a zero uv and its own index. The constructor does all the building, and clone copies the
 * finished arrays before calling generate.
 */
#include "scene/GridGeometry.h"

#include <cmath>

GridGeometry::GridGeometry(float size, int count, glm::vec3, glm::vec3)
{
    drawMode = kLines;
    std::vector<glm::vec3> points;
    if (count >= 0) {
        const float step = size / static_cast<float>(count);
        const float h = size * 0.5f;
        // The running coordinate stays whole, so lines fall on whole
        // coordinates while their ends stay at +-h.
        float q = std::trunc(-h);
        for (int k = 0; k <= count; ++k) {
            points.emplace_back(-h, 0.0f, q);
            points.emplace_back(h, 0.0f, q);
            points.emplace_back(q, 0.0f, -h);
            points.emplace_back(q, 0.0f, h);
            // Size 10 and count 4 give a step of 2.5 and lines at -5, -2, 0, 2 and 4.
            q = std::trunc(q + step);
        }
    }
    std::vector<uint32_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    position.setData(points);
    normal.setData(std::vector<glm::vec3>(points.size(), glm::vec3(0.0f, 1.0f, 0.0f)));
    uv.setData(std::vector<glm::vec2>(points.size(), glm::vec2(0.0f)));
    indices.setData(order);
    generate(false, false);
}

Geometry* GridGeometry::clone() const
{
    auto* copy = new GridGeometry(*this);
    copy->generate(true, true);
    return copy;
}
