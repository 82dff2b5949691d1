#include "scene/CubeLineGeometry.h"

#include <glm/geometric.hpp>

#include <utility>
#include <vector>

CubeLineGeometry::CubeLineGeometry(glm::vec3 a, glm::vec3 b)
{
    changeTo(a, b);
}

void CubeLineGeometry::changeTo(glm::vec3 a, glm::vec3 b)
{
    bounds = glm::AABB(a, b);
    drawMode = kLines;
    std::vector<glm::vec3> corners = {
        {a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z},
        {b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z},
    };
    const glm::vec3 centre = bounds.getCenter();
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    normals.reserve(corners.size());
    uvs.reserve(corners.size());
    for (const glm::vec3& corner : corners) {
        normals.push_back(glm::normalize(corner - centre));
        uvs.emplace_back(corner.x, corner.y);
    }
    // The face x = ax, the face x = bx, then the four edges along x.
    static const std::vector<uint32_t> edges = {
        0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7,
    };
    // Every node carries a box of its own that follows its bounds, so the
    // lists are handed over rather than copied.
    position.data = std::move(corners);
    position.enabled = true;
    normal.data = std::move(normals);
    normal.enabled = true;
    uv.data = std::move(uvs);
    uv.enabled = true;
    indices.setData(edges);
    generate(true, false);
}

Geometry* CubeLineGeometry::clone() const
{
    auto* copy = new CubeLineGeometry(*this);
    copy->generate(true, true);
    return copy;
}
