/*
 * Builds a box from eight shared corners and twelve indexed triangles, with the constructor and
 * later moves both going through changeTo().
 */
#include "scene/CubeGeometry.h"

CubeGeometry::CubeGeometry(glm::vec3 a, glm::vec3 b)
{
    changeTo(a, b);
}

void CubeGeometry::changeTo(glm::vec3 a, glm::vec3 b)
{
    // The index list depends on this corner order. Triangles wind counter-clockwise from outside
    // when a is below b on each axis; swapping a single coordinate reverses them, which
    // CubeFacingWireframeMaterial would show.
    const std::vector<glm::vec3> corners = {
        {a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
        {b.x, a.y, b.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z},
    };
    // Two triangles per face: z = az, x = bx, y = by, z = bz, x = ax, y = ay.
    const std::vector<uint32_t> triangles = {
        0, 2, 1, 2, 0, 3, 1, 7, 4, 7, 1, 2, 7, 3, 6, 3, 7, 2,
        4, 6, 5, 6, 4, 7, 5, 3, 0, 3, 5, 6, 0, 4, 5, 4, 0, 1,
    };
    position.setData(corners);
    normal.setData(std::vector<glm::vec3>(8, glm::vec3(1.0f, 0.0f, 0.0f)));
    uv.setData(std::vector<glm::vec2>(8, glm::vec2(1.0f, 0.0f)));
    indices.setData(triangles);
    generate(true, false);
}

Geometry* CubeGeometry::clone() const
{
    auto* copy = new CubeGeometry(*this);
    copy->generate(true, true);
    return copy;
}
