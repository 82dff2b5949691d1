#pragma once
// The normals dual contouring gives its crossings, one per pattern of the
// signs around the crossing's edge.

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>

namespace tridexel::dualcontour {

// Crossing::vertical of a normal: +1 or -1 when it is exactly (0, 0, +-1)
// (x and y zero of either sign), else 0.
std::int8_t verticalOf(const glm::dvec3& normal);
// Crossing::along of a normal: the one axis it has a coordinate on when
// its other two are zeros (of either sign), else -1.
std::int8_t alongOf(const glm::dvec3& normal);

// The normal of a crossing from the sign differences at its edge's ends
// (g, each from -2 to 2) and its edge's axis and inner end: the gradient
// leaned a little along the edge, or the edge's direction where that
// points the wrong way. A few hundred cases, worked out once.
class GradientNormals
{
public:
    static const GradientNormals& table()
    {
        static const GradientNormals normals;
        return normals;
    }

    static std::size_t index(const int g[3], int axis, bool aInside)
    {
        return static_cast<std::size_t>(
            (g[0] + 2) + 5 * ((g[1] + 2) + 5 * ((g[2] + 2) + 5 * (2 * axis + (aInside ? 1 : 0)))));
    }
    const glm::dvec3& at(std::size_t index) const { return m_normals[index]; }
    std::int8_t vertical(std::size_t index) const { return m_vertical[index]; }
    std::int8_t along(std::size_t index) const { return m_along[index]; }

private:
    GradientNormals();

    glm::dvec3 m_normals[5 * 5 * 5 * 6];
    std::int8_t m_vertical[5 * 5 * 5 * 6];
    std::int8_t m_along[5 * 5 * 5 * 6];
};

} // namespace tridexel::dualcontour
