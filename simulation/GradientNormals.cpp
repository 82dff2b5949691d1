/*
 * Builds the normal table once, in the constructor, so that later lookups only need an index. Each
 * entry is a unit vector, and its vertical and along codes are derived from the stored value, so
 * the three arrays share one index.
 */
#include "simulation/GradientNormals.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace tridexel::dualcontour {

// Crossing::vertical of a normal.
std::int8_t verticalOf(const glm::dvec3& normal)
{
    if (normal.x != 0.0 || normal.y != 0.0) {
        return 0;
    }
    // Exact comparison works because an axis-aligned entry is divided by its exact length: (0, 0,
    // 2.75) has squared length 7.5625 and becomes (0, 0, 1).
    return normal.z == 1.0 ? 1 : normal.z == -1.0 ? -1 : 0;
}

// Crossing::along of a normal.
std::int8_t alongOf(const glm::dvec3& normal)
{
    const bool zero[3] = {normal.x == 0.0, normal.y == 0.0, normal.z == 0.0};
    for (int a = 0; a < 3; ++a) {
        if (!zero[a] && zero[(a + 1) % 3] && zero[(a + 2) % 3]) {
            return static_cast<std::int8_t>(a);
        }
    }
    return -1;
}

GradientNormals::GradientNormals()
{
    for (int axis = 0; axis < 3; ++axis) {
        for (int inside = 0; inside < 2; ++inside) {
            for (int gz = -2; gz <= 2; ++gz) {
                for (int gy = -2; gy <= 2; ++gy) {
                    for (int gx = -2; gx <= 2; ++gx) {
                        const int g[3] = {gx, gy, gz};
                        glm::dvec3 h(0.0);
                        h[axis] = inside ? 1.0 : -1.0;
                        const glm::dvec3 raw =
                            glm::dvec3(static_cast<double>(gx), static_cast<double>(gy),
                                       static_cast<double>(gz)) +
                            0.75 * h;
                        const double length2 = glm::dot(raw, raw);
                        // The subscript must stay the same formula as index(). With axis 0, inside
                        // 1 and g = (0, 1, 0), raw is (0.75, 1, 0), its length 1.25 and the normal
                        // (0.6, 0.8, 0); g = (-1, 0, 0) gives a dot product of -0.25, so h is
                        // stored.
                        m_normals[static_cast<std::size_t>(
                            (g[0] + 2) +
                            5 * ((g[1] + 2) + 5 * ((g[2] + 2) + 5 * (2 * axis + inside))))] =
                            length2 < 1e-16 || !(glm::dot(raw, h) > 0.0) ? h
                                                                         : raw / std::sqrt(length2);
                        const std::size_t at = index(g, axis, inside != 0);
                        m_vertical[at] = verticalOf(m_normals[at]);
                        m_along[at] = alongOf(m_normals[at]);
                    }
                }
            }
        }
    }
}

} // namespace tridexel::dualcontour
