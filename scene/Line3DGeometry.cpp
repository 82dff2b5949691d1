/*
 * Stores the points in the order given, with an upward normal, an alternating uv and a running
 * index for each, then calls generate; clone copies these arrays.
 */
#include "scene/Line3DGeometry.h"

Line3DGeometry::Line3DGeometry(const std::vector<glm::vec3>& points)
{
    drawMode = kLines;
    std::vector<glm::vec3> normals(points.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<glm::vec2> uvs(points.size());
    std::vector<uint32_t> order(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each segment's uv runs from (1, 1) to (0, 0).
        uvs[i] = i % 2 == 0 ? glm::vec2(1.0f, 1.0f) : glm::vec2(0.0f, 0.0f);
        // Points are never shared between segments, so a joint must occur twice in the input.
        order[i] = static_cast<uint32_t>(i);
    }
    position.setData(points);
    normal.setData(normals);
    uv.setData(uvs);
    indices.setData(order);
    generate(false, false);
}

Geometry* Line3DGeometry::clone() const
{
    auto* copy = new Line3DGeometry(*this);
    copy->generate(true, true);
    return copy;
}
