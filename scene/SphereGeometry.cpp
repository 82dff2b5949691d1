/*
 * Builds an indexed sphere from rings of latitude, sharing one point list between positions and
 * normals.
 */
#include "scene/SphereGeometry.h"

#include "geometry/MathConstants.h"

#include <cmath>

SphereGeometry::SphereGeometry(float radius)
{
    constexpr int kSteps = 20;
    std::vector<glm::vec3> points;
    std::vector<glm::vec2> uvs;
    // Both loops include their end value, giving 21 rows of 21. The last column repeats the first
    // one's place, so the index arithmetic needs no wrap-around.
    for (int t = 0; t <= kSteps; ++t) {
        const float theta = static_cast<float>(t) * Math::kPiF / static_cast<float>(kSteps);
        for (int i = 0; i <= kSteps; ++i) {
            const float phi = static_cast<float>(i) * Math::kTwoPiF / static_cast<float>(kSteps);
            const glm::vec3 p(radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                              radius * std::sin(theta) * std::sin(phi));
            points.push_back(p);
            uvs.emplace_back(p.x, p.z);
        }
    }
    std::vector<uint32_t> triangles;
    constexpr uint32_t kRow = kSteps + 1;
    for (uint32_t v = 0; v < kSteps; ++v) {
        for (uint32_t n = 0; n < kSteps; ++n) {
            // Two triangles per cell. For v = 0, n = 0 the corners are here 0 and below 21, giving
            // (21, 1, 0) and (21, 22, 1). Both 0 and 1 lie on the pole, so the first has no area.
            const uint32_t below = kRow * (v + 1) + n;
            const uint32_t here = kRow * v + n;
            triangles.insert(triangles.end(), {below, here + 1, here, below, below + 1, here + 1});
        }
    }
    position.setData(points);
    // The normal is the position vector itself (length r, not normalised).
    normal.setData(points);
    uv.setData(uvs);
    indices.setData(triangles);
    generate(false, false);
}

Geometry* SphereGeometry::clone() const
{
    auto* copy = new SphereGeometry(*this);
    copy->generate(true, true);
    return copy;
}
