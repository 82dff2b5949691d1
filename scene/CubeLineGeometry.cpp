#include "scene/CubeLineGeometry.h"

#include <glm/geometric.hpp>

#include <array>
#include <cstddef>
#include <vector>

CubeLineGeometry::CubeLineGeometry(glm::vec3 a, glm::vec3 b)
{
    changeTo(a, b);
}

void CubeLineGeometry::changeTo(glm::vec3 a, glm::vec3 b)
{
    bounds = glm::AABB(a, b);
    drawMode = kLines;
    const std::array<glm::vec3, 8> corners = {{
        {a.x, a.y, a.z},
        {a.x, a.y, b.z},
        {a.x, b.y, b.z},
        {a.x, b.y, a.z},
        {b.x, a.y, a.z},
        {b.x, a.y, b.z},
        {b.x, b.y, b.z},
        {b.x, b.y, a.z},
    }};
    const glm::vec3 centre = bounds.getCenter();
    std::array<glm::vec3, 8> normals{};
    std::array<glm::vec2, 8> uvs{};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        normals[k] = glm::normalize(corners[k] - centre);
        uvs[k] = glm::vec2(corners[k].x, corners[k].y);
    }
    // The face x = ax, the face x = bx, then the four edges along x.
    static const std::vector<uint32_t> edges = {
        0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7,
    };
    // Every node carries a box of its own that follows its bounds: the
    // lists are written over where they are, not made anew each time.
    position.data.assign(corners.begin(), corners.end());
    position.enabled = true;
    normal.data.assign(normals.begin(), normals.end());
    normal.enabled = true;
    uv.data.assign(uvs.begin(), uvs.end());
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
