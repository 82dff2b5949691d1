#include "scene/AxisGeometry.h"

AxisGeometry::AxisGeometry()
{
    drawMode = kLines;
}

AxisGeometry::AxisGeometry(const std::vector<glm::vec3>& points, const glm::vec3& lineColour)
    : colour(lineColour)
{
    updateGeometry(points, lineColour);
}

void AxisGeometry::updateGeometry(const std::vector<glm::vec3>& points, const glm::vec3& lineColour)
{
    const glm::vec3 used = lineColour.x < 0.0f ? colour : lineColour;
    std::vector<uint32_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    position.setData(points);
    // One value for every vertex: held as that value.
    normal.data.fill(points.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    normal.enabled = true;
    uv.data.fill(points.size(), glm::vec2(0.0f));
    uv.enabled = true;
    color.data.fill(points.size(), used);
    color.enabled = true;
    indices.setData(order);
    drawMode = kLines;
    generate(true, false);
}

void AxisGeometry::updateVBO()
{
    generate(true, false);
}

Geometry* AxisGeometry::clone() const
{
    auto* copy = new AxisGeometry(*this);
    copy->generate(true, true);
    return copy;
}
