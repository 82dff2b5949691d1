#include "ThreadWallSide.h"

#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace SpecialPaths {

ThreadWallSide rayWallSide(const std::vector<glm::vec3>& points, const glm::mat4& activeWorld,
                           const WallRayCast& cast)
{
    if (points.empty())
        return Undetermined;
    glm::vec3 lo = points.front();
    glm::vec3 hi = points.front();
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (std::abs(hi.z - lo.z) < 1e-6f)
        return Undetermined;
    const float zMid = (lo.z + hi.z) / 2.0f;
    const glm::vec4 centre =
        activeWorld * glm::vec4((lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, zMid, 1.0f);
    // Far above in the world, whichever way the work Z axis points there.
    const float height = activeWorld[2][2] >= 0.0f ? 100000.0f : -100000.0f;
    const glm::vec3 origin(glm::inverse(activeWorld) * glm::vec4(centre.x, centre.y, height, 1.0f));
    float distance = 0.0f;
    if (!cast || !cast(origin, glm::vec3(0.0f, 0.0f, -1.0f), distance))
        return Inner;
    return origin.z - distance < zMid ? Inner : Outer;
}

} // namespace SpecialPaths
