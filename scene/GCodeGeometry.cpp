#include "scene/GCodeGeometry.h"

GCodeGeometry::GCodeGeometry()
{
    position.name = "position";
    color.name = "color";
    normal.name = "normal";
    uv.name = "uv";
    drawMode = kLines;
}

GCodeGeometry::GCodeGeometry(const std::vector<glm::vec3>& points, glm::vec3 colour)
    : GCodeGeometry()
{
    setPath(points, std::vector<glm::vec3>(points.size(), colour));
}

GCodeGeometry::GCodeGeometry(const std::vector<glm::vec3>& points,
                             const std::vector<glm::vec3>& colours)
    : GCodeGeometry()
{
    setPath(points, colours);
}

void GCodeGeometry::setPath(const std::vector<glm::vec3>& points,
                            const std::vector<glm::vec3>& colours)
{
    std::vector<uint32_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    position.setData(points);
    normal.setData(std::vector<glm::vec3>(points.size(), glm::vec3(0.0f, 1.0f, 0.0f)));
    uv.setData(std::vector<glm::vec2>(points.size(), glm::vec2(0.0f)));
    color.setData(colours);
    indices.setData(order);
    generate(false, false);
}

Geometry* GCodeGeometry::clone() const
{
    auto* copy = new GCodeGeometry(*this);
    copy->generate(true, true);
    return copy;
}
